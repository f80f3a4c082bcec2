#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "tests/engine/TestRuntime.h"

namespace {
struct Listener : engine::Component {
    int calls = 0;
    void OnEvent(int) { ++calls; }
};
}  // namespace

TEST(Events, RaiseWalksTheListAsItWasWhenTheRaiseBegan) {
    engine::Event<int> e;
    std::vector<std::string> calls;
    engine::SubscriptionId second = 0;
    e.Subscribe([&](int) {
        calls.push_back("first");
        e.Unsubscribe(second);                                   // removed during the raise: still called
        e.Subscribe([&](int) { calls.push_back("added"); });     // added during the raise: not called
    });
    second = e.Subscribe([&](int) { calls.push_back("second"); });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"})) << "the second one was added during this raise";
}

TEST(Events, SameHandlerTwiceIsCalledTwiceAndUnsubscribeRemovesOne) {
    TestRuntime t;
    t->scenes().LoadSceneNow("Empty");
    auto* l = t->CreateObject("l")->AddComponent<Listener>();
    engine::Event<int> e;
    e.Subscribe(l, &Listener::OnEvent);
    e.Subscribe(l, &Listener::OnEvent);
    e.Raise(0);
    EXPECT_EQ(l->calls, 2);
    e.Unsubscribe(l, &Listener::OnEvent);
    e.Raise(0);
    EXPECT_EQ(l->calls, 3);
}

TEST(Events, SubscriptionOfADestroyedComponentIsDropped) {
    TestRuntime t;
    t->scenes().LoadSceneNow("Empty");
    auto* l = t->CreateObject("l")->AddComponent<Listener>();
    engine::Event<int> e;
    int lambdaCalls = 0;
    e.Subscribe(l, &Listener::OnEvent);
    e.Subscribe(l, [&](int) { ++lambdaCalls; });
    t->Destroy(l->gameObject());
    t.Frames(1);
    EXPECT_FALSE(e.HasSubscribers());
    e.Raise(0);  // nobody listens: a no-op
    EXPECT_EQ(lambdaCalls, 0);
}

TEST(Events, AHandlerWhoseOwnerDiesDuringTheRaiseIsSkipped) {
    TestRuntime t;
    t->scenes().LoadSceneNow("Empty");
    auto* first = t->CreateObject("first")->AddComponent<Listener>();
    auto* second = t->CreateObject("second")->AddComponent<Listener>();
    engine::Event<int> e;
    e.Subscribe(first, [&](int) { t->DestroyImmediate(second->gameObject()); });
    e.Subscribe(second, [&](int) { ADD_FAILURE() << "called on a destroyed owner"; });
    e.Raise(0);
    EXPECT_EQ(e.Count(), 1u);
}

// Short lists and long ones (which reuse their storage) alike: a raise inside a handler sees the
// list of its own moment, and an event ended by its own handler still calls the rest.
TEST(Events, NestedRaisesAndAnEventEndedByItsHandlerKeepTheirLists) {
    for (int listeners : {2, 7}) {
        SCOPED_TRACE(listeners);
        auto e = std::make_unique<engine::Event<int>>();
        std::vector<std::string> calls;
        e->Subscribe([&](int depth) {
            calls.push_back("first " + std::to_string(depth));
            if (depth == 0) e->Raise(1);
        });
        for (int i = 1; i < listeners; ++i)
            e->Subscribe([&calls, i](int depth) { calls.push_back(std::to_string(i) + " " + std::to_string(depth)); });
        e->Raise(0);
        ASSERT_EQ(calls.size(), static_cast<size_t>(2 * listeners));
        EXPECT_EQ(calls[0], "first 0");
        EXPECT_EQ(calls[1], "first 1");
        EXPECT_EQ(calls.back(), std::to_string(listeners - 1) + " 0");

        calls.clear();
        e->Subscribe([&](int) { e.reset(); });
        e->Subscribe([&](int) { calls.push_back("after the end"); });
        e->Raise(2);
        EXPECT_EQ(e, nullptr);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), "after the end");
    }
}

// A long-lived event that is never raised, as a settings event in a game that changes no
// setting: each scene load subscribes a few new components and destroys the last ones. The dead
// subscriptions (and what their handlers hold) are let go, not kept for the whole run.
TEST(Events, SubscriptionsOfDestroyedOwnersAreLetGoWithoutARaise) {
    TestRuntime t;
    t->scenes().LoadSceneNow("Empty");
    engine::Event<int> e;
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> firstHandlersHold = held;
    auto* first = t->CreateObject("first")->AddComponent<Listener>();
    e.Subscribe(first, [held](int) {});
    held.reset();
    auto* steady = t->CreateObject("steady")->AddComponent<Listener>();
    e.Subscribe(steady, &Listener::OnEvent);
    for (int load = 0; load < 50; ++load) {
        t->Destroy(first->gameObject());
        t.Frames(1);
        first = t->CreateObject("again")->AddComponent<Listener>();
        for (int i = 0; i < 3; ++i) e.Subscribe(first, &Listener::OnEvent);
    }
    EXPECT_TRUE(firstHandlersHold.expired()) << "a destroyed owner's handler is still held";
    e.Raise(0);
    EXPECT_EQ(steady->calls, 1);
    EXPECT_EQ(first->calls, 3);
    EXPECT_EQ(e.Count(), 4u);
}
