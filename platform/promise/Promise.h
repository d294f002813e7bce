#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/RunLoop.h"

// A value that arrives later, or an error record. Every continuation runs on the main run loop
// on a later turn, never inside `then` or the resolver that settles the promise. A promise that
// is dropped before it settles is not an error: its continuations simply never run.
template <typename T>
class Promise;

namespace promise_detail {
struct Unit {};
template <typename T>
using Stored = std::conditional_t<std::is_void_v<T>, Unit, T>;

template <typename R>
struct Unwrap {
    using type = R;
};
template <typename U>
struct Unwrap<Promise<U>> {
    using type = U;
};
template <typename R>
inline constexpr bool isPromise = !std::is_same_v<typename Unwrap<R>::type, R>;

// A continuation gets the settled result; the state never holds itself, so a promise dropped
// unsettled frees its continuations.
template <typename T>
struct State : std::enable_shared_from_this<State<T>> {
    using Result = std::variant<std::monostate, Stored<T>, NSError>;
    using Continuation = std::function<void(const Result&)>;

    Result result;
    std::vector<Continuation> continuations;

    bool pending() const { return result.index() == 0; }

    template <typename Settled>
    void settle(Settled&& settled) {
        if (!pending()) {
            return;
        }
        result = std::forward<Settled>(settled);
        for (auto& continuation : continuations) {
            post(std::move(continuation));
        }
        continuations.clear();
    }

    void subscribe(Continuation continuation) {
        if (pending()) {
            continuations.push_back(std::move(continuation));
        } else {
            post(std::move(continuation));
        }
    }

    // Settles this state as `other` settles.
    void follow(const std::shared_ptr<State>& other) {
        other->subscribe(
            [self = this->shared_from_this()](const Result& result) { self->settle(result); });
    }

  private:
    void post(Continuation continuation) {
        RunLoop::main().post(
            [self = this->shared_from_this(), continuation = std::move(continuation)] {
                continuation(self->result);
            });
    }
};
}  // namespace promise_detail

template <typename T>
class Promise {
  public:
    using Value = promise_detail::Stored<T>;
    using Result = typename promise_detail::State<T>::Result;

    // Settles its promise; only the first settlement counts.
    class Resolver {
      public:
        void fulfill(Value value) const requires(!std::is_void_v<T>) {
            state_->settle(std::move(value));
        }
        void fulfill() const requires(std::is_void_v<T>) { state_->settle(promise_detail::Unit{}); }
        void reject(NSError error) const { state_->settle(std::move(error)); }
        // Settles as `promise` settles.
        void resolve(const Promise& promise) const { state_->follow(promise.state_); }

      private:
        friend class Promise;
        explicit Resolver(std::shared_ptr<promise_detail::State<T>> state)
            : state_(std::move(state)) {}
        std::shared_ptr<promise_detail::State<T>> state_;
    };

    // The resolver form: `body` runs at once and settles the promise now or later.
    static Promise withResolver(const std::function<void(Resolver)>& body) {
        Promise promise;
        body(Resolver(promise.state_));
        return promise;
    }
    static std::pair<Promise, Resolver> pending() {
        Promise promise;
        return {promise, Resolver(promise.state_)};
    }
    static Promise fulfilled(Value value) requires(!std::is_void_v<T>) {
        Promise promise;
        promise.state_->settle(std::move(value));
        return promise;
    }
    static Promise fulfilled() requires(std::is_void_v<T>) {
        Promise promise;
        promise.state_->settle(promise_detail::Unit{});
        return promise;
    }
    static Promise rejected(NSError error) {
        Promise promise;
        promise.state_->settle(std::move(error));
        return promise;
    }

    // `body` gets the value (nothing for Promise<void>) and returns a value, a promise or
    // nothing; the result settles with what it returns. A rejection skips `body` and passes on.
    template <typename F>
    auto then(F body) const {
        using R = decltype(invoke(body, std::declval<const Value&>()));
        using U = typename promise_detail::Unwrap<R>::type;
        Promise<U> next;
        state_->subscribe([nextState = next.state_, body = std::move(body)](const Result& result) {
            if (auto* error = std::get_if<NSError>(&result)) {
                nextState->settle(*error);
                return;
            }
            const Value& value = std::get<1>(result);
            if constexpr (promise_detail::isPromise<R>) {
                nextState->follow(invoke(body, value).state_);
            } else if constexpr (std::is_void_v<R>) {
                invoke(body, value);
                nextState->settle(promise_detail::Unit{});
            } else {
                nextState->settle(invoke(body, value));
            }
        });
        return next;
    }

