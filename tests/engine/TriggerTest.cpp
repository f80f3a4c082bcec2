#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "tests/support/CountingAllocator.h"

using namespace engine;

namespace {

// Writes "<object> enter|stay|exit <other object>" for every trigger call it gets.
class TriggerLog : public Component {
public:
    explicit TriggerLog(std::vector<std::string>* out) : out_(out) {}
    bool armed = true;  // a game-side switch, as a story trigger would have

protected:
    void OnTriggerEnter(Collider* other) override { Add("enter", other); }
    void OnTriggerStay(Collider* other) override { Add("stay", other); }
    void OnTriggerExit(Collider* other) override { Add("exit", other); }

private:
    void Add(const char* what, Collider* other) {
        if (armed) out_->push_back(gameObject()->name() + " " + what + " " + other->gameObject()->name());
    }
    std::vector<std::string>* out_;
};

// Counts its calls, taking nothing from the heap.
class TriggerCount : public Component {
public:
    int calls = 0;

protected:
    void OnTriggerEnter(Collider*) override { ++calls; }
    void OnTriggerStay(Collider*) override { ++calls; }
    void OnTriggerExit(Collider*) override { ++calls; }
};

class Triggers : public PhysicsFixture {
protected:
    std::vector<std::string> log;
    BoxCollider* volume = nullptr;
    BoxCollider* mover = nullptr;

    void SetUp() override {
        volume = Box("volume", {0, 0, 0}, glm::vec3(2), true);
        volume->gameObject()->AddComponent<TriggerLog>(&log);
        mover = Box("mover", {5, 0, 0}, glm::vec3(0.5f));
        mover->gameObject()->AddComponent<TriggerLog>(&log);
    }
    // One frame with exactly one fixed step. The frame time is kept in single precision, a
    // hair under 0.02 s, so frames of exactly 0.02 s would now and then miss their step.
    std::vector<std::string> Step() {
        log.clear();
        tr->Step(0.02 + 1e-6);
        return log;
    }
    using Log = std::vector<std::string>;
};

}  // namespace

TEST_F(Triggers, EnterStayExitReachBothObjectsOncePerStep) {
    EXPECT_EQ(Step(), Log{});
    mover->transform()->setPosition({0.5f, 0, 0});
    EXPECT_EQ(Step(), (Log{"volume enter mover", "mover enter volume"}));
    EXPECT_EQ(Step(), (Log{"volume stay mover", "mover stay volume"}));
    mover->transform()->setPosition({-0.5f, 0, 0});  // moving about inside stays inside
    EXPECT_EQ(Step(), (Log{"volume stay mover", "mover stay volume"}));
    mover->transform()->setPosition({5, 0, 0});
    EXPECT_EQ(Step(), (Log{"volume exit mover", "mover exit volume"}));
    EXPECT_EQ(Step(), Log{});
}

TEST_F(Triggers, NoFixedStepNoCalls) {
    mover->transform()->setPosition({0, 0, 0});
    log.clear();
    tr->Step(0.01);
    EXPECT_EQ(log, Log{});
    tr->Step(0.01);  // the step falls due now
    EXPECT_EQ(log, (Log{"volume enter mover", "mover enter volume"}));
    log.clear();
    tr->time.timeScale = 0;
    tr->Step(0.02);
    EXPECT_EQ(log, Log{});
}

TEST_F(Triggers, SwitchingOffInsideReportsTheExitAtOnce) {
    mover->transform()->setPosition({0, 0, 0});
    Step();
    struct Case {
        const char* what;
        std::function<void()> off, on;
        Log exits;
    } cases[] = {
        {"collider disabled", [&] { mover->setEnabled(false); }, [&] { mover->setEnabled(true); },
         {"volume exit mover", "mover exit volume"}},
        // An inactive object hears nothing; the volume still learns that it left.
        {"object deactivated", [&] { mover->gameObject()->SetActive(false); },
         [&] { mover->gameObject()->SetActive(true); }, {"volume exit mover"}},
        {"volume disabled", [&] { volume->setEnabled(false); }, [&] { volume->setEnabled(true); },
         {"volume exit mover", "mover exit volume"}},
    };
    for (auto& c : cases) {
        log.clear();
        c.off();
        EXPECT_EQ(log, c.exits) << c.what;
        EXPECT_EQ(Step(), Log{}) << c.what;
        c.on();
        EXPECT_EQ(Step(), (Log{"volume enter mover", "mover enter volume"})) << c.what;
    }
}

TEST_F(Triggers, DestroyedInsideReportsTheExitToTheSurvivorOnly) {
    mover->transform()->setPosition({0, 0, 0});
    Step();
    log.clear();
    tr->Destroy(mover->gameObject());
    tr->Step(0.001);  // no fixed step in this frame: the exit comes with the destruction
    EXPECT_EQ(log, Log{"volume exit mover"});
    EXPECT_EQ(Step(), Log{});
    EXPECT_EQ(physics().colliderCount(), 1u);
}

TEST_F(Triggers, StayingInsideWhileArmedAgainReportsNoNewEntry) {
    auto* volumeLog = volume->gameObject()->GetComponent<TriggerLog>();
    volumeLog->armed = false;
    mover->transform()->setPosition({0, 0, 0});
    Step();
    volumeLog->armed = true;
    EXPECT_EQ(Step(), (Log{"volume stay mover", "mover stay volume"}));
    mover->transform()->setPosition({5, 0, 0});
    Step();
    mover->transform()->setPosition({0, 0, 0});
    EXPECT_EQ(Step(), (Log{"volume enter mover", "mover enter volume"}));
}

