#include <gtest/gtest.h>

#include "tests/engine/TestRuntime.h"

using engine::Component;
using engine::GameObject;

namespace {

// Leaves something behind when it goes (a dropped item, a puff of smoke).
class Dropper : public Component {
public:
    int* drops = nullptr;

protected:
    void OnDestroy() override {
        ++*drops;
        engine::Rt().CreateObject("drop");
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
