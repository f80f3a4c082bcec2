/*
 * Covers props that react to the player's position or to the passing of time: a trigger volume, a
 * shelf, ambient sounds, a rocking chair and a bus. The trigger tests walk a tagged box in and out
 * by short scripts and count the events. Most of the others change a setting, run frames and
 * compare what shows or plays. The bus test recomputes the expected path from a second random
 * generator with the same seed.
 */
#include <cmath>
#include <sstream>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "game/world/Bus.h"
#include "game/world/PlayerTrigger.h"
#include "game/world/RockingChair.h"
#include "game/world/Shelf.h"
#include "game/world/Sign.h"
#include "game/world/StreetLight.h"
#include "tests/game/world/WorldFixture.h"

namespace {

// The trigger helpers share state: MakeTrigger replaces the trigger that Walk arms and disarms, so
// it has to come first. It does not reset the counter; the test does that per row.
class Props : public WorldFixture {
protected:
    PlayerTrigger* trigger = nullptr;
    int fired = 0;

    void MakeTrigger(bool armed, bool oneShot) {
        engine::GameObject* go = t->CreateObject("PurseFallTrigger");
        auto* volume = go->AddComponent<engine::BoxCollider>();
        volume->size = glm::vec3(2);
        volume->isTrigger = true;
        trigger = go->AddComponent<PlayerTrigger>();
        trigger->isTriggerEnabled = armed;
        trigger->isOneShot = oneShot;
        trigger->OnTriggerInvoked.Subscribe([this] { ++fired; });
    }
    // Starts out at kAway, so creating the walker does not itself count as an entry.
    engine::GameObject* Walker(const std::string& tag) {
        engine::GameObject* go = t->CreateObject(tag + "Walker");
        go->setTag(tag);
        go->transform()->setPosition(kAway);
        go->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.5f);
        return go;
    }
    // Words: "in" / "out" move the walker, "arm" / "disarm" the trigger; each is followed by a
    // few fixed steps.
    void Walk(engine::GameObject* walker, const std::string& script) {
        std::istringstream words(script);
        for (std::string w; words >> w;) {
            if (w == "in") walker->transform()->setPosition({0, 0, 0});
            else if (w == "out") walker->transform()->setPosition(kAway);
            else if (w == "arm") trigger->EnableTrigger();
            else if (w == "disarm") trigger->DisableTrigger();
            // Six frames, 0.1 s, follow each word, which gives physics time to report an entry or
            // exit before the next move. A word that matches no branch still spends them.
            t.Frames(6);
        }
    }
    // Ten units away is well clear of the 2-unit volume at the origin, where "in" puts the walker.
    static constexpr glm::vec3 kAway{10, 0, 0};
};

}  // namespace

TEST_F(Props, TriggerFiresForThePlayerOnlyWhileArmed) {
    struct Case {
        const char* tag;
        bool armed;
        bool oneShot;
        const char* walk;
        int fired;
    };
    // What counts is the moment of entry. In "disarm in out arm in" the first entry meets a
    // disarmed trigger and is lost, the second fires, giving 1. In "in out disarm arm in" the
    // one-shot has already fired, and arming it again does not clear that, so it stays at 1.
    Case cases[] = {
        {"Player", true, true, "in", 1},
        {"Player", true, true, "in out in out in", 1},     // one-shot
        {"Player", true, false, "in out in out in", 3},    // fires on every entry
        {"Player", false, true, "in out in", 0},           // never armed
        {"Player", false, true, "in arm", 0},              // armed while already inside
        {"Player", false, true, "in arm out in", 1},       // ...then entering again
        {"Player", true, true, "in out disarm arm in", 1}, // re-arming does not forget the firing
        {"Player", true, false, "disarm in out arm in", 1},
        {"Clown", true, false, "in out in", 0},
        {"Untagged", true, true, "in", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << (c.armed ? " armed" : " disarmed")
                                        << (c.oneShot ? " one-shot: " : " repeating: ") << c.walk);
        fired = 0;
        MakeTrigger(c.armed, c.oneShot);
        engine::GameObject* walker = Walker(c.tag);
        t.Frames(2);
        Walk(walker, c.walk);
        EXPECT_EQ(fired, c.fired);
        // HasInvoked must agree with the count for repeating triggers too, and stay false after
        // entries that were ignored.
        EXPECT_EQ(trigger->HasInvoked(), c.fired > 0);
        // Both go before the next row, because an old trigger left at the origin would add to the
        // same counter.
        t->Destroy(trigger->gameObject());
        t->Destroy(walker);
        t.Frames(1);
    }
}

