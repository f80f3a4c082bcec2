/*
 * Takes the player through sitting down, staying seated and getting up, and checks state, body,
 * camera, prompt and seat events at chosen moments. A test reaches a seat in one of two ways:
 * UseSofa walks up and interacts, with a SeatLevel naming the state to enter, or the state machine
 * is set directly, which for the opening also needs staticSeat. The waits bracket the holds and
 * eases, with one check just before a change is due and one just after, so altering those times in
 * the game means altering the waits here.
 */
#include "tests/game/PlayerFixture.h"

#include <glm/gtc/quaternion.hpp>

#include "game/core/LevelController.h"
#include "game/player/PlayerSeatHandler.h"
#include "game/world/Seat.h"
#include "tests/game/StateChecks.h"

using Key = PlayerStates::PlayerFSMStateType;

namespace {
// A level script that names whatever seated state the test wants.
class SeatLevel : public LevelController {
public:
    // Level() overwrites this, and taking the sofa then puts the player into the named state.
    Key next = Key::TV;
    bool CanEnterNextLevel() override { return true; }
    Key GetNextPlayerSittingState() override { return next; }
};

// The camera's local position when the player is up, the same point the camera reset ends on. The
// close-up is slightly lower and further forward, far enough apart for Near to tell them apart.
const glm::vec3 kRestPose{0, 1.2f, 0};
const glm::vec3 kCloseUpPos{0, 1.0f, 0.1f};
}  // namespace

// The player test scene's sofa at (3, 0, -3), facing the TV at (1, 0.8, -5.5).
class SeatedStates : public PlayerFixture {
protected:
    PlayerSeatHandler* seats = nullptr;
    Seat* sofa = nullptr;
    // Counts of the handler's two events since SetUp, used to show that sitting down and getting
    // up are each announced the right number of times.
    int took = 0, exited = 0;

    void SetUp() override {
        Load();
        seats = player->playerSeatHandler.get();
        ASSERT_NE(seats, nullptr) << "the rig's seat handler is the player's";
        sofa = t->Must("Sofa")->GetComponent<Seat>();
        seats->OnPlayerTookSeat.Subscribe([this] { ++took; });
        seats->OnPlayerExitedSeat.Subscribe([this] { ++exited; });
    }
    engine::Transform& body() { return *player->transform(); }
    engine::Transform& camera() { return *player->playerCamera->transform(); }
    glm::quat CloseUpRot() { return sofa->closeUpViewPosition->localRotation(); }
    // Without this call the scene has no level script and the sofa does nothing. Call it before
    // UseSofa.
    SeatLevel* Level(Key next) {
        auto* level = rt().CreateObject("Level")->AddComponent<SeatLevel>();
        level->next = next;
        return level;
    }
    // Walk mode, in front of the sofa, looking at it, then the interact action.
    void UseSofa() {
        // The tap gets an idle player walking. UseSofa is also called when the player already
        // walks, where the tap must change nothing.
        Tap();
        t->Frames(1);
        body().setPosition({3, 0, -1.9f});
        body().setEulerAngles({0, 180, 0});
        // The new pose gets a frame of its own, so the press comes when the player already stands
        // facing the sofa.
        t->Frames(1);
        Press("GInteract");
        t->Frames(1);
    }
    static bool Near(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; }
    // A quaternion and its negative are the same rotation, hence the absolute value. The limit
    // allows about half a degree of difference.
    static bool Near(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }
};

TEST_F(SeatedStates, AtTheTVThePlayerSitsFacingItWithAnEasedCloseUpAndGetsUpOnTheInteractAction) {
    Level(Key::TV);
    UseSofa();
    EXPECT_STATE(player, TV);
    EXPECT_EQ(took, 1);
    EXPECT_NEAR(body().position().x, 3, 1e-4);
    EXPECT_NEAR(body().position().z, -3, 1e-4);
    glm::vec3 heading = body().forward();
    EXPECT_NEAR(heading.y, 0, 1e-5) << "the body turns, it does not tilt";
    // The TV lies at (-2, 0.8, -2.5) from the sofa. The height is dropped and the heading must
    // match the rest to within about 0.8 degrees.
    EXPECT_GT(glm::dot(heading, glm::normalize(glm::vec3(-2, 0, -2.5f))), 0.9999f);

    t->Seconds(0.25);
    EXPECT_TRUE(Near(camera().localPosition(), kRestPose)) << "a short hold before the ease";
    // At 0.75 s the camera must be at neither end, which proves an ease and not a cut; by 1.35 s
    // it has to have arrived.
    t->Seconds(0.5);
    glm::vec3 mid = camera().localPosition();
    EXPECT_FALSE(Near(mid, kRestPose));
    EXPECT_FALSE(Near(mid, kCloseUpPos));
    t->Seconds(0.6);
    EXPECT_TRUE(Near(camera().localPosition(), kCloseUpPos));
    EXPECT_TRUE(Near(camera().localRotation(), CloseUpRot()));
    EXPECT_TRUE(prompt().enabled());
    EXPECT_NE(prompt().text.find("离开"), std::string::npos) << prompt().text;

    rt().actions().SetAxis("Vertical", 1);
    rt().actions().SetAxis("RotateHorizontal", 1);
    glm::quat facing = body().rotation();
    t->Seconds(0.5);
    EXPECT_NEAR(body().position().z, -3, 1e-4) << "no walking at the TV";
    EXPECT_TRUE(Near(body().rotation(), facing)) << "no looking about either";
    // Released before getting up, so the player does not walk or turn off the moment the movement
    // state begins.
    rt().actions().SetAxis("Vertical", 0);
    rt().actions().SetAxis("RotateHorizontal", 0);

    Press("GInteract");
    t->Frames(1);
    // The state changes only once the camera is home: still TV after 1.2 s, movement some 0.15 s
    // later. Leaving at once would let the player walk with the camera still in the close-up.
    t->Seconds(1.2);
    EXPECT_STATE(player, TV) << "the camera goes back first";
    t->Seconds(0.15);
    EXPECT_STATE(player, MOVEMENT);
    EXPECT_EQ(exited, 1);
    EXPECT_TRUE(Near(camera().localPosition(), kRestPose));
}