TEST_F(Triggers, CallbacksThatSwitchCollidersOffKeepThePairsRight) {
    // A volume that switches the mover off as soon as it enters: the volume hears the enter and
    // then the exit; the mover, switched off before its turn came, hears neither.
    class Disabler : public Component {
    public:
        explicit Disabler(Collider* target) : target_(target) {}

    protected:
        void OnTriggerEnter(Collider*) override { target_->setEnabled(false); }

    private:
        Collider* target_;
    };
    volume->gameObject()->AddComponent<Disabler>(mover);
    mover->transform()->setPosition({0, 0, 0});
    EXPECT_EQ(Step(), (Log{"volume enter mover", "volume exit mover"}));
    EXPECT_EQ(Step(), Log{});
}

TEST_F(Triggers, SolidCollidersNeverPairAndTriggersPairWithTriggers) {
    BoxCollider* wall = Box("wall", {5, 0, 0}, glm::vec3(2));
    wall->gameObject()->AddComponent<TriggerLog>(&log);
    EXPECT_EQ(Step(), Log{});  // mover inside the wall: both solid
    BoxCollider* second = Box("second volume", {1, 0, 0}, glm::vec3(1), true);
    second->gameObject()->AddComponent<TriggerLog>(&log);
    EXPECT_EQ(Step(), (Log{"volume enter second volume", "second volume enter volume"}));
}

TEST_F(Triggers, ColliderTurnedIntoATriggerStartsPairing) {
    BoxCollider* wall = Box("wall", {5, 0, 0}, glm::vec3(2));
    wall->gameObject()->AddComponent<TriggerLog>(&log);
    Step();
    wall->isTrigger = true;
    EXPECT_EQ(Step(), (Log{"mover enter wall", "wall enter mover"}));
    wall->isTrigger = false;
    EXPECT_EQ(Step(), (Log{"mover exit wall", "wall exit mover"}));
}

// The game's layer file keeps the characters' volumes apart (a crowd of them would pair with
// each other); the rest of the layers still meet, and code may let two layers meet again.
TEST_F(Triggers, LayersKeptApartDoNotPairUntilAskedTo) {
    const int character = Layers::NameToLayer("Character");
    ASSERT_FALSE(Layers::Collide(character, character));
    BoxCollider* first = Box("first", {10, 0, 0}, glm::vec3(1), true, character);
    BoxCollider* second = Box("second", {10.5f, 0, 0}, glm::vec3(1), true, character);
    first->gameObject()->AddComponent<TriggerLog>(&log);
    second->gameObject()->AddComponent<TriggerLog>(&log);
    EXPECT_EQ(Step(), Log{});

    second->gameObject()->setLayer(Layers::kDefault);
    EXPECT_EQ(Step(), (Log{"first enter second", "second enter first"}));
    second->gameObject()->setLayer(character);
    EXPECT_EQ(Step(), (Log{"first exit second", "second exit first"}));

    physics().IgnoreLayerCollision(character, character, false);
    EXPECT_EQ(Step(), (Log{"first enter second", "second enter first"}));
    physics().IgnoreLayerCollision(character, character);
    EXPECT_EQ(Step(), (Log{"first exit second", "second exit first"}));

    // The layers' own table changed behind the world's back (a second runtime reading the
    // layer file): the standing colliders follow it all the same.
    Layers::IgnoreLayerCollision(character, character, false);
    EXPECT_EQ(Step(), (Log{"first enter second", "second enter first"}));
    Layers::IgnoreLayerCollision(character, character);
    EXPECT_EQ(Step(), (Log{"first exit second", "second exit first"}));
}

// A character is many components, each of which may hear its triggers: walking in and out
// again, once the pair's storage is there, takes nothing from the heap.
TEST_F(Triggers, AnObjectOfManyHooksPairsWithoutTheHeap) {
    std::vector<TriggerCount*> hooks;
    for (int i = 0; i < 13; ++i) hooks.push_back(mover->gameObject()->AddComponent<TriggerCount>());
    auto walkThrough = [&] {
        for (float x : {0.5f, -0.5f, 5.0f}) {
            mover->transform()->setPosition({x, 0, 0});
            Step();
        }
    };
    for (BoxCollider* b : {volume, mover}) b->gameObject()->GetComponent<TriggerLog>()->armed = false;  // its lines allocate
    walkThrough();
    const uint64_t before = counting::Allocations();
    walkThrough();
    EXPECT_EQ(counting::Allocations() - before, 0u);
    for (TriggerCount* h : hooks) EXPECT_EQ(h->calls, 6) << "in, inside and out, twice";
}

// A crowd closing in on one player, one after another, then scattering: however many pairs
// stand at once, their storage was made when the crowd's colliders came, not mid-chase.
TEST_F(Triggers, ACrowdClosingInPairsWithoutTheHeap) {
    const int character = Layers::NameToLayer("Character");
    Box("player", {0, 0, 50}, glm::vec3(1));
    std::vector<BoxCollider*> crowd;
    std::vector<TriggerCount*> counts;
    for (int i = 0; i < 40; ++i) {
        crowd.push_back(Box("clown " + std::to_string(i), {4.0f * static_cast<float>(i), 0, -50}, glm::vec3(1), true, character));
        counts.push_back(crowd.back()->gameObject()->AddComponent<TriggerCount>());
    }
    Step();
    Step();
    const uint64_t before = counting::Allocations();
    for (BoxCollider* clown : crowd) {
        clown->transform()->setPosition({0, 0, 50});
        Step();
    }
    for (BoxCollider* clown : crowd) {
        clown->transform()->setPosition({0, 0, -50});
        Step();
    }
    EXPECT_EQ(counting::Allocations() - before, 0u);
    for (size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i]->calls, 41) << "enter, stays and exit of clown " << i;
}