TEST_F(Props, ShelfShowsExactlyOneOfItsModels) {
    auto* shelf = t->CreateObject("Shelf")->AddComponent<Shelf>();
    shelf->defaultShelfModel = t->CreateObject("Default");
    shelf->bonkerooShelfModel = t->CreateObject("Bonkeroo");
    // Joins the names of the visible models, so one comparison catches both mistakes: two showing
    // gives "defaultbonkeroo" and none gives an empty string.
    auto showing = [&] {
        return std::string(shelf->defaultShelfModel->activeSelf() ? "default" : "") +
               (shelf->bonkerooShelfModel->activeSelf() ? "bonkeroo" : "");
    };
    t.Frames(1);
    EXPECT_EQ(showing(), "default");
    shelf->SetDefaultModel(false);
    EXPECT_EQ(showing(), "default") << "the change shows from the next frame";
    t.Frames(1);
    EXPECT_EQ(showing(), "bonkeroo");
    shelf->SetDefaultModel(true);
    t.Frames(1);
    EXPECT_EQ(showing(), "default");
}

TEST_F(Props, AmbientSoundsStartAndStopWithTheirProps) {
    auto* lamp = t->CreateObject("Lamp")->AddComponent<StreetLight>();
    lamp->buzzingSfx = Sound(lamp->gameObject(), "buzzing");
    auto* sign = t->CreateObject("Sign")->AddComponent<Sign>();
    sign->onSfx = Sound(sign->gameObject(), "buzzing");
    // The test starts the sign's sound itself so that StopOnSound has something to stop; the lamp
    // is left alone to show that it starts on its own.
    sign->onSfx->Play();
    EXPECT_FALSE(lamp->buzzingSfx->isPlaying());
    t.Frames(1);
    EXPECT_TRUE(lamp->buzzingSfx->isPlaying()) << "the lamp buzzes from its first frame";
    sign->StopOnSound();
    EXPECT_FALSE(sign->onSfx->isPlaying());
}

TEST_F(Props, RockingChairRocksAtItsSpeedUntilStopped) {
    engine::GameObject* go = Inactive("RockingChair");
    engine::Animator* animator = AnimatorWith(go, {{"Anim_Rocking", 2}, {"RockingChair_Idle", 1}});
    auto* chair = go->AddComponent<RockingChair>();
    chair->rockingSpeed = 0.5f;
    chair->rockSfx = Sound(go, "rocking_creak");
    go->SetActive(true);
    t.Frames(1);
    EXPECT_EQ(animator->currentState(), "Anim_Rocking");
    EXPECT_FLOAT_EQ(animator->speed, 0.5f);
    EXPECT_TRUE(chair->rockSfx->isPlaying());

    chair->StopRocking();
    EXPECT_EQ(animator->currentState(), "RockingChair_Idle");
    // Stopping changes the state and the sound but leaves the animator at the rocking speed.
    EXPECT_FLOAT_EQ(animator->speed, 0.5f);
    EXPECT_FALSE(chair->rockSfx->isPlaying());

    // Half a second in the idle state means a start that carried the old time over would show up
    // as a value above zero.
    t.Frames(30);
    chair->StartRocking();
    EXPECT_EQ(animator->currentState(), "Anim_Rocking");
    EXPECT_FLOAT_EQ(animator->currentStateTime(), 0) << "rocking starts from the beginning";
}

