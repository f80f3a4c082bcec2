/*
 * Covers a seat and a television, both refusing Interaction and showing no prompt while switched
 * off. The seat passes its switch on to its collider a frame later, so tests run a frame before
 * reading the collider. The television raises an event per accepted smack and also offers advert
 * sequences that another sequence can await.
 */
#include "engine/physics/BoxCollider.h"
#include "game/world/Seat.h"
#include "game/world/TV.h"
#include "tests/game/world/WorldFixture.h"

using SeatAndTV = WorldFixture;

TEST_F(SeatAndTV, SeatOffersToSitFromItsFirstFrameAndVanishesFromTheRayWhenSwitchedOff) {
    engine::GameObject* go = t->CreateObject("Sofa");
    auto* box = go->AddComponent<engine::BoxCollider>();
    auto* seat = go->AddComponent<Seat>();
    EXPECT_EQ(seat->GetInteractionPrompt().Prompt(), "") << "nothing before the first frame";
    t.Frames(1);
    EXPECT_EQ(seat->GetInteractionPrompt().Prompt(), "坐下");
    EXPECT_TRUE(seat->GetInteractionPrompt().WithKey());
    EXPECT_TRUE(seat->Interaction(nullptr));

    seat->ToggleInteractionPrompt(false);
    EXPECT_EQ(seat->GetInteractionPrompt().Prompt(), "");
    // The refusal is immediate while the collider is still on, so a ray that hits the seat during
    // this frame gets nothing from it.
    EXPECT_FALSE(seat->Interaction(nullptr));
    EXPECT_TRUE(box->enabled()) << "the collider follows on the next frame";
    t.Frames(1);
    EXPECT_FALSE(box->enabled());

    seat->ToggleInteractionPrompt(true);
    t.Frames(1);
    EXPECT_TRUE(box->enabled());
    seat->anyoneSitting = true;
    t.Frames(1);
    EXPECT_EQ(seat->GetInteractionPrompt().Prompt(), "离开");
}

TEST_F(SeatAndTV, TVTakesSmacksOnlyWhenTheStoryAllowsThem) {
    auto* tv = t->CreateObject("TV")->AddComponent<TV>();
    tv->hitSfx = Sound(tv->gameObject(), "smack");
    int smacks = 0;
    tv->OnSmackOccurred.Subscribe([&] { ++smacks; });

    EXPECT_EQ(tv->GetInteractionPrompt().Prompt(), "");
    EXPECT_FALSE(tv->Interaction(nullptr));
    EXPECT_EQ(smacks, 0);
    EXPECT_EQ(Played("smack"), 0);

    tv->ToggleInteractionPrompt(true);
    EXPECT_EQ(tv->GetInteractionPrompt().Prompt(), "拍击电视");
    EXPECT_TRUE(tv->Interaction(nullptr));
    t.Frames(1);
    EXPECT_TRUE(tv->Interaction(nullptr));
    EXPECT_EQ(smacks, 2);
    EXPECT_EQ(Played("smack"), 2) << "two overlapping detached copies";

    tv->ToggleInteractionPrompt(false);
    EXPECT_FALSE(tv->Interaction(nullptr));
    EXPECT_EQ(smacks, 2);
}

TEST_F(SeatAndTV, TVAdvertBeatsLastOneFrame) {
    auto* tv = t->CreateObject("TV")->AddComponent<TV>();
    t.Frames(3);  // its own opening beat runs and ends
    bool ended = false;
    // The lambda is a coroutine, so it takes what it needs as parameters: captures live in the
    // closure, not in the coroutine's own frame. The referenced flag must outlive the sequence.
    auto beat = [](TV* tv, bool& ended) -> engine::Sequence {
        co_await tv->PlayGlitchedCommerical();
        co_await tv->PlayHealthyCommerical();
        ended = true;
    };
    tv->StartSequence(beat(tv, ended));
    // Two adverts at one frame apiece: the first frame ends the glitched one, the second ends the
    // healthy one and sets the flag.
    t.Frames(1);
    EXPECT_FALSE(ended);
    t.Frames(1);
    EXPECT_TRUE(ended);
}
