#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/FramePool.h"

namespace engine {

class SequenceRunner;

// What the innermost running coroutine of a started sequence waits for.
struct WaitState {
    // Signal: resumed by whoever signals it (an awaited event), never by the frame.
    enum class Kind { None, Time, Frame, Signal } kind = Kind::None;
    double wakeAt = 0;        // game time
    int64_t waitFrame = 0;    // frame in which the wait began; never resumed in that frame
    std::coroutine_handle<> leaf;
    bool finished = false;
    SequenceRunner* runner = nullptr;
};

// A timed sequence: a lazily started C++20 coroutine. Run it by co_await-ing it inside another
// sequence (to its end) or by starting it on a component.
class Sequence {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        WaitState* root = nullptr;
        std::exception_ptr error;

        static void* operator new(std::size_t size) { return FramePool::Take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { FramePool::Give(frame, size); }

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.root) p.root->finished = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Sequence() { Reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }

    // Awaiting a sequence runs it nested, to its end.
    bool await_ready() const noexcept { return done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        h_.promise().continuation = parent;
        h_.promise().root = parent.promise().root;
        return h_;
    }
    // A failure inside goes on up to the caller, which ends with it.
    void await_resume() {
        if (h_ && h_.promise().error) std::rethrow_exception(std::exchange(h_.promise().error, nullptr));
    }

private:
    friend class SequenceRunner;
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// co_await Wait(seconds): game time; a wait of 0 lasts until the next frame.
struct Wait {
    explicit Wait(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine
