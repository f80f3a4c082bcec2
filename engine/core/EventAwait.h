#pragma once
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Sequence.h"
#include "engine/core/SequenceRunner.h"

namespace engine {

// Awaiting events inside a sequence. The sequence is subscribed exactly while it waits: the
// subscription goes when it resumes, and with the coroutine when the sequence is stopped (its
// object switched off or destroyed, its scene unloaded). A raise resumes the sequence inside the
// raise, so what it does next happens exactly where a plain handler's work would have.
//
//   co_await Next(tv->OnSmackOccurred);                   // the next raise, with its arguments
//   bool raised = co_await NextWithin(ev, 3.0);           // or false after 3 s of game time
//   size_t which = co_await FirstOf(door->OnInteractionOccurred, player->OnPlayerDead);
namespace event_await {

// Shared by an awaiter and the handlers it subscribed; handlers still queued in a raise's
// snapshot after the awaiter has gone must do nothing.
struct Waiting {
    WaitState* state = nullptr;
    int raised = -1;  // index of the first event raised
};

template <class... Args>
class Subscription {
public:
    Subscription() = default;
    Subscription(Event<Args...>& ev, std::weak_ptr<Waiting> waiting, int index,
                 std::function<void(Args...)> keep = {})
        : ev_(&ev), life_(ev.LifeToken()) {
        id_ = ev.Subscribe([waiting, index, keep = std::move(keep)](Args... args) {
            auto w = waiting.lock();
            if (!w || w->raised >= 0 || !w->state) return;
            w->raised = index;
            if (keep) keep(args...);
            w->state->runner->ResumeSignalled(w->state);
        });
    }
    Subscription(Subscription&& o) noexcept
        : ev_(std::exchange(o.ev_, nullptr)), life_(std::move(o.life_)), id_(o.id_) {}
    Subscription& operator=(Subscription&&) = delete;
    ~Subscription() {
        if (ev_ && !life_.expired()) ev_->Unsubscribe(id_);
    }

private:
    Event<Args...>* ev_ = nullptr;
    std::weak_ptr<void> life_;
    SubscriptionId id_ = 0;
};

inline void Suspend(Waiting& w, std::coroutine_handle<Sequence::promise_type> h, std::optional<double> timeout) {
    WaitState* st = h.promise().root;
    w.state = st;
    if (!st) return;
    st->leaf = h;
    st->waitFrame = SequenceRunner::clock->frameCount;
    if (timeout) {
        st->kind = WaitState::Kind::Time;
        st->wakeAt = SequenceRunner::clock->time + *timeout;
    } else {
        st->kind = WaitState::Kind::Signal;
    }
}

template <class... Args>
struct ValuesOf {
    using type = std::tuple<std::decay_t<Args>...>;
};
template <class Arg>
struct ValuesOf<Arg> {
    using type = std::decay_t<Arg>;
};

// Timed: NextWithin, which may end without a raise.
template <bool Timed, class... Args>
class NextAwaiter {
public:
    NextAwaiter(Event<Args...>& ev, double timeout) : ev_(ev), timeout_(timeout) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
        Suspend(*waiting_, h, Timed ? std::optional<double>(timeout_) : std::nullopt);
        if constexpr (sizeof...(Args) == 0) sub_.emplace(ev_, waiting_, 0);
        else sub_.emplace(ev_, waiting_, 0, [this](Args... args) { values_.emplace(args...); });
    }
    // Next: the raise's arguments. NextWithin: them, or true, when raised; empty, or false, when
    // the time ran out.
    auto await_resume() {
        sub_.reset();
        if constexpr (Timed && sizeof...(Args) == 0) return waiting_->raised >= 0;
        else if constexpr (Timed) return std::move(values_);
        else if constexpr (sizeof...(Args) > 0) return std::move(*values_);
    }

private:
    Event<Args...>& ev_;
    double timeout_;
    std::shared_ptr<Waiting> waiting_ = std::make_shared<Waiting>();
    std::optional<Subscription<Args...>> sub_;
    std::optional<typename ValuesOf<Args...>::type> values_;
};

template <class... Events>
class FirstOfAwaiter {
public:
    explicit FirstOfAwaiter(Events&... evs) : evs_(evs...) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
        Suspend(*waiting_, h, std::nullopt);
        Subscribe(std::index_sequence_for<Events...>{});
    }
    // The index (in the order given) of the event raised first.
    size_t await_resume() {
        subs_.reset();
        return static_cast<size_t>(waiting_->raised);
    }

private:
    // Braces keep the subscriptions in the order given, so a raise that reaches several of them
    // is taken by the first.
    template <size_t... I>
    void Subscribe(std::index_sequence<I...>) {
        subs_.emplace(Subscriptions{MakeSubscription(std::get<I>(evs_), static_cast<int>(I))...});
    }
    template <class... Args>
    auto MakeSubscription(Event<Args...>& ev, int index) {
        return Subscription<Args...>(ev, waiting_, index);
    }

    template <class E>
    struct SubscriptionOf;
    template <class... Args>
    struct SubscriptionOf<Event<Args...>> {
        using type = Subscription<Args...>;
    };

    std::tuple<Events&...> evs_;
    std::shared_ptr<Waiting> waiting_ = std::make_shared<Waiting>();
    using Subscriptions = std::tuple<typename SubscriptionOf<Events>::type...>;
    std::optional<Subscriptions> subs_;
};

}  // namespace event_await

template <class... Args>
auto Next(Event<Args...>& ev) {
    return event_await::NextAwaiter<false, Args...>(ev, 0);
}

template <class... Args>
auto NextWithin(Event<Args...>& ev, double seconds) {
    return event_await::NextAwaiter<true, Args...>(ev, seconds);
}

template <class... Events>
auto FirstOf(Events&... evs) {
    return event_await::FirstOfAwaiter<Events...>(evs...);
}

}  // namespace engine
