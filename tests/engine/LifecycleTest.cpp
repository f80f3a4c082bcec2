/*
 * Runs a runtime frame by frame and checks which component hooks are called, how often and in what
 * order. Recorder components write entries such as "a.Awake" into the journal j, which the tests
 * compare whole, count by entry or clear between phases. Frames(n) advances by frames of 1/60 s,
 * while Step takes the frame's length in seconds. The later tests cover objects created during
 * tear-down and the delivery of frame hooks to classes that have just some of them.
 */
#include <gtest/gtest.h>

#include "tests/engine/Recorder.h"
#include "tests/engine/TestRuntime.h"

using engine::GameObject;
using engine::Handle;
using Entries = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
protected:
    // Members are destroyed in reverse order of declaration, so j has to stay above t.
    Journal j;  // outlives the runtime, which still calls OnDestroy at tear-down
    TestRuntime t;
    void SetUp() override { t->scenes().LoadSceneNow("Empty"); }
    // Switches the object off before adding the Recorder. The other way round, the component would
    // wake on the active object and the journal would already hold Awake and OnEnable.
    GameObject* Make(const std::string& name, bool active = true) {
        GameObject* go = t->CreateObject(name);
        if (!active) go->SetActive(false);
        go->AddComponent<Recorder>(&j, name);
        return go;
    }
};

TEST_F(Lifecycle, CreatedActiveWakesAtOnceAndStartsBeforeFirstUpdate) {
    Make("a");
    EXPECT_EQ(j.entries, (Entries{"a.Awake", "a.OnEnable"}));
    j.entries.clear();
    t.Frames(1);
    EXPECT_EQ(j.entries, (Entries{"a.Start", "a.Update", "a.LateUpdate"}))
        << "no fixed step yet: 1/60 s is less than 0.02 s";
}

TEST_F(Lifecycle, InactiveObjectWakesWhenFirstActivatedAndStartsNextFrame) {
    GameObject* go = Make("a", false);
    EXPECT_TRUE(j.entries.empty());
    EXPECT_NE(go->GetComponent<Recorder>(), nullptr) << "components answer on inactive objects";
    t.Frames(3);
    EXPECT_TRUE(j.entries.empty());
    go->SetActive(true);
    EXPECT_EQ(j.entries, (Entries{"a.Awake", "a.OnEnable"}));
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(j.Count("a.Awake"), 1);
    EXPECT_EQ(j.Count("a.OnDisable"), 1);
    // Start belongs to the next frame, not to activation, so switching on, off and on again within
    // one frame has not called it yet.
    EXPECT_EQ(j.Count("a.Start"), 0);
    t.Frames(1);
    EXPECT_EQ(j.Count("a.Start"), 1);
}

TEST_F(Lifecycle, ChildOfInactiveParentWakesWithParent) {
    GameObject* parent = Make("p", false);
    GameObject* child = Make("c");
    child->transform()->SetParent(parent->transform());
    EXPECT_EQ(j.Count("c.Awake"), 1) << "created active before parenting";
    // Unlike "c", this object gets its Recorder when it already hangs under the inactive parent.
    // Its own active flag is on, yet Awake has to wait for the parent.
    GameObject* late = t->CreateObject("late");
    late->SetActive(false);
    late->transform()->SetParent(parent->transform());
    late->SetActive(true);
    late->AddComponent<Recorder>(&j, "late");
    EXPECT_EQ(j.Count("late.Awake"), 0) << "parent is inactive";
    parent->SetActive(true);
    EXPECT_EQ(j.Count("p.Awake"), 1);
    EXPECT_EQ(j.Count("late.Awake"), 1);
    // Fails just when the child is switched on itself but still counts as inactive, which would
    // mean the parent's activation did not reach it.
    EXPECT_FALSE(child->activeSelf() && !child->activeInHierarchy());
}

