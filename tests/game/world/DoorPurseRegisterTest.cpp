/*
 * Exercises a door, a purse and a register without a player: the tests call Interaction with a
 * null argument and read back the return value, the prompt, the events raised and the sounds
 * played. The door is gated by its lock, while the purse and the register are gated by a prompt
 * switch that starts off. Props that hand out or show something do so in a second call, TakeMoney
 * or PlaceMoney, separate from Interaction.
 */
#include "game/world/Door.h"
#include "game/world/Purse.h"
#include "game/world/Register.h"
#include "tests/game/world/WorldFixture.h"

using Gates = WorldFixture;

TEST_F(Gates, DoorAnnouncesEveryTryAndLetsThroughOnlyWhenUnlocked) {
    struct Case {
        const char* what;
        bool locked;
        bool withSound;
        bool unlockInListener;
        bool passes;
        int lockedSounds;
    };
    // The last row fixes the order inside Interaction: the door starts locked, the listener sees
    // "locked" and unlocks it, and the same call must still return true with no locked sound.
    // Reading the lock before raising the event would break that row.
    Case cases[] = {
        {"locked", true, true, false, false, 1},
        {"locked, no sound set", true, false, false, false, 0},
        {"unlocked", false, true, false, true, 0},
        {"unlocked by its own listener", true, true, true, true, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* door = t->CreateObject("Door")->AddComponent<Door>();
        if (c.withSound) door->lockedSfx = Sound(door->gameObject(), "locked_door");
        door->isLocked = c.locked;
        std::vector<std::string> seen;
        door->OnInteractionOccurred.Subscribe([&] {
            seen.push_back(door->isLocked ? "locked" : "unlocked");
            if (c.unlockInListener) door->Unlock();
        });
        EXPECT_EQ(door->GetInteractionPrompt().Prompt(), "开门");
        EXPECT_TRUE(door->GetInteractionPrompt().WithKey());
        EXPECT_EQ(door->Interaction(nullptr), c.passes);
        EXPECT_EQ(seen.size(), 1u);
        EXPECT_EQ(Played("locked_door"), c.lockedSounds);
        // The sound count has to fall back between rows: the first expects 1 and the second 0.
        // Destroying the door and letting two seconds pass separates them.
        t->Destroy(door->gameObject());
        t.Seconds(2);
    }
}

TEST_F(Gates, DoorLockAndUnlock) {
    auto* door = t->CreateObject("Door")->AddComponent<Door>();
    EXPECT_TRUE(door->isLocked) << "doors start locked";
    EXPECT_FALSE(door->Interaction(nullptr)) << "nobody listening is fine";
    door->Unlock();
    EXPECT_TRUE(door->Interaction(nullptr));
    door->Lock();
    EXPECT_FALSE(door->Interaction(nullptr));
}

TEST_F(Gates, PurseHandsOutMoneyOnlyWhileSwitchedOn) {
    // Stays inactive until the animator, the money template and the sound are in place, so the
    // purse does not start up half wired.
    engine::GameObject* go = Inactive("Handbag");
    AnimatorWith(go, {{"Purse_Drop", 1}});
    auto* purse = go->AddComponent<Purse>();
    purse->moneyPrefab.asset = Template("Money");
    purse->dropSfx = Sound("money_drop");
    go->SetActive(true);
    int events = 0;
    purse->OnInteractionOccurred.Subscribe([&] { ++events; });

    // While switched off the purse refuses silently: no prompt and no event. The door differs,
    // since it announces refused tries too.
    EXPECT_EQ(purse->GetInteractionPrompt().Prompt(), "");
    EXPECT_FALSE(purse->Interaction(nullptr));
    EXPECT_EQ(events, 0);

    purse->ToggleInteractionPrompt(true);
    EXPECT_EQ(purse->GetInteractionPrompt().Prompt(), "从手提包里拿钱");
    EXPECT_TRUE(purse->GetInteractionPrompt().WithKey());
    EXPECT_TRUE(purse->Interaction(nullptr));
    EXPECT_EQ(events, 1);

    engine::GameObject* money = purse->TakeMoney();
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->tag(), "Dollar");
    EXPECT_NE(money->GetComponent<IInventoryItem>(), nullptr);
    EXPECT_NE(purse->TakeMoney(), money) << "each take is a new note";

    purse->ToggleInteractionPrompt(false);
    EXPECT_FALSE(purse->Interaction(nullptr));
    EXPECT_EQ(events, 1);
}

TEST_F(Gates, PurseFallsThenLandsWithASoundThreeTenthsLater) {
    engine::GameObject* go = Inactive("Handbag");
    engine::Animator* animator = AnimatorWith(go, {{"Purse_Drop", 1}});
    auto* purse = go->AddComponent<Purse>();
    purse->dropSfx = Sound("money_drop");
    go->SetActive(true);
    purse->DropPurse();
    EXPECT_EQ(animator->currentState(), "Purse_Drop");
    // A frame is 1/60 s, so 17 frames are about 0.283 s and still silent; the eighteenth reaches
    // 0.3 s and the sound is due.
    t.Frames(17);
    EXPECT_EQ(Played("money_drop"), 0);
    t.Frames(1);
    EXPECT_EQ(Played("money_drop"), 1);
}

TEST_F(Gates, PurseWithoutATemplateSaysSoAndGivesNothing) {
    auto* purse = t->CreateObject("Handbag")->AddComponent<Purse>();
    // With no template the result is null plus a log line naming the object, so callers have to be
    // ready for a null note.
    EXPECT_EQ(purse->TakeMoney(), nullptr);
    EXPECT_TRUE(log.Contains("Purse Handbag has no money template"));
}

TEST_F(Gates, RegisterTakesPaymentOnlyWhenOpenAndAnnouncesEachOne) {
    auto* reg = t->CreateObject("Counter")->AddComponent<Register>();
    engine::GameObject* moneyShown = t->CreateObject("MoneyOnCounter");
    moneyShown->SetActive(false);
    reg->moneyOnCounter = moneyShown;
    reg->sfxDrop = Sound("money_drop");
    int payments = 0;
    // The check sits inside the listener because it is about order: the money must already be
    // active when the event arrives, not merely by the end of PlaceMoney.
    reg->OnPaymentMade.Subscribe([&] {
        EXPECT_TRUE(moneyShown->activeSelf()) << "the money shows before the news";
        ++payments;
    });

    EXPECT_FALSE(reg->Interaction(nullptr));
    EXPECT_EQ(reg->GetInteractionPrompt().Prompt(), "");
    reg->ToggleInteractionPrompt(true);
    EXPECT_TRUE(reg->Interaction(nullptr));
    EXPECT_EQ(reg->GetInteractionPrompt().Prompt(), "把钱放在柜台上");
    EXPECT_EQ(payments, 0) << "using the counter alone pays nothing";

    // Nothing latches after the first payment: the second call finds the money already showing and
    // still raises the event and plays the sound.
    reg->PlaceMoney();
    reg->PlaceMoney();
    EXPECT_EQ(payments, 2);
    EXPECT_EQ(Played("money_drop"), 2);
    EXPECT_TRUE(reg->interactable) << "paying does not close the counter";
}
