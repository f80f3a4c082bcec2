/*
 * Declares the list of carried items and the index of the equipped one, which the methods keep in
 * step. Callers add, remove and switch items through the public methods; the private ones do the
 * work on the slot and the weapon, and Update calls on them each frame.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/TouchButton.h"
#include "game/core/Interaction.h"

class Player;

// What the player carries: at most one item of each type, one of them equipped in the hand.
class Inventory : public engine::Component {
public:
    engine::Handle<Player> player;
    // In the order of picking up, which is also the order EquipNext and EquipPrevious step
    // through.
    std::vector<engine::Handle<IInventoryItem>> inventoryItems;
    engine::Handle<engine::GameObject> equippedItemSlot;
    engine::Handle<engine::Transform> weaponPosition;
    engine::Handle<engine::AudioSource> grabSfx;
    // -1 while the hand is empty.
    int equippedItemIndex = -1;
    engine::Event<IInventoryItem*> OnItemAdded;
    bool weaponBeingUsed = false;
    // When false, hides the attack button and ignores the attack input, but leaves the weapon
    // equipped.
    bool allowWeaponUse = true;
    engine::Handle<engine::TouchButton> AttackButton;

    const std::vector<engine::Handle<IInventoryItem>>& InventoryItems() const { return inventoryItems; }
    int Count() const { return static_cast<int>(inventoryItems.size()); }
    void ItemSwitcher();
    bool Add(IInventoryItem* item, bool withSound);
    // Takes the item off the list without destroying it and equips the next; null for an index
    // outside the list.
    engine::GameObject* Remove(int itemIndex, bool shouldUnequip);
    void DestroyCurrent();
    void EquipItem(int itemIndex, bool shouldUnequip);
    void EquipNext(bool shouldUnequip);
    void EquipPrevious(bool shouldUnequip);
    bool HasItemInInventory(const std::string& tag) const;
    IInventoryItem* GetEquippedItem() const;
    int GetEquippedItemIndex() const { return equippedItemIndex; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;

private:
    bool HasItemInInventory(IInventoryItem* item) const;
    IInventoryItem* At(int index) const;
    engine::GameObject* DropCurrent();
    void UnequipCurrent();
    void DetachChildrenFromEquippedSlot();
    void UseEquippedItem();
};
