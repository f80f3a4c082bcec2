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