// Presses during the exit are one exit: sitting down again right after it keeps the player in
// the new seat, with the camera eased all the way into its close-up.
TEST_F(SeatedStates, PressesDuringTheExitFromTheTVGetThePlayerUpOnceAndTheNextSeatHolds) {
    Level(Key::TV);
    UseSofa();
    t->Seconds(1.5);
    // Clears the entry logged when the first tap started the walk, so the count at the end covers
    // exits from the seat alone.
    log.Clear();
    for (int i = 0; i < 3; ++i) {
        Press("GInteract");
        t->Seconds(0.2);
    }
    // This makes 1.35 s since the first press, just enough for one exit. If the press at 0.4 s had
    // started the exit afresh, the player would still be seated here.
    t->Seconds(0.75);
    ASSERT_EQ(player->CurrentStateName(), "MovementPlayerState");
    EXPECT_EQ(exited, 1);
    EXPECT_TRUE(Near(camera().localPosition(), kRestPose));
    UseSofa();
    EXPECT_EQ(player->CurrentStateName(), "TVPlayerState");
    // Longer than a whole exit, so one left over from the earlier presses would have had time to
    // pull the player out of the new seat.
    t->Seconds(2);
    EXPECT_EQ(player->CurrentStateName(), "TVPlayerState") << "no earlier press throws the player out";
    EXPECT_EQ(log.Count("Entering state: MovementPlayerState"), 1) << "one exit";
    EXPECT_TRUE(Near(camera().localPosition(), kCloseUpPos));
}

TEST_F(SeatedStates, ASeatIsIgnoredWithoutALevelScript) {
    UseSofa();
    EXPECT_STATE(player, MOVEMENT);
    EXPECT_EQ(took, 0);
    EXPECT_NEAR(body().position().z, -1.9f, 1e-3);
}

TEST_F(SeatedStates, EveryStateThatHoldsTheSeatHeightDoesSoEachFrameWhateverTheSeat) {
    seats->staticSeat = sofa;
    for (Key key : {Key::TV, Key::SITTING_INTRO, Key::SITTING_INTRO_TWO}) {
        for (float height : {0.45f, 2.0f, -3.0f}) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(key) << " at " << height);
            player->fsm.SetCurrentState(key);
            for (int frame = 0; frame < 3; ++frame) {
                // Moving the body before each frame shows that the height is set again every time
                // and not just on entry. Heights of 0.45, 2 and -3 all end at -0.5, while x and z
                // stay where they were put.
                body().setPosition({1.5f, height, 0.5f});
                t->Frames(1);
                EXPECT_TRUE(Near(body().position(), {1.5f, -0.5f, 0.5f})) << body().position().y;
            }
        }
    }
}

