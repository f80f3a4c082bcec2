/*
 * Checks how a sequence waits on events: the small sequences below suspend in Next, NextWithin or
 * FirstOf and write to a log once resumed. The tests raise events, run frames or stop the wait,
 * then compare the log and the event's Count(). A waiting sequence shows up as a subscription, so
 * a count of zero proves that it has let go of the event.
 */
#include <gtest/gtest.h>

#include "engine/core/EventAwait.h"
#include "tests/engine/TestRuntime.h"

using engine::Event;
using engine::FirstOf;
using engine::Next;
using engine::NextWithin;
using engine::Sequence;

namespace {
class Host : public engine::Component {};

// A component that owns an event, so the event can die before the sequence waiting on it.
class Source : public engine::Component {
public:
    Event<int> OnValue;
};

// Each pass subscribes anew, so three raises are needed to get through the loop, and after the
// third nothing is subscribed any more.
Sequence CountSmacks(Event<>& smack, std::vector<int>& log) {
    for (int i = 1; i <= 3; ++i) {
        co_await Next(smack);
        log.push_back(i);
    }
}

Sequence TakeValue(Event<int, std::string>& ev, std::vector<std::string>& log) {
    // An event with two arguments gives both back as one value that can be unpacked: Raise(3, "
    // bowls") logs "3 bowls".
    auto [n, text] = co_await Next(ev);
    log.push_back(std::to_string(n) + text);
}

Sequence WaitOrGiveUp(Event<>& ev, double seconds, std::vector<std::string>& log) {
    // Without arguments there is nothing to hand over, so the wait only tells whether the raise
    // came (true) or the time ran out (false).
    bool raised = co_await NextWithin(ev, seconds);
    log.push_back(raised ? "raised" : "timed out");
}

Sequence WaitValueOrGiveUp(Event<int>& ev, double seconds, std::vector<std::string>& log) {
    // With an argument the result is tested before it is dereferenced: it is empty after a
    // time-out and holds the raised value otherwise.
    auto value = co_await NextWithin(ev, seconds);
    log.push_back(value ? std::to_string(*value) : "timed out");
}

template <class... Events>
Sequence WhichFirst(std::vector<std::string>& log, Events&... evs) {
    // The result is the zero-based place of the raised event in the argument list, so the second
    // event gives 1.
    size_t which = co_await FirstOf(evs...);
    log.push_back("first " + std::to_string(which));
}
}  // namespace

class EventAwait : public ::testing::Test {
protected:
    TestRuntime t{TestRuntime::FixtureAssets(), 60};
    Host* host = nullptr;
    void SetUp() override {
        t->scenes().LoadSceneNow("Empty");
        host = t->CreateObject("host")->AddComponent<Host>();
    }
};

TEST_F(EventAwait, SubscribedExactlyWhileWaitingAndResumedInsideTheRaise) {
    Event<> smack;
    std::vector<int> log;
    EXPECT_EQ(smack.Count(), 0u);
    // The sequence runs up to its first co_await inside StartSequence, so the subscription is
    // there before any frame has passed.
    host->StartSequence(CountSmacks(smack, log));
    EXPECT_EQ(smack.Count(), 1u);
    t.Frames(30);
    EXPECT_TRUE(log.empty()) << "frames alone never resume an event wait";
    for (int i = 1; i <= 3; ++i) {
        smack.Raise();
        ASSERT_EQ(log.size(), static_cast<size_t>(i)) << "the beat runs inside the raise, not a frame later";
        // After the first two raises the loop has already subscribed again within the raise; after
        // the third the sequence has ended.
        EXPECT_EQ(smack.Count(), i < 3 ? 1u : 0u);
    }
    smack.Raise();
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(t->sequences.Running(), 0u);
}

TEST_F(EventAwait, GivesTheArgumentsOfTheRaise) {
    Event<int, std::string> ev;
    std::vector<std::string> log;
    host->StartSequence(TakeValue(ev, log));
    ev.Raise(3, " bowls");
    EXPECT_EQ(log, (std::vector<std::string>{"3 bowls"}));
}

