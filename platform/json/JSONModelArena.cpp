#include "platform/json/JSONModelArena.h"

#include <algorithm>
#include <new>

namespace {

thread_local JSONModelArena* currentArena = nullptr;

constexpr std::size_t kFirstBlockBytes = 4096;
constexpr std::size_t kLargestBlockBytes = std::size_t{1} << 20;

}  // namespace

JSONModelArena::Scope::Scope() {
    if (currentArena) {
        return;
    }
    opened_ = new JSONModelArena;
    opened_->retain();
    currentArena = opened_;
}

JSONModelArena::Scope::~Scope() {
    if (!opened_) {
        return;
    }
    currentArena = nullptr;
    opened_->release();
}

JSONModelArena* JSONModelArena::current() {
    return currentArena;
}

JSONModelArena::~JSONModelArena() {
    for (const Block& block : blocks_) {
        ::operator delete(block.start);
    }
}

void* JSONModelArena::allocate(std::size_t bytes, std::size_t alignment) {
    void* start = next_;
    std::size_t space = static_cast<std::size_t>(end_ - next_);
    if (!std::align(alignment, bytes, start, space)) {
        addBlock(bytes + alignment);
        start = next_;
        space = static_cast<std::size_t>(end_ - next_);
        std::align(alignment, bytes, start, space);
    }
    next_ = static_cast<std::byte*>(start) + bytes;
    return start;
}

// Each block twice the last, up to a megabyte: a small document's models take a page or two, a
// large one's a block per megabyte, and at most one block is left partly empty.
void JSONModelArena::addBlock(std::size_t atLeast) {
    const std::size_t grown =
        blocks_.empty() ? kFirstBlockBytes : std::min(2 * blocks_.back().size, kLargestBlockBytes);
    const std::size_t size = std::max(grown, atLeast);
    blocks_.push_back({static_cast<std::byte*>(::operator new(size)), size});
    next_ = blocks_.back().start;
    end_ = next_ + size;
}
