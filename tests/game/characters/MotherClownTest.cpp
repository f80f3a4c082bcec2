/*
 * Follows the clown through staring, chasing and dying, together with the contacts and hits that
 * move it between them. The tests set its state directly or drive it through the player's position
 * and input, then read its agent, animator, laugh and hit points. A deadly clown is removed when
 * it touches the player, so tests that need it to survive contact turn killsYouUponTouch off
 * first, and the one that lets it kill watches it through a handle. The last test loads a street
 * of its own and sends thirty clowns at one player.
 */
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputActions.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/characters/MotherHitHandler.h"
#include "game/characters/states/ChaseState.h"
#include "game/player/Inventory.h"
#include "game/world/Weapon.h"
#include "tests/game/characters/CharacterFixture.h"
#include "tests/game/StateChecks.h"

namespace {

using Key = MotherClownStateType;

// These helpers start from the clown that is passed in and not from a scene path, so they work for
// whichever clown a test holds.
engine::Animator& BodyOf(MotherClown* c) { return *c->gameObject()->transform()->Find("Body")->gameObject()->GetComponent<engine::Animator>(); }
engine::AudioSource& LaughOf(MotherClown* c) { return *c->gameObject()->transform()->Find("Laugh")->gameObject()->GetComponent<engine::AudioSource>(); }
engine::NavMeshAgent& AgentOf(MotherClown* c) { return *c->GetComponent<engine::NavMeshAgent>(); }

class ClownChase : public CharacterFpsFixture {};

TEST_P(ClownChase, RunsLaughingInBurstsThenDiesAndSinks) {
    clown->killsYouUponTouch = false;  // it may catch up here without ending the test
    clown->fsm.SetCurrentState(Key::CHASING);
    EXPECT_EQ(BodyOf(clown).currentState(), "Goofy_Run");
    t->Frames(1);  // the first sight of the player switches the agent on
    engine::NavMeshAgent& agent = AgentOf(clown);
    EXPECT_TRUE(agent.enabled());
    EXPECT_FALSE(agent.isStopped);
    EXPECT_FLOAT_EQ(agent.speed, 1);
    EXPECT_FALSE(LaughOf(clown).isPlaying());

    // Holds the frames on which a laugh begins, found by comparing each frame's playing flag with
    // that of the frame before.
    std::vector<int> laughs;
    bool was = false;
    for (int frame = 1; frame <= FramesFor(20); ++frame) {
        t->Frames(1);
        bool now = LaughOf(clown).isPlaying();
        if (now && !was) laughs.push_back(frame);
        was = now;
    }
    ASSERT_GE(laughs.size(), 3u);
    EXPECT_GE(laughs[0], FramesFor(0.2));
    // The first laugh comes between 0.2 and 1.0 seconds into the chase, with one frame allowed for
    // rounding.
    EXPECT_LE(laughs[0], FramesFor(1.0) + 1);
    const double laugh = LaughOf(clown).clip->length;
    for (size_t i = 1; i < laughs.size(); ++i) {
        // Start to start spans one laugh and one pause, so the clip length is taken off to leave
        // the pause. With a clip of 2 seconds, starts 150 frames apart at 30 frames per second
        // would give a pause of 3.
        double gap = (laughs[i] - laughs[i - 1]) / static_cast<double>(fps) - laugh;
        double whole = std::round(gap);
        EXPECT_TRUE(whole >= 2 && whole <= 4) << "pause " << gap;
        // The clip's end and the pause's end are both noticed on whole frames, so a pause can be
        // off by a couple of frames.
        EXPECT_NEAR(gap, whole, 2.5 / fps) << "a whole number of seconds between laughs";
    }
    EXPECT_LT(glm::distance(clown->transform()->position(), player->transform()->position()), 1.5f);

    t->Frames(FramesFor(laugh / 2));
    // Half a clip later a laugh may or may not be playing. The flag only words the failure
    // message; silence is required either way.
    const bool laughing = LaughOf(clown).isPlaying();
    clown->fsm.SetCurrentState(Key::DEATH);
    EXPECT_FALSE(LaughOf(clown).isPlaying()) << (laughing ? "cut mid-laugh" : "");
    EXPECT_FALSE(agent.enabled());
    EXPECT_FALSE(clown->killsYouUponTouch);
    EXPECT_EQ(BodyOf(clown).currentState(), "Death");
    const glm::vec3 fell = clown->transform()->position();
    // The body stays at its height until one frame short of a second, and the next frame drops it
    // to -0.5 with x and z unchanged.
    t->Frames(FramesFor(1) - 1);
    EXPECT_FLOAT_EQ(clown->transform()->position().y, fell.y);
    t->Frames(1);
    EXPECT_FLOAT_EQ(clown->transform()->position().y, -0.5f);
    EXPECT_FLOAT_EQ(clown->transform()->position().x, fell.x);
    EXPECT_FLOAT_EQ(clown->transform()->position().z, fell.z);
    t->Seconds(6);
    EXPECT_FALSE(LaughOf(clown).isPlaying()) << "the laugh loop ended";
}

INSTANTIATE_TEST_SUITE_P(At30And60Fps, ClownChase, ::testing::Values(30, 60));

class MotherClownRoom : public CharacterFixture {
protected:
    void SetUp() override { Load(); }
    // The wall is centred on the origin, 4 units long in x and 0.3 thick in z, and the margin
    // widens it on each side. With a margin of 0.3, (2.2, 0.4) counts as inside and (2.4, 0) does
    // not.
    bool InsideWall(glm::vec3 p, float margin) { return std::abs(p.x) < 2 + margin && std::abs(p.z) < 0.15f + margin; }
    int Count(const std::string& name) {
        int n = 0;
        for (auto* go : rt().Objects()) n += go->name() == name;
        return n;
    }
};

TEST_F(MotherClownRoom, StandsStaringAtAPlayerWithinEight) {
    EXPECT_STATE(clown, STARING);
    EXPECT_EQ(BodyOf(clown).currentState(), "Idle") << "posed on creation, before its body woke";
    PlacePlayer({4, 0, 0}, 0);
    t->Frames(1);
    glm::vec3 toPlayer = glm::normalize(player->transform()->position() - clown->transform()->position());
    // Both vectors have unit length, so a dot product of 1 means the clown faces straight at the
    // player, who is 5 units away.
    EXPECT_NEAR(glm::dot(clown->transform()->forward(), toPlayer), 1, 1e-4);
    const glm::quat facing = clown->transform()->rotation();
    PlacePlayer({-4, 0, -5.5f}, 0);  // 8.5 away along z: outside its box
    t->Frames(3);
    EXPECT_EQ(clown->transform()->rotation(), facing);
    EXPECT_EQ(clown->transform()->position(), glm::vec3(0, 0, 3)) << "it never walks while staring";
}

TEST_F(MotherClownRoom, LeavingTheChaseBeforeTheFirstLaughSilencesIt) {
    clown->fsm.SetCurrentState(Key::CHASING);
    // Three frames are less than the 0.2 seconds before the earliest laugh, so the chase is left
    // while that laugh is still pending.
    t->Frames(3);
    clown->fsm.SetCurrentState(Key::STARING);
    EXPECT_FALSE(AgentOf(clown).enabled());
    bool laughed = false;
    // Six seconds is well past the latest moment for a first laugh, one second in, so a laugh that
    // was not cancelled would be heard.
    for (int i = 0; i < FramesFor(6); ++i) {
        t->Frames(1);
        laughed = laughed || LaughOf(clown).isPlaying();
    }
    EXPECT_FALSE(laughed);
}

TEST_F(MotherClownRoom, AChaseThatLosesThePlayerWalksOnToWhereItLastWas) {
    PlacePlayer({-5, 0, 5}, 0);
    clown->killsYouUponTouch = false;
    clown->fsm.SetCurrentState(Key::CHASING);
    t->Seconds(1);
    // The clown has been walking towards the player for a second, so this is the last place it saw
    // them.
    const glm::vec3 last = AgentOf(clown).destination();
    EXPECT_NEAR(glm::distance(last, glm::vec3(-5, 0, 5)), 0, 0.2f);
    PlacePlayer({0, 0, -80}, 0);
    const float before = glm::distance(clown->transform()->position(), last);
    t->Seconds(2);
    EXPECT_EQ(AgentOf(clown).destination(), last);
    // A chase moves at 1 unit a second, so two seconds of walking should close about 2 units.
    // Asking for more than 1 leaves room for turning and for speeding up.
    EXPECT_LT(glm::distance(clown->transform()->position(), last), before - 1);
}

TEST_F(MotherClownRoom, ChasesAroundTheWallAndKillsThePlayerOnce) {
    int deaths = 0;
    player->OnPlayerDead.Subscribe([&] { ++deaths; });
    // The touch destroys the clown, so the loop follows it through this handle, and the clown
    // pointer must not be used afterwards.
    engine::Handle<engine::GameObject> chaser(clown->gameObject());
    clown->fsm.SetCurrentState(Key::CHASING);
    float widest = 0;
    for (int frame = 0; chaser && frame < FramesFor(40); ++frame) {
        // The position is read before the frame runs, because the clown may be gone once it has.
        glm::vec3 p = chaser->transform()->position();
        ASSERT_FALSE(InsideWall(p, 0.3f)) << "inside the wall at " << p.x << ", " << p.z << ", frame " << frame;
        widest = std::max(widest, std::abs(p.x));
        t->Frames(1);
    }
    EXPECT_FALSE(chaser) << "the clown that touched is gone";
    // With its margin the wall reaches to x = 2.3, so a larger value shows that the clown passed
    // beyond its end.
    EXPECT_GT(widest, 2.3f) << "it went round the end of the wall";
    EXPECT_TRUE(player->isDead);
    EXPECT_EQ(deaths, 1);
    EXPECT_STATE(player, DEAD);

    // Another deadly one touching the dead player is removed too, without a second death.
    engine::Handle<engine::GameObject> second(Spawn("MotherClown", player->transform()->position()));
    t->Frames(2);
    EXPECT_FALSE(second);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(log.Count("Entering state: PlayerDeadState"), 1);
}

TEST_F(MotherClownRoom, HarmlessOrFakeClownsPassThroughThePlayer) {
    engine::GameObject* harmless = Spawn("MotherClown", player->transform()->position());
    harmless->GetComponent<MotherClown>()->killsYouUponTouch = false;
    engine::GameObject* fake = rt().CreateObject("Fake");
    // This object has the tag and a trigger box but no MotherClown component, so the tag alone
    // must not kill.
    fake->setTag("Clown");
    fake->transform()->setPosition(player->transform()->position());
    auto* box = fake->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = glm::vec3(1);
    engine::Handle<engine::GameObject> a(harmless), b(fake);
    t->Frames(3);
    // Both must survive as well: only a contact that can kill removes the clown.
    EXPECT_TRUE(a && b);
    EXPECT_FALSE(player->isDead);
}

TEST_F(MotherClownRoom, BeatenToDeathWithThePanLeavingBloodForEveryHit) {
    // Pick the pan up off its crate.
    PlacePlayer({-2, 0, -4.6f}, 0);
    LookAt(t->Must("Pan")->transform()->position());
    t->Frames(1);
    rt().actions().Press("GInteract");
    t->Frames(2);
    ASSERT_NE(player->inventory->GetEquippedItem(), nullptr);
    ASSERT_EQ(player->inventory->GetEquippedItem()->GetInventoryItemType(), InventoryItemType::WEAPON);

    // Within a swing of the staring clown, not touching it.
    PlacePlayer({0, 0, 1.8f}, 0);
    t->Frames(2);
    Hittable& hp = *clown->hittable;
    const int start = hp.CurrentHitPoints();
    ASSERT_EQ(start, 3);
    // Each swing takes one point, so the three points go to 2, 1 and 0 while the splats go to 1, 2
    // and 3. The state is checked before each swing to show that only the last one kills.
    for (int swing = 1; swing <= start; ++swing) {
        EXPECT_STATE(clown, STARING);
        rt().actions().Press("Attack");
        // The wait lets the swing land before its result is read and before the next press.
        t->Seconds(0.6);
        EXPECT_EQ(hp.CurrentHitPoints(), start - swing);
        EXPECT_EQ(Count("BloodSplat"), swing);
    }
    EXPECT_STATE(clown, DEATH);
    EXPECT_FALSE(player->isDead);
    for (auto* go : rt().Objects())
        if (go->name() == "BloodSplat") {
            // Splats lie at a fixed height directly below or above the clown's position. They are
            // checked before the body sinks, although its x and z would not change.
            EXPECT_FLOAT_EQ(go->transform()->position().y, MotherHitHandler::kBloodHeight);
            EXPECT_FLOAT_EQ(go->transform()->position().x, clown->transform()->position().x);
            EXPECT_FLOAT_EQ(go->transform()->position().z, clown->transform()->position().z);
        }
    t->Seconds(1);
    EXPECT_FLOAT_EQ(clown->transform()->position().y, -0.5f);

    // Further swings still land but nothing listens any more; the body is harmless to touch.
    rt().actions().Press("Attack");
    t->Seconds(0.6);
    // Hit points are not held at zero, so a fourth hit takes them to -1. The splat count stays at
    // three because the hit is no longer handled.
    EXPECT_EQ(hp.CurrentHitPoints(), -1);
    EXPECT_EQ(Count("BloodSplat"), start);
    // This is the clown's own spot, so the player now stands in the body. A deadly clown would
    // kill and be removed here.
    PlacePlayer({0, 0, 3}, 0);
    t->Frames(3);
    EXPECT_FALSE(player->isDead);
    EXPECT_TRUE(clown->alive());
}

TEST_F(MotherClownRoom, AHitHandlerWithoutAClownSaysSoOnce) {
    engine::GameObject* go = rt().CreateObject("Lonely");
    // Adding the component is enough to make it look for its clown, so the message is expected
    // without running a frame.
    go->AddComponent<MotherHitHandler>();
    EXPECT_EQ(log.Count("Mother Clown component not found!"), 1);
}

}  // namespace

