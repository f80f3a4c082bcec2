/*
 * Checks how the player's inventory adds, cycles, removes and destroys items, and how the weapon
 * is swung. The fixture loads the player scene, borrows the inventory from the player and builds
 * items by hand. The tests then either call the inventory directly, where the result is read back
 * at once, or press an action and run a frame before looking. What is equipped is compared by
 * object name, and several rules are checked through the text they log.
 */
#include "tests/game/PlayerFixture.h"

#include "game/player/Inventory.h"
#include "game/player/PlayerInput.h"
#include "game/world/Item.h"
#include "game/world/Weapon.h"

class InventoryFixture : public PlayerFixture {
protected:
    // Borrowed from the loaded player, so it is stale after another Load() and must be fetched
    // again.
    Inventory* inv = nullptr;
    void SetUp() override {
        Load();
        inv = player->inventory.get();
        ASSERT_NE(inv, nullptr);
    }
    // A carriable thing of `type` lying on the floor.
    Item* Make(const std::string& name, InventoryItemType type) {
        // Equipped() reports an item by its object's name, so items made in one test need
        // different names.
        engine::GameObject* go = rt().CreateObject(name);
        go->transform()->setPosition({1, 0.5f, 1});
        go->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.2f);
        auto* item = go->AddComponent<Item>();
        item->inventoryItemType = type;
        return item;
    }
    std::string Equipped() {
        // With nothing equipped this gives "none" rather than following a null pointer, so the
        // tests can compare strings in both cases.
        IInventoryItem* e = inv->GetEquippedItem();
        return e ? e->gameObject()->name() : "none";
    }
    // Leaves A, B and C at indices 0, 1 and 2 with C equipped. The three types differ because a
    // second item of a type already held is refused.
    void ABC() {
        inv->Add(Make("A", InventoryItemType::MILK), false);
        inv->Add(Make("B", InventoryItemType::CEREAL_BOX), false);
        inv->Add(Make("C", InventoryItemType::CASH), false);
    }
};

TEST_F(InventoryFixture, OneItemOfEachTypeAndTheNewestIsEquipped) {
    // Counts accepted items only: it ends at 2, for A and B, because the refused A2 raises no
    // event.
    int added = 0;
    inv->OnItemAdded.Subscribe([&](IInventoryItem*) { ++added; });
    Item* a = Make("A", InventoryItemType::MILK);
    EXPECT_TRUE(inv->Add(a, false));
    EXPECT_EQ(inv->GetEquippedItemIndex(), 0);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_FALSE(a->boxCollider()->enabled()) << "no collider while in the hand";
    EXPECT_EQ(a->transform()->parent(), inv->equippedItemSlot->transform());
    // From here the log must stay empty, so neither creating A2 nor refusing it may write a line.
    log.Clear();
    EXPECT_FALSE(inv->Add(Make("A2", InventoryItemType::MILK), true));
    EXPECT_TRUE(log.lines().empty()) << "a second milk: refused quietly";
    Item* b = Make("B", InventoryItemType::CEREAL_BOX);
    inv->Add(b, false);
    EXPECT_FALSE(a->gameObject()->activeSelf()) << "the first is put away";
    EXPECT_EQ(a->transform()->parent(), nullptr) << "released from the hand slot";
    EXPECT_EQ(Equipped(), "B");
    EXPECT_EQ(added, 2);
    EXPECT_FALSE(rt().Find("TempAudio_grab")) << "no grab sound for items handed over quietly";
}