TEST_F(EventAwait, AStoppedWaitLeavesTheEvent) {
    struct Case {
        const char* what;
        std::function<void(TestRuntime&, Host*)> stop;
        bool stoppedAtOnce;  // a destroyed object still answers until the frame ends
    };
    std::vector<Case> cases = {
        {"deactivated", [](TestRuntime&, Host* h) { h->gameObject()->SetActive(false); }, true},
        {"destroyed", [](TestRuntime& t, Host* h) { t->Destroy(h->gameObject()); }, false},
        {"StopAllSequences", [](TestRuntime&, Host* h) { h->StopAllSequences(); }, true},
        {"scene unloaded", [](TestRuntime& t, Host*) { t->scenes().LoadSceneNow("Empty"); }, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets its own host, because the stop before it may have destroyed or
        // deactivated the previous one.
        Host* h = t->CreateObject(c.what)->AddComponent<Host>();
        Event<> smack;
        std::vector<int> log;
        h->StartSequence(CountSmacks(smack, log));
        c.stop(t, h);
        // The destroyed host is left out: it still answers in this frame, so a raise here would
        // resume the sequence and put a 1 in the log that must stay empty.
        if (c.stoppedAtOnce) smack.Raise();
        t.Frames(2);
        EXPECT_EQ(smack.Count(), 0u);
        smack.Raise();
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(t->sequences.Running(), 0u);
}

TEST_F(EventAwait, TimeoutRunsInGameTime) {
    Event<> ev;
    Event<int> valued;
    std::vector<std::string> log;
    host->StartSequence(WaitOrGiveUp(ev, 1.0, log));
    host->StartSequence(WaitValueOrGiveUp(valued, 1.0, log));
    t.Frames(30);
    ev.Raise();
    valued.Raise(7);
    EXPECT_EQ(log, (std::vector<std::string>{"raised", "7"}));

    log.clear();
    host->StartSequence(WaitOrGiveUp(ev, 1.0, log));
    host->StartSequence(WaitValueOrGiveUp(valued, 1.0, log));
    t->time.timeScale = 0;
    // 120 frames would be more than enough to time out at normal speed, as the 61 below show.
    t.Frames(120);
    EXPECT_TRUE(log.empty()) << "paused: the time-out stands still";
    t->time.timeScale = 1;
    t.Frames(61);
    EXPECT_EQ(log, (std::vector<std::string>{"timed out", "timed out"}));
    EXPECT_EQ(ev.Count() + valued.Count(), 0u) << "a time-out leaves the event";
}

TEST_F(EventAwait, FirstOfTakesTheFirstRaiseAndLeavesEveryEvent) {
    Event<> door;
    Event<int> dead;
    std::vector<std::string> log;
    host->StartSequence(WhichFirst(log, door, dead));
    EXPECT_EQ(door.Count() + dead.Count(), 2u);
    // The raise of dead, at place 1, ends the wait, so the raise of door that follows finds no
    // subscriber and adds nothing to the log.
    dead.Raise(1);
    door.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first 1"}));
    EXPECT_EQ(door.Count() + dead.Count(), 0u);

    // The same event twice: its one raise is taken once, though both handlers are in the snapshot.
    log.clear();
    host->StartSequence(WhichFirst(log, door, door));
    door.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first 0"}));
}

TEST_F(EventAwait, AnEventThatDiesFirstIsNotTouchedAgain) {
    Source* source = t->CreateObject("source")->AddComponent<Source>();
    std::vector<std::string> log;
    host->StartSequence(WaitValueOrGiveUp(source->OnValue, 0.5, log));
    // The event goes with its component when the frame ends, while the sequence still waits with a
    // reference to it.
    t->Destroy(source->gameObject());
    t.Frames(40);  // the time-out resumes the wait after its event has gone
    EXPECT_EQ(log, (std::vector<std::string>{"timed out"}));
}
