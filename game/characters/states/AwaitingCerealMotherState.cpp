/*
 * Opens the mother to interaction while the state lasts and turns the kind of bowl handed over
 * into the meal that follows. Enter and Exit mirror each other, so the subscription and the switch
 * that lets her accept items begin and end together.
 */
#include "game/characters/states/AwaitingCerealMotherState.h"

#include "game/world/Item.h"

void AwaitingCerealMotherState::Enter() {
    MotherState::Enter();
    MotherInteractableHandler* handler = _mother.interactableHandler.get();
    if (!handler) return;
    handler->ToggleInteractionPrompt(true);
    handler->OnInteractionOccurred.Subscribe(this, &AwaitingCerealMotherState::OnInteractionOccurred);
    handler->SetCurrentPrompt(InteractPrompt(kPrompt, true));
}

void AwaitingCerealMotherState::Exit() {
    MotherState::Exit();
    MotherInteractableHandler* handler = _mother.interactableHandler.get();
    if (!handler) return;
    handler->OnInteractionOccurred.Unsubscribe(this, &AwaitingCerealMotherState::OnInteractionOccurred);
    handler->ToggleInteractionPrompt(false);
}

void AwaitingCerealMotherState::OnInteractionOccurred(IInventoryItem* item) {
    engine::GameObject* go = item ? item->gameObject() : nullptr;
    Item* bowl = go ? go->GetComponent<Item>() : nullptr;
    if (!bowl) return;
    MotherFSMStateType next;
    switch (bowl->inventoryItemType) {
        case InventoryItemType::BOWL_NATURAL: next = MotherFSMStateType::EATING_CEREAL; break;
        case InventoryItemType::BOWL_BONKEROO: next = MotherFSMStateType::EATING_BONKEROO; break;
        // Any other item leaves her waiting, so the player can still bring the right bowl.
        default: return;
    }
    // The bowl is in her hand before the meal begins, because the meal ends by destroying whatever
    // she holds.
    if (_mother.objectHolder) _mother.objectHolder->HoldObject(go);
    m_fsm.SetCurrentState(next);
}
