/*
 * Loads the Kitchen scene from the test fixtures and plays through its props, so it checks the
 * references stored in the scene file as well as the code behind them. Tests look props up by
 * path, drive them through Interaction and follow-up calls, and run frames where a timer or
 * physics has to catch up. Sounds are counted from the captured log, which keeps growing for the
 * length of a test.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "game/world/BowlStack.h"
#include "game/world/CerealIngredient.h"
#include "game/world/CerealRecipe.h"
#include "game/world/Door.h"
#include "game/world/Hittable.h"
#include "game/world/Purse.h"
#include "game/world/Refrigerator.h"
#include "game/world/Register.h"
#include "game/world/Weapon.h"
#include "tests/engine/TestRuntime.h"

namespace {

// The kitchen's props as the scene file wires them, used the way the player's handlers will.
class Kitchen : public ::testing::Test {
protected:
    TestRuntime t{std::filesystem::path(BONKEROO_TEST_DIR) / "fixtures/world"};
    engine::LogCapture log;

    // Wiring errors are reported one by one as ordinary failures, but a scene that does not load
    // is fatal and keeps the test body from running. The single frame at the end lets the props
    // start before a test touches them.
    void SetUp() override {
        std::vector<std::string> errors;
        EXPECT_TRUE(t->scenes().CheckScene("Kitchen", errors));
        for (auto& e : errors) ADD_FAILURE() << e;
        ASSERT_TRUE(t->scenes().LoadSceneNow("Kitchen"));
        t.Frames(1);
    }
    // A missing object is reported with its path, and the null return avoids calling GetComponent
    // on it.
    template <class T>
    T* On(const std::string& path) {
        engine::GameObject* go = t->Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Takes the ingredient type from the scene prop, so a wrongly set prop shows up here. An empty
    // result means the bowl accepted it; a string is the reason for refusing.
    std::optional<std::string> Pour(CerealRecipe* bowl, const std::string& from) {
        return bowl->AddIngredient(On<CerealIngredient>(from)->ingredientType);
    }
    // Matches the exact wording of the log line written for a detached sound, so rewording that
    // message makes these counts drop to zero.
    int Sounded(const std::string& object) {
        return log.Count("Playing sound from temporary object before destroying " + object);
    }
};

}  // namespace

TEST_F(Kitchen, BowlsOfBothCerealsFromTheSceneProps) {
    auto* stack = On<BowlStack>("BowlStack");
    struct Case {
        const char* cereal;
        InventoryItemType made;
    };
    for (auto& c : {Case{"CerealBonkeroo", InventoryItemType::BOWL_BONKEROO},
                    Case{"CerealHealthy", InventoryItemType::BOWL_NATURAL}}) {
        SCOPED_TRACE(c.cereal);
        stack->Interaction(nullptr);
        stack->Interaction(nullptr);
        t.Frames(1);
        auto bowls = t->FindObjectsOfType<CerealRecipe>();
        ASSERT_EQ(bowls.size(), 1u) << "a second bowl while one is being made";
        CerealRecipe* bowl = bowls.front();
        EXPECT_EQ(bowl->transform()->position(), t.Must("BowlSpawn")->transform()->position());

        EXPECT_EQ(Pour(bowl, "Milk"), "Add cereal first.");
        EXPECT_EQ(Pour(bowl, c.cereal), std::nullopt);
        // In the second round the bowl already holds the healthy cereal, so this shows that a
        // different cereal is refused as well as a repeated one.
        EXPECT_EQ(Pour(bowl, "CerealBonkeroo"), "Cereal already added");
        EXPECT_EQ(Pour(bowl, "Milk"), std::nullopt);
        IInventoryItem* finished = bowl->GetCompletedBowl();
        ASSERT_NE(finished, nullptr);
        EXPECT_EQ(finished->GetInventoryItemType(), c.made);
        // Round two expects exactly one bowl again, and the stack gives no second one while a bowl
        // is being made, so the old one has to be gone first.
        t->Destroy(bowl->gameObject());
        t->Destroy(finished->gameObject());
        t.Frames(1);
    }
    // Totals over both rounds. Four calls to the stack gave two bowls, and of the eight pours the
    // four accepted ones made a sound: two of cereal and two of milk.
    EXPECT_EQ(Sounded("TakeSfx"), 2);
    EXPECT_EQ(Sounded("PourCereal"), 2);
    EXPECT_EQ(Sounded("PourMilk"), 2);
}

TEST_F(Kitchen, RefrigeratorIsOutOfReachForItsDoorAnimation) {
    auto* fridge = On<Refrigerator>("Refrigerator");
    auto* collider = On<engine::MeshCollider>("Refrigerator");
    EXPECT_EQ(fridge->GetInteractionPrompt().Prompt(), "打开冰箱");
    fridge->Interaction(nullptr);
    // At 1/60 s a frame, 59 frames fall just short of one second and the collider is still off;
    // the next frame brings it back.
    t.Frames(59);
    EXPECT_FALSE(collider->enabled());
    t.Frames(1);
    EXPECT_TRUE(collider->enabled()) << "the door animation lasts one second";
    EXPECT_EQ(fridge->GetInteractionPrompt().Prompt(), "关闭冰箱");
    EXPECT_EQ(Sounded("OpenSfx"), 1);
}

TEST_F(Kitchen, LockedDoorThenMoneyFromTheHandbagPaidAtTheRegister) {
    auto* door = On<Door>("ExitDoor");
    int tries = 0;
    door->OnInteractionOccurred.Subscribe([&] { ++tries; });
    EXPECT_FALSE(door->Interaction(nullptr));
    EXPECT_EQ(Sounded("LockedSfx"), 1);

    auto* purse = On<Purse>("PurseSpot/Handbag");
    EXPECT_FALSE(purse->Interaction(nullptr)) << "not before the level switches it on";
    purse->DropPurse();
    // Half a second covers the 0.3 s before the landing sound and gives the purse time to drop
    // from 0.9 to below 0.3.
    t.Seconds(0.5);
    EXPECT_EQ(Sounded("DropSfx"), 1);
    EXPECT_LT(purse->transform()->position().y, 0.9f - 0.6f) << "it fell from where it hung";
    // Plays the level's part: taking the money closes the purse and opens the door. The purse is
    // switched off in the middle of its own Interaction, yet that call must still return true.
    purse->OnInteractionOccurred.Subscribe([&] {
        purse->ToggleInteractionPrompt(false);
        door->Unlock();
    });
    purse->ToggleInteractionPrompt(true);
    EXPECT_TRUE(purse->Interaction(nullptr));
    engine::GameObject* money = purse->TakeMoney();
    ASSERT_NE(money, nullptr);
    EXPECT_TRUE(money->CompareTag("Dollar"));
    EXPECT_FALSE(purse->Interaction(nullptr));
    EXPECT_TRUE(door->Interaction(nullptr));
    EXPECT_EQ(tries, 2);

    auto* reg = On<Register>("Register");
    int paid = 0;
    reg->OnPaymentMade.Subscribe([&] { ++paid; });
    reg->ToggleInteractionPrompt(true);
    EXPECT_TRUE(reg->Interaction(nullptr));
    reg->PlaceMoney();
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(t.Must("Register/MoneyOnCounter")->activeSelf());
}

TEST_F(Kitchen, ThePanStrikesTheTarget) {
    auto* pan = On<Weapon>("Pan");
    auto* target = On<Hittable>("Target");
    target->EnableHits();
    EXPECT_EQ(target->CurrentHitPoints(), 3);
    ASSERT_TRUE(pan->Interaction(nullptr));
    EXPECT_FALSE(pan->boxCollider()->enabled());
    pan->transform()->setPosition(t.Must("Target")->transform()->position());
    // A few frames let physics notice the overlap before the first swing.
    t.Frames(5);
    for (int swing = 0; swing < 2; ++swing) {
        pan->StartSequence(pan->UseWeapon());
        // Thirty frames are 0.5 s, longer than the 0.3 s striking window, so the swings stay
        // separate and cost one point each: 3 - 2 = 1.
        t.Frames(30);
    }
    EXPECT_EQ(target->CurrentHitPoints(), 1);
    EXPECT_EQ(Sounded("HitSfx"), 2);
}
