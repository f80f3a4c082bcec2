/*
 * Keeps the carried items as a list plus the index of the one in hand, and moves their objects to
 * match. Add, Remove and the two stepping methods all end in EquipItem, which sets the index and
 * hangs the item under equippedItemSlot; an item put away is switched off and left without a
 * parent. Dropping and destroying go through Remove, so the next item comes to hand by itself.
 * Update poses an equipped weapon and starts its swing, during which weaponBeingUsed holds back
 * both the posing and a second swing.
 */
#include "game/player/Inventory.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Registry.h"
#include "game/core/AudioController.h"
#include "game/player/Player.h"
#include "game/player/PlayerInput.h"
#include "game/world/Item.h"
#include "game/world/Weapon.h"

REGISTER_COMPONENT(Inventory);

using engine::Log;

void Inventory::Fields(engine::FieldVisitor& v) {
    v.Field("equippedItemSlot", equippedItemSlot);
    v.Field("weaponPosition", weaponPosition);
    v.Field("grabSfx", grabSfx);
    v.Field("AttackButton", AttackButton);
}

void Inventory::Start() { player = GetComponentInParent<Player>(true); }

// Any index outside the list gives null, so an equippedItemIndex of -1 reads as an empty hand. The
// negative check has to come before the cast, which would turn -1 into a huge index.
IInventoryItem* Inventory::At(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return inventoryItems[static_cast<size_t>(index)].get();
}

// Compares types, not objects: a second, different item of a type already carried counts as held.
// The item must not be null; Add checks that first.
bool Inventory::HasItemInInventory(IInventoryItem* item) const {
    for (auto& held : inventoryItems)
        if (held && held->GetInventoryItemType() == item->GetInventoryItemType()) return true;
    return false;
}

bool Inventory::HasItemInInventory(const std::string& tag) const {
    for (auto& held : inventoryItems)
        if (held && held->gameObject()->CompareTag(tag)) return true;
    return false;
}

IInventoryItem* Inventory::GetEquippedItem() const { return At(equippedItemIndex); }

// Returns false and leaves the item where it is when it is null or its type is already carried.
// Otherwise the new item goes straight into the hand, and OnItemAdded is raised only after that,
// so listeners already find it equipped.
bool Inventory::Add(IInventoryItem* item, bool withSound) {
    if (!item || HasItemInInventory(item)) return false;
    inventoryItems.emplace_back(item);
    int index = Count() - 1;
    engine::GameObject* go = item->gameObject();
    go->SetActive(false);
    go->transform()->SetParent(transform(), true);
    go->transform()->setLocalPosition({0, 0, 0});
    Log::Info("Added item to inventory: " + go->name());
    // The first item has nothing to replace, so the slot is cleared only from the second one on.
    EquipItem(index, Count() != 1);
    if (grabSfx && withSound && AudioController::instance) AudioController::instance->PlaySound(grabSfx.get());
    OnItemAdded.Raise(item);
    return true;
}

// Only indices past the end are refused here, which is also how the index returns to -1 once the
// last item is removed. A negative index passes, clears the slot if asked to, and ends at the null
// item below.
void Inventory::EquipItem(int itemIndex, bool shouldUnequip) {
    if (itemIndex >= Count()) {
        equippedItemIndex = -1;
        Log::Warning("No item to equip found at index: " + std::to_string(itemIndex));
        return;
    }
    if (shouldUnequip) UnequipCurrent();
    equippedItemIndex = itemIndex;
    IInventoryItem* item = At(itemIndex);
    if (!item) return;
    engine::GameObject* go = item->gameObject();
    go->SetActive(true);
    // The box stays off while the item is in the hand; DropCurrent switches it on again.
    if (auto* box = item->boxCollider()) box->setEnabled(false);
    if (equippedItemSlot) go->transform()->SetParent(equippedItemSlot->transform(), true);
    // The weapon is posed every frame instead; everything else sits exactly at the slot.
    if (item->GetInventoryItemType() != InventoryItemType::WEAPON) {
        go->transform()->setLocalPosition({0, 0, 0});
        go->transform()->setLocalRotation(glm::quat(1, 0, 0, 0));
    }
    Log::Info("Equipped item with index " + std::to_string(equippedItemIndex));
}

// Switches the objects off before detaching them, because afterwards the slot no longer leads to
// them.
void Inventory::UnequipCurrent() {
    if (!equippedItemSlot) return;
    for (engine::Transform* child : equippedItemSlot->transform()->children()) child->gameObject()->SetActive(false);
    DetachChildrenFromEquippedSlot();
}

void Inventory::DetachChildrenFromEquippedSlot() {
    if (!equippedItemSlot) return;
    // Loops over a copy, since giving a child a new parent changes the slot's own list of
    // children.
    auto children = equippedItemSlot->transform()->children();
    for (engine::Transform* child : children) child->SetParent(nullptr, true);
}