    // Runs `handler` on a rejection; the result settles exactly as this promise does.
    Promise catchError(std::function<void(const NSError&)> handler) const {
        Promise next;
        state_->subscribe(
            [nextState = next.state_, handler = std::move(handler)](const Result& result) {
                if (auto* error = std::get_if<NSError>(&result)) {
                    handler(*error);
                }
                nextState->settle(result);
            });
        return next;
    }

    // Turns a rejection into the promise `handler` returns; a fulfilment passes on.
    Promise recover(std::function<Promise(const NSError&)> handler) const {
        Promise next;
        state_->subscribe(
            [nextState = next.state_, handler = std::move(handler)](const Result& result) {
                if (auto* error = std::get_if<NSError>(&result)) {
                    nextState->follow(handler(*error).state_);
                } else {
                    nextState->settle(result);
                }
            });
        return next;
    }

    // Runs `handler` on either outcome; the result settles exactly as this promise does.
    Promise finally(std::function<void()> handler) const {
        Promise next;
        state_->subscribe(
            [nextState = next.state_, handler = std::move(handler)](const Result& result) {
                handler();
                nextState->settle(result);
            });
        return next;
    }

    bool isPending() const { return state_->pending(); }
    bool isFulfilled() const { return state_->result.index() == 1; }
    bool isRejected() const { return state_->result.index() == 2; }
    // The value once fulfilled.
    const Value* value() const { return std::get_if<1>(&state_->result); }
    // The error once rejected.
    const NSError* error() const { return std::get_if<NSError>(&state_->result); }

  private:
    template <typename>
    friend class Promise;
    template <typename V>
    friend Promise<std::vector<V>> allOf(const std::vector<Promise<V>>& promises);
    template <typename... Vs>
    friend Promise<std::tuple<promise_detail::Stored<Vs>...>> allOf(const Promise<Vs>&... promises);

    Promise() : state_(std::make_shared<promise_detail::State<T>>()) {}

    template <typename F>
    static decltype(auto) invoke(F& body, const Value& value) {
        if constexpr (std::is_void_v<T>) {
            (void)value;
            return body();
        } else {
            return body(value);
        }
    }

    std::shared_ptr<promise_detail::State<T>> state_;
};

// Fulfils with every value, in the order given, once all have fulfilled; rejects as soon as any
// one rejects, with that error.
template <typename V>
Promise<std::vector<V>> allOf(const std::vector<Promise<V>>& promises) {
    auto [all, resolver] = Promise<std::vector<V>>::pending();
    if (promises.empty()) {
        resolver.fulfill({});
        return all;
    }
    struct Gather {
        std::vector<std::optional<V>> values;
        std::size_t remaining;
    };
    auto gather = std::make_shared<Gather>(
        Gather{std::vector<std::optional<V>>(promises.size()), promises.size()});
    for (std::size_t index = 0; index < promises.size(); ++index) {
        promises[index].state_->subscribe([index, gather, resolver = resolver](const auto& result) {
            if (auto* error = std::get_if<NSError>(&result)) {
                resolver.reject(*error);
                return;
            }
            gather->values[index] = std::get<1>(result);
            if (--gather->remaining == 0) {
                std::vector<V> values;
                values.reserve(gather->values.size());
                for (auto& value : gather->values) {
                    values.push_back(std::move(*value));
                }
                resolver.fulfill(std::move(values));
            }
        });
    }
    return all;
}

// The same over promises of different types; a Promise<void> contributes an empty value.
template <typename... Vs>
Promise<std::tuple<promise_detail::Stored<Vs>...>> allOf(const Promise<Vs>&... promises) {
    using Values = std::tuple<promise_detail::Stored<Vs>...>;
    // Not a structured binding: the lambdas below capture the resolver, which clang refuses for
    // bindings.
    auto [all, pendingResolver] = Promise<Values>::pending();
    auto resolver = std::move(pendingResolver);
    struct Gather {
        std::tuple<std::optional<promise_detail::Stored<Vs>>...> values;
        std::size_t remaining = sizeof...(Vs);
    };
    auto gather = std::make_shared<Gather>();
    auto watch = [&]<std::size_t Index>(auto state, std::integral_constant<std::size_t, Index>) {
        state->subscribe([gather, resolver = resolver](const auto& result) {
            if (auto* error = std::get_if<NSError>(&result)) {
                resolver.reject(*error);
                return;
            }
            std::get<Index>(gather->values) = std::get<1>(result);
            if (--gather->remaining == 0) {
                resolver.fulfill(std::apply(
                    [](auto&... values) { return Values(std::move(*values)...); }, gather->values));
            }
        });
    };
    [&]<std::size_t... Indices>(std::index_sequence<Indices...>) {
        (watch(promises.state_, std::integral_constant<std::size_t, Indices>{}), ...);
    }
    (std::index_sequence_for<Vs...>{});
    if constexpr (sizeof...(Vs) == 0) {
        resolver.fulfill({});
    }
    return all;
}