TEST_F(SeatedStates, TheOpeningSnapsOntoTheStaticSeatWaitsThreeSecondsThenGetsUpOnceIntoTheTalk) {
    seats->staticSeat = sofa;
    // Held through the whole test: the facing must not change during the opening in spite of it.
    rt().actions().SetAxis("RotateHorizontal", 1);
    player->fsm.SetCurrentState(Key::SITTING_INTRO);
    EXPECT_EQ(took, 1);
    EXPECT_TRUE(Near(camera().localPosition(), kCloseUpPos)) << "no ease at all: the same frame";
    EXPECT_TRUE(Near(camera().localRotation(), CloseUpRot()));
    EXPECT_NEAR(body().position().x, 3, 1e-4);
    glm::quat facing = body().rotation();

    t->Frames(1);
    // This press comes before getting up is offered. It must be dropped, not remembered until the
    // prompt appears about three seconds in.
    Press("GInteract");
    t->Seconds(2.8);
    EXPECT_FALSE(prompt().enabled()) << "nothing offered yet";
    EXPECT_STATE(player, SITTING_INTRO) << "the early press was not kept";
    EXPECT_TRUE(Near(body().rotation(), facing)) << "no looking about while seated";
    t->Seconds(0.3);
    EXPECT_TRUE(prompt().enabled());
    EXPECT_NE(prompt().text.find("离开"), std::string::npos) << prompt().text;

    log.Clear();
    Press("GInteract");
    t->Seconds(0.5);
    // A second press halfway through the exit. The talk must still begin between 1.0 and 1.4 s
    // after the first press, which a restarted exit would miss.
    Press("GInteract");
    t->Seconds(0.5);
    EXPECT_STATE(player, SITTING_INTRO);
    t->Seconds(0.4);
    EXPECT_STATE(player, SITTING_TALKING);
    EXPECT_TRUE(Near(camera().localPosition(), kRestPose));
    t->Seconds(1.5);
    EXPECT_EQ(log.Count("Entering state: SittingTalkingPlayerState"), 1) << "the second press was ignored";
    // The opening announced the seat once and the move into the talk announces it again, with a
    // single exit in between.
    EXPECT_EQ(took, 2);
    EXPECT_EQ(exited, 1);
}

TEST_F(SeatedStates, WaitingForMotherTheViewTurnsThePromptStaysBlankAndHerTalkStartsAfterFiveSeconds) {
    player->fsm.SetCurrentState(Key::SITTING_TALKING);
    rt().actions().SetAxis("RotateHorizontal", 1);
    t->Seconds(1);
    EXPECT_GT(std::abs(body().eulerAngles().y), 1) << "looking about works";
    EXPECT_TRUE(prompt().enabled()) << "blank but on, for the touch button";
    EXPECT_EQ(prompt().text, "");
    rt().actions().SetAxis("RotateHorizontal", 0);
    // Brings the wait to 4.9 s, just short of the five seconds; the next 0.2 s carries it past
    // them.
    t->Seconds(3.9);
    EXPECT_STATE(player, SITTING_TALKING);
    t->Seconds(0.2);
    EXPECT_STATE(player, CONVERSATION);
    EXPECT_EQ(exited, 1);
    EXPECT_TRUE(DialogueBoxController::instance->dialogueBox->gameObject()->activeSelf()) << "her lines are up";
}

TEST_F(SeatedStates, WaitingWithNoSpeakerInTheSceneLogsAndStaysSeated) {
    // With Mom inactive the search for a speaker finds nobody. The wait then ends in a log line,
    // and the player keeps the seated state instead of entering a conversation without a partner.
    t->Must("Mom")->SetActive(false);
    player->fsm.SetCurrentState(Key::SITTING_TALKING);
    t->Seconds(5.5);
    EXPECT_TRUE(log.Contains("Cannot engage conversation. No Speaker found in scene"));
    EXPECT_STATE(player, SITTING_TALKING);
}

TEST_F(SeatedStates, TheSecondSeatedSceneHoldsTheViewBlankAndLeavingItEasesTheCameraHome) {
    Level(Key::SITTING_INTRO_TWO);
    UseSofa();
    EXPECT_STATE(player, SITTING_INTRO_TWO);
    EXPECT_EQ(took, 1);
    t->Seconds(1.5);
    EXPECT_TRUE(Near(camera().localPosition(), kCloseUpPos));
    EXPECT_TRUE(prompt().enabled());
    EXPECT_EQ(prompt().text, "");
    Press("GInteract");
    // More than a full exit from the TV takes, so a press that worked here would have shown by
    // now.
    t->Seconds(2);
    EXPECT_STATE(player, SITTING_INTRO_TWO) << "there is no way up of its own";

    // Leaving from outside reverses the TV's order: the state changes and the exit is announced at
    // once, and the camera eases home afterwards while the player is already idle.
    player->fsm.SetCurrentState(Key::IDLE);
    EXPECT_EQ(exited, 1);
    t->Seconds(1.4);
    EXPECT_TRUE(Near(camera().localPosition(), kRestPose));
}

// staticSeat is left unset here. The body still sinks to the seated height of -0.5, but x, z and
// the camera stay as they were, since there is no seat to snap to.
TEST_F(SeatedStates, TheOpeningWithoutAStaticSeatSaysSoAndStaysPut) {
    body().setPosition({0.5f, 0, 0.5f});
    player->fsm.SetCurrentState(Key::SITTING_INTRO);
    EXPECT_TRUE(log.Contains("staticSeat is not set"));
    t->Frames(1);
    EXPECT_TRUE(Near(body().position(), {0.5f, -0.5f, 0.5f}));
    EXPECT_TRUE(Near(camera().localPosition(), kRestPose));
}