TEST_F(Lifecycle, DestroyTakesEffectAtEndOfFrameAndHandlesReadNone) {
    GameObject* parent = Make("p");
    GameObject* child = Make("c");
    child->transform()->SetParent(parent->transform());
    // Handles are taken for the parent, the child and the child's component, because destroying
    // the parent must empty all three.
    Handle<GameObject> hp(parent), hc(child);
    Handle<Recorder> hr(child->GetComponent<Recorder>());
    t.Frames(1);
    t->Destroy(parent);
    t->Destroy(parent);  // harmless
    EXPECT_TRUE(hp) << "still answers until the end of the frame";
    t.Frames(1);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    // A count of 1 also shows that the second Destroy call did not queue the object twice.
    EXPECT_EQ(j.Count("p.OnDestroy"), 1);
    EXPECT_EQ(j.Count("c.OnDestroy"), 1);
    EXPECT_EQ(j.Count("c.OnDisable"), 1);
    EXPECT_EQ(t->Find("p"), nullptr);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    GameObject* go = Make("a");
    auto* r = go->GetComponent<Recorder>();
    Handle<Recorder> hr(r);
    t->Destroy(r);
    t.Frames(1);
    EXPECT_FALSE(hr);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(t->Find("a"), go);
}

TEST_F(Lifecycle, DelayedDestroyCountsGameTime) {
    GameObject* go = Make("a");
    Handle<GameObject> h(go);
    t->Destroy(go, 0.5f);
    // 29 frames make about 0.483 s, short of the 0.5 s delay; the 30th reaches it.
    t.Frames(29);
    EXPECT_TRUE(h);
    t.Frames(1);
    EXPECT_FALSE(h);
}

TEST_F(Lifecycle, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
    Make("a");
    t.Frames(60);  // one second at 60 fps
    // 60 frames of 1/60 s make one second, which holds 1 / 0.02 = 50 fixed steps.
    EXPECT_EQ(j.Count("a.FixedUpdate"), 50);
    t->time.timeScale = 0;
    t.Frames(60);
    EXPECT_EQ(j.Count("a.FixedUpdate"), 50);
    EXPECT_EQ(j.Count("a.Update"), 120) << "Update still runs, with a zero frame time";
    EXPECT_FLOAT_EQ(t->time.deltaTime, 0);
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
    GameObject* go = Make("a");
    auto* r = go->GetComponent<Recorder>();
    // Awake and OnEnable have run by now, but no frame has, so Start is still owed and must wait
    // until the component is enabled again.
    r->setEnabled(false);
    t.Frames(2);
    EXPECT_EQ(j.Count("a.Start"), 0);
    EXPECT_EQ(j.Count("a.Update"), 0);
    r->setEnabled(true);
    t.Frames(1);
    EXPECT_EQ(j.Count("a.Start"), 1);
    EXPECT_EQ(j.Count("a.Update"), 1);
}

TEST_F(Lifecycle, FindByTypeSeesActiveOnlyUnlessAskedInSceneOrder) {
    Make("one");
    Make("two", false);
    Make("three");
    auto names = [](const std::vector<Recorder*>& rs) {
        std::vector<std::string> n;
        for (auto* r : rs) n.push_back(r->who);
        return n;
    };
    EXPECT_EQ(names(t->FindObjectsOfType<Recorder>()), (Entries{"one", "three"}));
    EXPECT_EQ(names(t->FindObjectsOfType<Recorder>(true)), (Entries{"one", "two", "three"}));
    EXPECT_EQ(t->Find("two"), nullptr);
}

TEST_F(Lifecycle, FramesOfExactlyOneFixedStepRunOneStepEach) {
    Make("a");
    t->Step(0.02);  // its first fixed step comes before its Start
    // With the step above, 101 fixed steps run and the first goes unrecorded. Rounding in the
    // accumulated time must not cost a step, or the count would fall to 99.
    for (int i = 0; i < 100; ++i) t->Step(0.02);
    EXPECT_EQ(j.Count("a.FixedUpdate"), 100);
}