void Inventory::EquipNext(bool shouldUnequip) {
    Log::Info("EquipNext: equippedItemIndex = " + std::to_string(equippedItemIndex));
    int next = equippedItemIndex + 1;
    if (next >= Count()) {
        Log::Info("NextItemIndex: " + std::to_string(next) + " overflows past inventoryItems.Count: " +
                  std::to_string(Count()));
        // Wraps to the start: with three items, index 2 steps to 3 and becomes 0. From -1 the step
        // lands on 0 without wrapping.
        next = 0;
    }
    Log::Info("EquipNext: nextItemIndex = " + std::to_string(next));
    EquipItem(next, shouldUnequip);
}

void Inventory::EquipPrevious(bool shouldUnequip) {
    Log::Info("EquipPrevious: equippedItemIndex = " + std::to_string(equippedItemIndex));
    int next = equippedItemIndex - 1;
    if (next < 0) {
        Log::Info("NextItemIndex: " + std::to_string(next) + " overflows below 0");
        // Wraps to the end: with three items, index 0 steps to -1 and becomes 2. With nothing
        // carried the result is -1, for which EquipItem finds no item.
        next = Count() - 1;
    }
    Log::Info("EquipPrevious: nextItemIndex = " + std::to_string(next));
    EquipItem(next, shouldUnequip);
}

void Inventory::ItemSwitcher() {
    engine::InputActions* input = PlayerInput::ins() ? PlayerInput::ins()->Player() : nullptr;
    if (input && input->WasPressedThisFrame("ChangeItem")) EquipNext(true);
}

engine::GameObject* Inventory::Remove(int itemIndex, bool shouldUnequip) {
    if (itemIndex < 0 || itemIndex >= Count()) {
        Log::Warning("No item found at index: " + std::to_string(itemIndex));
        return nullptr;
    }
    IInventoryItem* item = At(itemIndex);
    engine::GameObject* go = item ? item->gameObject() : nullptr;
    Log::Info("Removing item from inventory: " + (go ? go->name() : std::string()));
    inventoryItems.erase(inventoryItems.begin() + itemIndex);
    // Continues from the old index: removing the equipped B of A, B, C equips A.
    EquipNext(shouldUnequip);
    return go;
}

engine::GameObject* Inventory::DropCurrent() {
    IInventoryItem* item = GetEquippedItem();
    if (!item) return nullptr;
    if (auto* box = item->boxCollider()) box->setEnabled(true);
    // The slot must be emptied before Remove, which hangs the next item there; detaching later
    // would pull that one out of the hand too. Remove gets false because the dropped object should
    // stay active.
    DetachChildrenFromEquippedSlot();
    engine::GameObject* go = Remove(equippedItemIndex, false);
    if (!go) return nullptr;
    glm::vec3 at = go->transform()->position();
    // Puts the item down at height 0 below the hand: (2, 1.4, 5) becomes (2, 0, 5).
    go->transform()->setPosition({at.x, 0, at.z});
    go->transform()->setRotation(glm::quat(1, 0, 0, 0));
    if (auto* dropped = go->GetComponent<Item>()) dropped->ToggleInteractionPrompt(true);
    return go;
}

void Inventory::DestroyCurrent() {
    // Dropping first takes the item out of the list and the hand, so neither still refers to it
    // when it is destroyed.
    if (engine::GameObject* go = DropCurrent()) engine::Rt().Destroy(go);
}

void Inventory::Update() {
    IInventoryItem* equipped = GetEquippedItem();
    bool weaponEquipped = equipped && equipped->GetInventoryItemType() == InventoryItemType::WEAPON;
    if (!weaponBeingUsed && weaponEquipped && weaponPosition) {
        engine::Transform* w = equipped->gameObject()->transform();
        w->setLocalPosition(weaponPosition->localPosition());
        w->setLocalRotation(weaponPosition->localRotation());
    }
    if (!AttackButton) return;  // scenes without the button never read "Attack"
    AttackButton->gameObject()->SetActive(weaponEquipped && allowWeaponUse);
    engine::InputActions* input = PlayerInput::ins() ? PlayerInput::ins()->Player() : nullptr;
    if (input && input->WasPressedThisFrame("Attack") && allowWeaponUse) UseEquippedItem();
}

namespace {
// Takes handles because the inventory or weapon may be gone by the time the sequence resumes; self
// is therefore tested again after the wait. Without a weapon the flag is cleared at once.
engine::Sequence Swing(engine::Handle<Inventory> self, engine::Handle<Weapon> weapon) {
    self->weaponBeingUsed = true;
    if (weapon) co_await weapon->UseWeapon();
    if (self) self->weaponBeingUsed = false;
}
}  // namespace

void Inventory::UseEquippedItem() {
    if (weaponBeingUsed) return;
    Log::Info("Using equipped weapon");
    IInventoryItem* equipped = GetEquippedItem();
    if (!equipped) return;
    if (auto* weapon = equipped->gameObject()->GetComponent<Weapon>()) StartSequence(Swing(this, weapon));
}
