#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

// The memory of the models mapped from one document: they are made in a few large blocks
// instead of one allocation each, and the blocks go at once, when the last of those models
// goes. Each model's shared control block owns a share of its arena, so a model kept after its
// document's other models are gone (an episode held by the player) keeps the memory it lies in.
//
// While a Scope lives, the models the mapper makes on its thread go into the scope's arena;
// elsewhere make() is std::make_shared. The members of a model (strings, URLs, vectors) keep the
// ordinary heap, so a model copied, or built by code, is an ordinary value.
class JSONModelArena {
  public:
    class Scope {
      public:
        // Opens an arena for this thread, unless a scope further out already has one.
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        JSONModelArena* opened_ = nullptr;
    };

    template <class Model>
    static std::shared_ptr<Model> make() {
        if (JSONModelArena* arena = current()) {
            return std::allocate_shared<Model>(Allocator<Model>(*arena));
        }
        return std::make_shared<Model>();
    }

    // The arena of this thread's innermost scope; none outside a scope.
    static JSONModelArena* current();

  private:
    // Hands a control block and its model out of the arena; every copy holds a share of it.
    template <class T>
    class Allocator {
      public:
        using value_type = T;

        explicit Allocator(JSONModelArena& arena) : arena_(&arena) { arena.retain(); }
        template <class U>
        Allocator(const Allocator<U>& other) : Allocator(*other.arena_) {}
        Allocator(const Allocator& other) : Allocator(*other.arena_) {}
        Allocator& operator=(const Allocator&) = delete;
        ~Allocator() { arena_->release(); }

        T* allocate(std::size_t count) {
            return static_cast<T*>(arena_->allocate(count * sizeof(T), alignof(T)));
        }
        // The block is given back with the whole arena.
        void deallocate(T*, std::size_t) {}

        template <class U>
        bool operator==(const Allocator<U>& other) const {
            return arena_ == other.arena_;
        }

      private:
        template <class U>
        friend class Allocator;

        JSONModelArena* arena_;
    };

    struct Block {
        std::byte* start;
        std::size_t size;
    };

    JSONModelArena() = default;
    ~JSONModelArena();
    void* allocate(std::size_t bytes, std::size_t alignment);
    void addBlock(std::size_t atLeast);
    void retain() { owners_.fetch_add(1, std::memory_order_relaxed); }
    void release() {
        if (owners_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
        }
    }

    // Only the mapping thread allocates, and only while its scope is open.
    std::vector<Block> blocks_;
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
    std::atomic<std::size_t> owners_{0};
};