namespace {
// Leaves a keepsake behind when it goes, as detached sounds do.
class LeavesSomething : public engine::Component {
protected:
    // Runs while the runtime is being destroyed, so Rt() must still answer and CreateObject must
    // cope with an object list that is being emptied.
    void OnDestroy() override { engine::Rt().CreateObject("Keepsake"); }
};
}  // namespace

TEST(LifecycleTeardown, ObjectsCreatedWhileTheRuntimeGoesDoNotTripIt) {
    auto t = std::make_unique<TestRuntime>();
    (*t)->scenes().LoadSceneNow("Empty");
    for (int i = 0; i < 50; ++i) (*t)->CreateObject("o")->AddComponent<LeavesSomething>();
    t.reset();  // must not touch freed memory (the sanitizer build checks)
    SUCCEED();
}

namespace {
// Components with some of the frame hooks, to stand beside others with none.
class Walker : public engine::Component {
public:
    Walker(Journal* j, std::string who) : journal(j), who(std::move(who)) {}
    Journal* journal;
    std::string who;

protected:
    void Start() override { journal->Add(who, "Start"); }
    void Update() override { journal->Add(who, "Update"); }
};
class Hookless : public engine::Component {};
// Overrides nothing itself. A check that looked for hooks in the most derived class alone would
// wrongly skip its Start and Update.
class QuietWalker : public Walker {
public:
    using Walker::Walker;
};
class Watcher : public engine::Component {
public:
    explicit Watcher(Journal* j) : journal(j) {}
    Journal* journal;

protected:
    void LateUpdate() override { journal->Add(gameObject()->name(), "LateUpdate"); }
};
}  // namespace

// The frame learns which classes lack a hook from the first call of the base version and stops
// offering it to every object of those classes; each hook still reaches exactly the components
// that have it, in creation order, including objects switched on long after and subclasses that
// only inherit their hooks.
TEST_F(Lifecycle, EachFrameHookReachesTheComponentsThatHaveItInCreationOrder) {
    GameObject* a = t->CreateObject("a");
    // A component without hooks comes first on the object, so skipping it must not also skip the
    // Walker behind it.
    a->AddComponent<Hookless>();
    a->AddComponent<Walker>(&j, "a");
    GameObject* b = t->CreateObject("b");
    b->AddComponent<Watcher>(&j);
    b->AddComponent<Hookless>();
    GameObject* late = t->CreateObject("late");
    late->SetActive(false);
    late->AddComponent<Hookless>();
    late->AddComponent<QuietWalker>(&j, "late");
    late->AddComponent<Watcher>(&j);
    // Three frames give the runtime time to learn which classes lack a hook while "late" is still
    // inactive and its QuietWalker has not been called.
    t.Frames(3);
    EXPECT_EQ(j.Count("a.Update"), 3);
    EXPECT_EQ(j.Count("b.LateUpdate"), 3);
    EXPECT_EQ(j.Count("late.Update"), 0);

    late->SetActive(true);
    j.entries.clear();
    t.Frames(2);
    // All due Starts come before the first Update, and all Updates before the first LateUpdate, so
    // "late.Start" precedes "a.Update" although a was created earlier.
    EXPECT_EQ(j.entries, (Entries{"late.Start", "a.Update", "late.Update", "b.LateUpdate", "late.LateUpdate",
                                  "a.Update", "late.Update", "b.LateUpdate", "late.LateUpdate"}));

    t->Destroy(a->GetComponent<Walker>());
    a->AddComponent<Walker>(&j, "a again");
    // Destroy takes effect at the end of the frame, so the old Walker may still write an Update in
    // this one. The journal is cleared after it, and the next two frames must show just the
    // replacement.
    t.Frames(1);
    j.entries.clear();
    t.Frames(2);
    EXPECT_EQ(j.Count("a.Update"), 0);
    EXPECT_EQ(j.Count("a again.Update"), 2);
    EXPECT_EQ(j.Count("late.Update"), 2);
}