TEST_F(Props, BusSwaysAlongItsOwnAxesByASineOfGameTime) {
    // At yaw 0 the bus's axes match the world's, so swaying along world axes would pass; the 90
    // degree turn tells the two apart.
    for (float yaw : {0.0f, 90.0f}) {
        SCOPED_TRACE(yaw);
        // Both generators start from the same seed, so the replay matches as long as the bus draws
        // one number per frame from the same range and nothing else draws from the runtime's
        // generator.
        t->random.Seed(7);
        engine::Random replay(7);
        auto* bus = t->CreateObject("Bus")->AddComponent<Bus>();
        engine::Transform* tr = bus->transform();
        tr->setEulerAngles({0, yaw, 0});
        const glm::vec3 right = tr->right(), up = tr->up();
        t.Frames(5);
        EXPECT_EQ(tr->position(), glm::vec3(0)) << "standing still until started";

        bus->StartBus();
        glm::vec3 expected(0);
        int positive = 0, negative = 0;
        for (int frame = 0; frame < 120; ++frame) {
            glm::vec3 before = tr->position();
            t.Frames(1);
            // Read after the frame, so it is the clock value the bus just used. The clock runs on
            // into the second yaw, which is why the sine is taken from game time and not from the
            // loop counter.
            float s = static_cast<float>(std::sin(t->time.time * bus->swaySpeed));
            float d = replay.Range(Bus::kMinSway, Bus::kMaxSway) * s;
            // One draw serves both directions, so the bus moves along a diagonal of its right and
            // up axes.
            expected += right * d + up * d;
            glm::vec3 step = tr->position() - before;
            EXPECT_NEAR(glm::dot(step, right), d, 1e-7f);
            EXPECT_NEAR(glm::dot(step, up), d, 1e-7f);
            EXPECT_LE(std::abs(d), Bus::kMaxSway);
            (d > 0 ? positive : negative)++;
        }
        EXPECT_NEAR(glm::distance(tr->position(), expected), 0, 1e-6f);
        // With about two periods in 120 frames, some 60 steps go each way; 40 leaves room for the
        // phase the clock happens to start at.
        EXPECT_GT(positive, 40) << "two seconds hold about two periods of the sine";
        EXPECT_GT(negative, 40);

        glm::vec3 paused = tr->position();
        // With the clock frozen the sine keeps its last value, so a bus that still added its step
        // would drift the same way frame after frame.
        t->time.timeScale = 0;
        t.Frames(30);
        EXPECT_EQ(tr->position(), paused) << "no creeping while the game is paused";
        // Time is restored before StopBus, so what holds the bus still in the next check is the
        // stop and not the pause.
        t->time.timeScale = 1;
        bus->StopBus();
        t.Frames(5);
        EXPECT_EQ(tr->position(), paused);
        t->Destroy(bus->gameObject());
        t.Frames(1);
    }
}

TEST_F(Props, BusIsAlwaysThereToBoard) {
    auto* bus = t->CreateObject("Bus")->AddComponent<Bus>();
    bus->sfxIdle = Sound(bus->gameObject(), "bus_engine");
    EXPECT_TRUE(bus->Interaction(nullptr)) << "nobody listening yet";
    int boarded = 0;
    bus->OnPlayerEnteredBus.Subscribe([&] { ++boarded; });
    // The switch has no effect on the bus: the prompt stays and boarding still succeeds.
    bus->ToggleInteractionPrompt(false);
    EXPECT_EQ(bus->GetInteractionPrompt().Prompt(), "进入巴士");
    EXPECT_TRUE(bus->Interaction(nullptr));
    EXPECT_EQ(boarded, 1);
    t.Frames(1);
    EXPECT_TRUE(bus->sfxIdle->isPlaying()) << "the engine idles from the first frame";
}
