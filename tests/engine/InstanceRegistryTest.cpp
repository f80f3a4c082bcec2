/*
 * Checks the runtime's lists of components by type. The tests create, disable, reparent and
 * destroy components, then compare names from the registry's Live and Enabled views and from
 * FindObjectsOfType. Enabled keeps the order of enabling, while Live and the find keep the order
 * of creation. The find leaves out inactive objects unless asked for them, and a component marked
 * by Destroy goes on being found until the frame ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/TestRuntime.h"

using engine::GameObject;
using Names = std::vector<std::string>;

namespace {

// Not a Component, so it stands for a type mixed in beside one. The virtual destructor makes it
// polymorphic, which dynamic_cast needs to get from a Glow to the rest of the object.
class Glow {
public:
    virtual ~Glow() = default;
};
class Prop : public engine::Component {};
// Counts as both a Prop and a Glow, so one instance has to appear in the lists of both types.
class Lamp : public Prop, public Glow {};
class Spark : public engine::Component, public Glow {};

template <class View>
Names NamesIn(View view) {
    Names out;
    // The name is taken through the iterator's component(), because *it may be a Glow, which has
    // no name.
    for (auto it = view.begin(); it != view.end(); ++it) out.push_back(it.component()->name());
    return out;
}

template <class T>
Names Found(engine::Runtime& rt, bool includeInactive = false) {
    Names out;
    // For a Glow this is a cast across the object, from one base to the other, and it works
    // because both belong to the same instance.
    for (T* t : rt.FindObjectsOfType<T>(includeInactive)) out.push_back(dynamic_cast<engine::Component*>(t)->name());
    return out;
}

class InstanceRegistry : public ::testing::Test {
protected:
    TestRuntime t;
    engine::InstanceRegistry& reg() { return t->instances(); }
    void SetUp() override { t->scenes().LoadSceneNow("Empty"); }
    template <class T>
    T* Make(const std::string& name) {
        // A component answers name() with the name of its object, which is how the tests tell
        // instances apart.
        return t->CreateObject(name)->AddComponent<T>();
    }
};

TEST_F(InstanceRegistry, EnabledListFollowsEnableAndDisableInTheOrderOfEnabling) {
    Prop* a = Make<Prop>("a");
    Make<Prop>("b");
    Prop* c = Make<Prop>("c");
    EXPECT_EQ(NamesIn(reg().Enabled<Prop>()), (Names{"a", "b", "c"}));
    a->setEnabled(false);
    EXPECT_EQ(NamesIn(reg().Enabled<Prop>()), (Names{"b", "c"}));
    EXPECT_EQ(NamesIn(reg().Live<Prop>()), (Names{"a", "b", "c"})) << "a disabled component is still live";
    EXPECT_EQ(Found<Prop>(t.rt()), (Names{"a", "b", "c"})) << "found on an active object, enabled or not";
    a->setEnabled(true);
    // Switching off the object takes c out of Enabled and out of the plain find, although the
    // component's own enabled flag is untouched.
    c->gameObject()->SetActive(false);
    t.Frames(1);
    EXPECT_EQ(NamesIn(reg().Enabled<Prop>()), (Names{"b", "a"})) << "enabled again: last";
    EXPECT_EQ(Found<Prop>(t.rt()), (Names{"a", "b"}));
    EXPECT_EQ(Found<Prop>(t.rt(), true), (Names{"a", "b", "c"}));
}

TEST_F(InstanceRegistry, DestroyedComponentsAnswerUntilTheEndOfTheFrameThenLeaveEveryList) {
    Prop* a = Make<Prop>("a");
    Lamp* lamp = Make<Lamp>("lamp");
    Make<Prop>("b");
    GameObject* parent = t->CreateObject("parent");
    Make<Spark>("spark")->transform()->SetParent(parent->transform());
    // Three ways to go: the component alone, its object, and the parent of its object.
    t->Destroy(a);
    t->Destroy(lamp->gameObject());
    t->Destroy(parent);
    EXPECT_EQ(Found<Prop>(t.rt()), (Names{"a", "lamp", "b"})) << "marked, not yet gone";
    EXPECT_EQ(Found<Glow>(t.rt()), (Names{"lamp", "spark"}));
    t.Frames(1);
    EXPECT_EQ(NamesIn(reg().Live<Prop>()), (Names{"b"}));
    EXPECT_EQ(NamesIn(reg().Enabled<Prop>()), (Names{"b"}));
    EXPECT_TRUE(NamesIn(reg().Live<Glow>()).empty()) << "children go with their parent";
    EXPECT_TRUE(NamesIn(reg().Enabled<Spark>()).empty());
    EXPECT_EQ(t->FindObjectOfType<Lamp>(true), nullptr);
}

TEST_F(InstanceRegistry, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    GameObject* shelf = t->CreateObject("shelf");
    shelf->SetActive(false);
    Prop* p = Make<Prop>("p");
    Make<Prop>("q");
    // The shelf is inactive, so p drops out of Enabled through its new parent alone. Moving it
    // back to the root enables it again, which puts it behind q there but leaves its place in the
    // find unchanged.
    p->transform()->SetParent(shelf->transform());
    EXPECT_EQ(NamesIn(reg().Enabled<Prop>()), (Names{"q"}));
    EXPECT_EQ(Found<Prop>(t.rt()), (Names{"q"}));
    EXPECT_EQ(Found<Prop>(t.rt(), true), (Names{"p", "q"}));
    p->transform()->SetParent(nullptr);
    EXPECT_EQ(NamesIn(reg().Enabled<Prop>()), (Names{"q", "p"}));
    EXPECT_EQ(Found<Prop>(t.rt()), (Names{"p", "q"}));
}

TEST_F(InstanceRegistry, UnloadingASceneEmptiesItsEntriesAndKeepsTheSurvivors) {
    Prop* kept = Make<Prop>("kept");
    t->DontDestroyOnLoad(kept->gameObject());
    for (int i = 0; i < 50; ++i) Make<Lamp>("lamp" + std::to_string(i));
    // An inactive component must be cleared by the unload as well; with the 50 lamps it makes 51
    // live Glows.
    Make<Spark>("spark")->gameObject()->SetActive(false);
    EXPECT_EQ(NamesIn(reg().Live<Glow>()).size(), 51u);
    ASSERT_TRUE(t->scenes().LoadSceneNow("Empty"));
    EXPECT_EQ(NamesIn(reg().Live<Prop>()), (Names{"kept"}));
    EXPECT_EQ(NamesIn(reg().Enabled<Prop>()), (Names{"kept"}));
    EXPECT_TRUE(NamesIn(reg().Live<Glow>()).empty());
    Make<Lamp>("new");
    t.Frames(1);
    EXPECT_EQ(Found<Prop>(t.rt()), (Names{"kept", "new"}));
}

TEST_F(InstanceRegistry, ATypeAskedForLateFindsWhatIsAlreadyThereInCreationOrder) {
    Make<Spark>("s1");
    Make<Lamp>("l1");
    GameObject* off = t->CreateObject("off");
    off->SetActive(false);
    // Added to an object that is already inactive, this lamp is live but was never enabled, so
    // only the Live list made later includes it.
    off->AddComponent<Lamp>();
    Make<Spark>("s2");
    // No one has asked for Glow yet: its lists are made now, from what is there.
    EXPECT_EQ(NamesIn(reg().Live<Glow>()), (Names{"s1", "l1", "off", "s2"}));
    EXPECT_EQ(NamesIn(reg().Enabled<Glow>()), (Names{"s1", "l1", "s2"}));
    Make<Lamp>("l2");
    EXPECT_EQ(NamesIn(reg().Live<Glow>()), (Names{"s1", "l1", "off", "s2", "l2"}));
    EXPECT_EQ(NamesIn(reg().Live<Prop>()), (Names{"l1", "off", "l2"})) << "a lamp is a prop and a glow";
    // The view has to hand out a pointer to the Glow part of the object; with the address of the
    // Component part instead, the cast below would not work.
    Glow* first = *reg().Live<Glow>().begin();
    EXPECT_NE(dynamic_cast<Spark*>(first), nullptr) << "seen as the asked-for type";
}

TEST_F(InstanceRegistry, AWalkSeesWhatJoinsAndSkipsWhatLeaves) {
    Prop* a = Make<Prop>("a");
    Prop* b = Make<Prop>("b");
    Make<Prop>("c");
    Names walked;
    // end() is asked for again on every step, since the list grows during the walk.
    for (auto it = reg().Live<Prop>().begin(); it != reg().Live<Prop>().end(); ++it) {
        walked.push_back(it.component()->name());
        if (*it == a) {
            // b leaves before the walk reaches it. That makes 102 steps: a, c and the 100 late
            // ones.
            t->DestroyImmediate(b);
            for (int i = 0; i < 100; ++i) Make<Prop>("late" + std::to_string(i));  // the list grows under the walk
        }
    }
    ASSERT_EQ(walked.size(), 102u);
    EXPECT_EQ((Names{walked[0], walked[1], walked[2], walked.back()}), (Names{"a", "c", "late0", "late99"}));
    t.Frames(1);
    EXPECT_EQ(NamesIn(reg().Live<Prop>()).size(), 102u);
    EXPECT_EQ(NamesIn(reg().Enabled<Prop>()).size(), 102u);
}

}  // namespace

// Each class answers what it is once and keeps the answer: asked again, and for the mixed-in
// types that sit elsewhere in the object, the answers stay those of dynamic_cast.
TEST_F(InstanceRegistry, GetComponentKeepsEachClassAnswerForMixedInTypes) {
    GameObject* go = t->CreateObject("shelf");
    auto* prop = go->AddComponent<Prop>();
    auto* spark = go->AddComponent<Spark>();
    auto* lamp = go->AddComponent<Lamp>();
    GameObject* bare = t->CreateObject("bare");
    bare->AddComponent<Prop>();
    // The first round makes each class give its answer, and the second must get the same from the
    // kept one. That includes a kept "no", as for a Prop asked for Glow on the bare object.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(go->GetComponent<Glow>(), dynamic_cast<Glow*>(spark));
        // The Glow part may lie at a different offset in Spark than in Lamp, so an offset kept for
        // one class must not be used for the other.
        EXPECT_EQ(go->GetComponents<Glow>(), (std::vector<Glow*>{dynamic_cast<Glow*>(spark), dynamic_cast<Glow*>(lamp)}));
        EXPECT_EQ(go->GetComponents<Prop>(), (std::vector<Prop*>{prop, lamp}));
        EXPECT_EQ(go->GetComponent<Lamp>(), lamp);
        EXPECT_EQ(bare->GetComponent<Glow>(), nullptr);
        EXPECT_EQ(bare->GetComponent<Lamp>(), nullptr);
    }
}
