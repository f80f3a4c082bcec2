/*
 * Drives coroutines from one wait to the next. Start runs a sequence to its first wait; the
 * awaiters record the wake condition and the innermost coroutine in the WaitState shared by the
 * whole nest, and ResumeDue or ResumeSignalled later continues from there. Stopping only marks an
 * entry: erasing destroys a coroutine that may still be running, so it waits until depth_ is back
 * to 0.
 */
#include "engine/core/SequenceRunner.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Must be set before a started sequence reaches a wait, and to the clock that time_ refers to,
// since ResumeDue compares these stamps with time_.
const Time* SequenceRunner::clock = nullptr;

void Wait::await_suspend(std::coroutine_handle<Sequence::promise_type> h) noexcept {
    WaitState* st = h.promise().root;
    if (!st) return;
    st->kind = WaitState::Kind::Time;
    st->wakeAt = SequenceRunner::clock->time + seconds;
    st->waitFrame = SequenceRunner::clock->frameCount;
    // The innermost coroutine is stored, so resuming goes straight to it; its end then hands
    // control back to the awaiting parent.
    st->leaf = h;
}

void NextFrame::await_suspend(std::coroutine_handle<Sequence::promise_type> h) noexcept {
    WaitState* st = h.promise().root;
    if (!st) return;
    st->kind = WaitState::Kind::Frame;
    st->waitFrame = SequenceRunner::clock->frameCount;
    st->leaf = h;
}

SequenceRunner::~SequenceRunner() { Clear(); }

void SequenceRunner::Clear() { running_.clear(); }

bool SequenceRunner::Start(Component* owner, Sequence seq) {
    if (!seq.valid() || seq.done()) return false;
    auto e = std::make_unique<Entry>();
    e->owner = owner;
    e->ownerRaw = owner;
    e->state = std::make_unique<WaitState>();
    e->state->runner = this;
    e->seq = std::move(seq);
    // Set before the first resume: without a root the awaiters return early and record no wait.
    e->seq.h_.promise().root = e->state.get();
    e->state->leaf = e->seq.h_;
    // Stays valid if the body starts more sequences, as growing running_ moves only the pointers.
    Entry& ref = *e;
    running_.push_back(std::move(e));
    ++depth_;
    Resume(ref);
    --depth_;
    bool finished = ref.state->finished;
    if (finished) ref.stopped = true;
    if (depth_ == 0) std::erase_if(running_, [](auto& x) { return x->stopped; });
    return !finished;
}

void SequenceRunner::Resume(Entry& e) {
    auto leaf = e.state->leaf;
    e.state->kind = WaitState::Kind::None;
    leaf.resume();
    // A nested failure is rethrown through each awaiting parent, so it reaches the outermost
    // promise unless caught on the way.
    if (auto err = e.seq.h_.promise().error) {
        e.seq.h_.promise().error = nullptr;
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& ex) {
            Log::Error(std::string("Sequence failed: ") + ex.what());
        } catch (...) {
            Log::Error("Sequence failed with an unknown error");
        }
        e.state->finished = true;
    }
}

void SequenceRunner::StopAll(const Component* owner) {
    for (auto& e : running_)
        if (e->ownerRaw == owner) e->stopped = true;
    if (depth_ == 0) std::erase_if(running_, [](auto& x) { return x->stopped; });
}

void SequenceRunner::ResumeSignalled(WaitState* state) {
    auto it = std::find_if(running_.begin(), running_.end(), [&](auto& x) { return x->state.get() == state; });
    if (it == running_.end()) return;
    Entry* e = it->get();
    Component* owner = e->owner.get();
    // An inactive owner is only skipped here; the next ResumeDue stops the sequence if it is still
    // inactive.
    if (e->stopped || !owner || !owner->gameObject()->activeInHierarchy()) return;
    ++depth_;
    Resume(*e);
    if (e->state->finished) e->stopped = true;
    --depth_;
    if (depth_ == 0) std::erase_if(running_, [](auto& x) { return x->stopped; });
}

void SequenceRunner::ResumeDue() {
    ++depth_;
    // Sequences started during this pass have run up to their first wait already.
    size_t count = running_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = running_[i].get();
        if (e->stopped) continue;
        Component* owner = e->owner.get();
        if (!owner || !owner->gameObject()->activeInHierarchy()) {
            e->stopped = true;
            continue;
        }
        const WaitState& st = *e->state;
        bool due = false;
        // A Wait(0) begun at time 3 in frame 10 has wakeAt 3, yet becomes due only in frame 11.
        // Signal waits stay false here.
        if (st.kind == WaitState::Kind::Frame) due = time_.frameCount > st.waitFrame;
        else if (st.kind == WaitState::Kind::Time)
            due = time_.frameCount > st.waitFrame && time_.time + 1e-7 >= st.wakeAt;
        if (!due) continue;
        Resume(*e);
        if (e->state->finished) e->stopped = true;
    }
    --depth_;
    if (depth_ == 0) std::erase_if(running_, [](auto& x) { return x->stopped; });
}

}  // namespace engine