namespace {

TEST(MotherClownPack, ThirtyChasersCloseInWithoutPilingIntoOnePoint) {
    TestRuntime t(std::filesystem::path(BONKEROO_TEST_DIR) / "fixtures/characters");
    ASSERT_TRUE(t->scenes().LoadSceneNow("Street"));
    std::string error;
    auto tmpl = t->assets().Get<engine::TemplateAsset>("MotherClown", error);
    ASSERT_TRUE(tmpl) << error;
    std::vector<MotherClown*> pack;
    for (engine::Transform* spawn : t.Must("Spawns")->transform()->children()) {
        auto* clown = t->Instantiate(*tmpl, spawn->position(), glm::quat(1, 0, 0, 0))->GetComponent<MotherClown>();
        // Without this the first clown to arrive would kill the player and be removed, and the
        // pack could not be counted.
        clown->killsYouUponTouch = false;
        clown->fsm.SetCurrentState(MotherClownStateType::CHASING);
        // The speed is set after the chase has begun and replaces its usual 1. At 2.5 units a
        // second a clown can cover up to 62.5 units in the 25 seconds that follow.
        clown->pathController->SetMoveSpeed(2.5f);
        pack.push_back(clown);
    }
    const glm::vec3 quarry = t.MustFind<Player>()->transform()->position();
    t.Seconds(25);
    float closest = 1e9f;
    int near = 0;
    for (size_t i = 0; i < pack.size(); ++i) {
        glm::vec3 p = pack[i]->transform()->position();
        near += glm::distance(p, quarry) < 6;
        // Starting at i + 1 visits each pair once, 435 pairs for thirty clowns, and never compares
        // a clown with itself, which would give zero.
        for (size_t j = i + 1; j < pack.size(); ++j) closest = std::min(closest, glm::distance(p, pack[j]->transform()->position()));
    }
    EXPECT_EQ(near, 30) << "every clown reached the player";
    EXPECT_GT(closest, 0.5f) << "two clowns stand in one another";
}

}  // namespace
