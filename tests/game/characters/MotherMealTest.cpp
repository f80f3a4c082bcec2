/*
 * Plays out feeding the mother, from the prompt she shows while waiting to the moment she sits
 * down again, and tries the hand-overs she refuses or ignores. An item goes in through the
 * interactable handler, which refuses it while interaction is off and otherwise tells its
 * listeners. The awaiting state listens only while it is current, and it picks the eating state
 * that fits the bowl. Sound, bowl and state are then followed frame by frame, since the meal is
 * timed in seconds and has to come out the same at both rates.
 */
#include <tuple>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "game/characters/states/AwaitingCerealMotherState.h"
#include "game/world/Item.h"
#include "tests/game/characters/CharacterFixture.h"
#include "tests/game/StateChecks.h"

namespace {

using Key = MotherFSMStateType;

// The parameters are the frame rate, the bowl's template and the eating state that this bowl
// should lead to.
class MotherMeal : public CharacterFixture, public ::testing::WithParamInterface<std::tuple<int, const char*, MotherFSMStateType>> {
protected:
    void SetUp() override { Load(std::get<0>(GetParam())); }

    MotherInteractableHandler& handler() { return *mother->interactableHandler; }
    engine::Animator& body() { return *t->Must("Mother/Body/Model")->GetComponent<engine::Animator>(); }
    engine::AudioSource& eating() { return *t->Must("Mother/Sfx/Eating")->GetComponent<engine::AudioSource>(); }
    IInventoryItem* Bowl(const std::string& templ) { return Spawn(templ, {4, 1, -2})->GetComponent<Item>(); }
};

TEST_P(MotherMeal, BurstsOfNoiseThenTheBowlGoesAndSheSitsAgain) {
    auto [framesPerSecond, bowlTemplate, eatingState] = GetParam();
    EXPECT_STATE(mother, SITTING);
    EXPECT_EQ(body().currentState(), "Sit");
    EXPECT_EQ(handler().GetInteractionPrompt().Prompt(), "");
    IInventoryItem* bowl = Bowl(bowlTemplate);
    // The same bowl is accepted further down, so it is her state and not the item that makes her
    // refuse here.
    EXPECT_FALSE(handler().InteractUsingItem(bowl)) << "seated, she refuses";

    mother->fsm->SetCurrentState(Key::AWAITING_CEREAL);
    EXPECT_EQ(handler().GetInteractionPrompt().Prompt(), "给妈妈麦片");
    EXPECT_TRUE(handler().GetInteractionPrompt().WithKey());
    EXPECT_EQ(body().currentState(), "Sit") << "she keeps her pose while she waits";

    // The bowl is destroyed when the meal ends, so it is followed through a handle taken before
    // she gets it.
    engine::Handle<engine::GameObject> bowlObject(bowl->gameObject());
    ASSERT_TRUE(handler().InteractUsingItem(bowl));
    // The hand-over changes her state within the call itself, so state, parent, pose and prompt
    // are all checked before any frame runs.
    EXPECT_TRUE(state_checks::InState("mother", *mother, eatingState));
    EXPECT_EQ(bowlObject->transform()->parent(), t->Must("Mother/Body/Hand")->transform());
    EXPECT_NEAR(glm::length(bowlObject->transform()->localPosition()), 0, 1e-5);
    EXPECT_EQ(body().currentState(), "Eating");
    EXPECT_EQ(handler().GetInteractionPrompt().Prompt(), "");
    EXPECT_FALSE(handler().InteractUsingItem(bowl)) << "eating, she takes nothing more";

    // The first burst starts during the hand-over, before the loop can see it, so frame 0 is
    // entered by hand.
    std::vector<int> starts{0}, stops;
    int bowlGone = -1, seated = -1;
    bool wasPlaying = eating().isPlaying();
    for (int frame = 1; frame <= FramesFor(12); ++frame) {
        t->Frames(1);
        bool playing = eating().isPlaying();
        if (playing && !wasPlaying) starts.push_back(frame);
        if (!playing && wasPlaying) stops.push_back(frame);
        wasPlaying = playing;
        // The bowl's end and her return to the chair are each noted once, on the first frame that
        // shows them.
        if (bowlGone < 0 && !bowlObject) bowlGone = frame;
        if (seated < 0 && IN_STATE(mother, SITTING)) {
            seated = frame;
            EXPECT_EQ(body().currentState(), "Sit");
        }
    }
    const int burst = FramesFor(2), pause = FramesFor(0.4), meal = FramesFor(8.25);
    // At 30 frames per second a burst is 60 frames and a pause 12, so bursts start at 0, 72, 144
    // and 216.
    EXPECT_EQ(starts, (std::vector<int>{0, burst + pause, 2 * (burst + pause), 3 * (burst + pause)}));
    // The three cycles, rounded to frames one by one, must add up to the same frame as 7.2 seconds
    // taken at once, so rounding does not build up.
    EXPECT_EQ(3 * (burst + pause), FramesFor(7.2));
    // At 30 frames per second the first three bursts stop at 60, 132 and 204. The fourth would
    // last until 276, but the meal is over after 8.25 seconds, before frame 250.
    EXPECT_EQ(stops, (std::vector<int>{burst, 2 * burst + pause, 3 * burst + 2 * pause, meal}))
        << "the last burst is cut when the meal ends";
    EXPECT_EQ(bowlGone, meal);
    EXPECT_EQ(seated, meal);
    // No level script in this room: the hand-back 1.5 s later leaves her seated.
    EXPECT_STATE(mother, SITTING);
    // She enters sitting once when the scene loads and once after the meal; a third entry would
    // mean that something seated her again.
    EXPECT_EQ(log.Count("Entering state: SittingMotherState"), 2);
    EXPECT_EQ(log.Count("Mother is holding "), 1);
}

INSTANTIATE_TEST_SUITE_P(BothBowlsAt30And60Fps, MotherMeal,
                         ::testing::Values(std::make_tuple(30, "CompletedNatureBowl", Key::EATING_CEREAL),
                                           std::make_tuple(60, "CompletedNatureBowl", Key::EATING_CEREAL),
                                           std::make_tuple(30, "CompletedBonkerooBowl", Key::EATING_BONKEROO),
                                           std::make_tuple(60, "CompletedBonkerooBowl", Key::EATING_BONKEROO)));

class MotherAwaiting : public CharacterFixture {
protected:
    void SetUp() override {
        Load();
        mother->fsm->SetCurrentState(Key::AWAITING_CEREAL);
    }
    MotherInteractableHandler& handler() { return *mother->interactableHandler; }
};

TEST_F(MotherAwaiting, WhatIsNotABowlIsAcceptedButIgnored) {
    engine::GameObject* money = Spawn("Money", {4, 1, -2});
    engine::GameObject* plain = rt().CreateObject("Plain");
    // This item gives a bowl's type but sits on a plain object, so the type alone must not start a
    // meal.
    struct Loose : IInventoryItem {
        engine::GameObject* go;
        engine::GameObject* gameObject() const override { return go; }
        engine::BoxCollider* boxCollider() const override { return nullptr; }
        InventoryItemType GetInventoryItemType() override { return InventoryItemType::BOWL_NATURAL; }
    } loose;
    loose.go = plain;
    // An ordinary item, the false bowl and a null pointer are handed over in turn. Each is
    // accepted, yet leaves her waiting with her prompt unchanged, so the next can be tried without
    // a reset.
    for (IInventoryItem* item : {money->GetComponent<IInventoryItem>(), static_cast<IInventoryItem*>(&loose),
                                 static_cast<IInventoryItem*>(nullptr)}) {
        EXPECT_TRUE(handler().InteractUsingItem(item));
        EXPECT_STATE(mother, AWAITING_CEREAL);
        EXPECT_EQ(handler().GetInteractionPrompt().Prompt(), "给妈妈麦片");
    }
    EXPECT_EQ(money->transform()->parent(), nullptr);
    EXPECT_FALSE(log.Contains("Mother is holding"));
}

TEST_F(MotherAwaiting, LeavingByAnySwitchRefusesAndDetaches) {
    int heard = 0;
    handler().OnInteractionOccurred.Subscribe([&](IInventoryItem*) { ++heard; });
    // One listener belongs to the awaiting state and the other is the counter added above.
    EXPECT_EQ(handler().OnInteractionOccurred.Count(), 2u);
    mother->fsm->SetCurrentState(Key::STANDING);
    EXPECT_FALSE(handler().IsInteractable());
    EXPECT_FALSE(handler().Interaction(nullptr));
    EXPECT_EQ(handler().OnInteractionOccurred.Count(), 1u) << "the awaiting state let go";
    // Even a real bowl is refused once she has left the awaiting state, and the refusal must not
    // reach the remaining listener.
    EXPECT_FALSE(handler().InteractUsingItem(Spawn("CompletedNatureBowl")->GetComponent<Item>()));
    EXPECT_EQ(heard, 0);
    EXPECT_STATE(mother, STANDING);
    EXPECT_EQ(t->Must("Mother/Body/Model")->GetComponent<engine::Animator>()->currentState(), "Stand");
}

TEST_F(MotherAwaiting, AHandOverWithNobodyListeningStillCountsAsAccepted) {
    mother->fsm->SetCurrentState(Key::SITTING);
    // Interaction is switched on by hand while she sits, a state that adds no listener, so the
    // handler is tested by itself.
    handler().ToggleInteractionPrompt(true);
    EXPECT_EQ(handler().OnInteractionOccurred.Count(), 0u);
    EXPECT_TRUE(handler().InteractUsingItem(nullptr));
    EXPECT_EQ(handler().GetInteractionPrompt().Prompt(), "") << "the prompt is whatever was stored";
    handler().SetCurrentPrompt(InteractPrompt("x", false));
    // Switching interaction off leaves the stored prompt text in place, so the two are set
    // separately.
    handler().ToggleInteractionPrompt(false);
    EXPECT_EQ(handler().GetInteractionPrompt().Prompt(), "x");
}

}  // namespace
