/*
 * Takes payment at a used register: if the equipped item carries the Dollar tag, PlaceMoney runs
 * and the item is destroyed; with anything else in hand, or nothing, the register is left alone.
 */
#include "game/player/PlayerRegisterHandler.h"

#include "engine/core/Log.h"
#include "game/player/Inventory.h"
#include "game/player/Player.h"
#include "game/world/Register.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(PlayerRegisterHandler);

namespace {
std::string Yellow(const std::string& text) { return "<color=#FFFF00>" + text + "</color>"; }
}  // namespace

void PlayerRegisterHandler::OnInteractionOccurred(IInteractable* interactable) {
    auto* reg = interactable->gameObject()->GetComponent<Register>();
    if (!reg || !player || !player->inventory) return;
    engine::Log::Info("Player attempted to put money on counter.");
    IInventoryItem* equipped = player->inventory->GetEquippedItem();
    // The null test comes further down, so the log falls back to an empty name.
    engine::Log::Info(Yellow("equippedItem: " + (equipped ? equipped->gameObject()->name() : std::string())));
    if (!equipped || !equipped->gameObject()->CompareTag("Dollar")) return;
    engine::Log::Info(Yellow("放钱成功"));
    reg->PlaceMoney();
    player->inventory->DestroyCurrent();
}
