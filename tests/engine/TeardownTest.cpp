/*
 * Checks that what OnDestroy creates goes away along with what is being destroyed, both for a
 * scene unload and for a single object. The components here create objects or add components from
 * inside that callback, and the tests then look for leftovers by name or by type.
 */
#include <gtest/gtest.h>

#include "tests/engine/TestRuntime.h"

using engine::Component;
using engine::GameObject;

namespace {

// Leaves something behind when it goes (a dropped item, a puff of smoke).
class Dropper : public Component {
public:
    // Must point at a live counter before the object is destroyed, since OnDestroy writes through
    // it.
    int* drops = nullptr;

protected:
    void OnDestroy() override {
        ++*drops;
        engine::Rt().CreateObject("drop");
    }
};

// Leaves a marker component on its own object as it goes.
class Marker : public Component {};
class Marks : public Component {
protected:
    void OnDestroy() override {
        for (int i = 0; i < 20; ++i) gameObject()->AddComponent<Marker>();
    }
};

}  // namespace

TEST(Teardown, ObjectsMadeWhileASceneUnloadsGoWithIt) {
    TestRuntime t;
    t->scenes().LoadSceneNow("Empty");
    int drops = 0;
    for (int i = 0; i < 40; ++i) t->CreateObject("dropper")->AddComponent<Dropper>()->drops = &drops;
    t->scenes().LoadSceneNow("Empty");
    EXPECT_EQ(drops, 40);
    EXPECT_EQ(t->Find("dropper"), nullptr);
    EXPECT_EQ(t->Find("drop"), nullptr) << "made in the scene being unloaded";
}

TEST(Teardown, ComponentsAddedWhileTheirObjectIsDestroyedGoWithIt) {
    TestRuntime t;
    t->scenes().LoadSceneNow("Empty");
    GameObject* go = t->CreateObject("marked");
    go->AddComponent<Marks>();
    // With two of these, 40 markers are added during one destruction.
    go->AddComponent<Marks>();
    t->Destroy(go);
    t.Frames(1);
    EXPECT_EQ(t->Find("marked"), nullptr);
    EXPECT_TRUE(t->FindObjectsOfType<Marker>().empty());
    t.Frames(1);
}