TEST_F(InventoryFixture, IndexRulesOfCyclingAndRemoving) {
    struct Case {
        const char* what;
        std::function<void(Inventory&)> act;
        std::string equipped;
        const char* logged;
    };
    // Each case starts from A, B, C with C equipped. Next goes 2 + 1 = 3, which equals the count
    // and wraps to 0; previous from A goes 0 - 1 = -1 and wraps to 2. The two bad indices differ
    // in effect: removing at 5 leaves C in the hand, while equipping at 3 leaves the hand empty.
    std::vector<Case> cases = {
        {"next from C wraps to A", [](Inventory& i) { i.EquipNext(true); }, "A",
         "NextItemIndex: 3 overflows past inventoryItems.Count: 3"},
        {"previous from A wraps to C", [](Inventory& i) { i.EquipItem(0, true); i.EquipPrevious(true); }, "C",
         "NextItemIndex: -1 overflows below 0"},
        {"removing the equipped B equips A", [](Inventory& i) { i.EquipItem(1, true); i.Remove(1, true); }, "A",
         "Removing item from inventory: B"},
        {"removing past the end", [](Inventory& i) { i.Remove(5, true); }, "C", "No item found at index: 5"},
        {"equipping past the end", [](Inventory& i) { i.EquipItem(3, true); }, "none",
         "No item to equip found at index: 3"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case keeps the items and the equipped index of one from reaching
        // the next.
        Load();
        inv = player->inventory.get();
        ABC();
        // Drops the lines written while ABC() filled the inventory, so the expected text can only
        // come from the action itself.
        log.Clear();
        c.act(*inv);
        EXPECT_EQ(Equipped(), c.equipped);
        EXPECT_TRUE(log.Contains(c.logged)) << ::testing::PrintToString(log.Texts());
    }
}

TEST_F(InventoryFixture, RemovingTheLastItemLeavesNothingEquipped) {
    inv->Add(Make("A", InventoryItemType::MILK), false);
    // The removed object is returned still alive, so its name can be read. The inventory then
    // tries to equip index 0 of an empty list, which logs the line checked below and leaves the
    // index at -1.
    engine::GameObject* go = inv->Remove(0, true);
    EXPECT_EQ(go->name(), "A");
    EXPECT_EQ(inv->GetEquippedItemIndex(), -1);
    EXPECT_TRUE(log.Contains("No item to equip found at index: 0"));
}

TEST_F(InventoryFixture, DestroyingTheEquippedDropsItFirstAndEquipsTheNext) {
    ABC();
    // The handle turns false once its object is destroyed, where a plain pointer would dangle. It
    // is checked after a frame, since the destruction need not be complete when DestroyCurrent()
    // returns.
    engine::Handle<engine::GameObject> c(rt().Find("C"));
    inv->DestroyCurrent();
    EXPECT_EQ(Equipped(), "A");
    EXPECT_EQ(inv->Count(), 2);
    t->Frames(1);
    EXPECT_FALSE(c);
}

TEST_F(InventoryFixture, ChangeItemActionCyclesAndShowsTheChangeButtonWithTwoOrMore) {
    // The button's visibility is read only after a frame has run following each Add.
    engine::GameObject* change = PlayerInput::ins()->changeItemButton->gameObject();
    inv->Add(Make("A", InventoryItemType::MILK), false);
    t->Frames(1);
    EXPECT_FALSE(change->activeSelf());
    inv->Add(Make("B", InventoryItemType::CASH), false);
    t->Frames(1);
    EXPECT_TRUE(change->activeSelf());
    // B is equipped at index 1, so the next index is 2, equal to the count, and wraps round to A.
    Press("ChangeItem");
    t->Frames(1);
    EXPECT_EQ(Equipped(), "A");
}

TEST_F(InventoryFixture, TheWeaponIsPosedSwungOnceAtATimeAndPutAwayByDeath) {
    // Built without Make() because the weapon component is itself the item handed to Add().
    engine::GameObject* pan = rt().CreateObject("Pan");
    pan->AddComponent<engine::BoxCollider>();
    auto* weapon = pan->AddComponent<Weapon>();
    inv->Add(weapon, false);
    t->Frames(1);
    EXPECT_EQ(pan->transform()->localPosition(), inv->weaponPosition->localPosition());
    engine::GameObject* attack = inv->AttackButton->gameObject();
    EXPECT_TRUE(attack->activeSelf());
    Press("Attack");
    t->Frames(1);
    EXPECT_TRUE(inv->weaponBeingUsed);
    // The first press started a swing. Clearing the log here means a "Using equipped weapon" line
    // could only come from the second press.
    log.Clear();
    Press("Attack");
    t->Frames(1);
    EXPECT_FALSE(log.Contains("Using equipped weapon")) << "no second swing while one runs";
    // Half a second is enough for the swing to end and release the flag that holds back another.
    t->Seconds(0.5);
    EXPECT_FALSE(inv->weaponBeingUsed);
    // Death has to do two things: hide the attack button, and make the action itself do nothing
    // even when it is pressed by another route.
    player->fsm.SetCurrentState(PlayerStates::PlayerFSMStateType::DEAD);
    t->Frames(1);
    EXPECT_FALSE(attack->activeSelf());
    Press("Attack");
    t->Frames(1);
    EXPECT_FALSE(inv->weaponBeingUsed);
}
