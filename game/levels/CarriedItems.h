#pragma once
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Interaction.h"
#include "game/player/Inventory.h"
#include "game/player/Player.h"

// Items do not come along through scene loads, so a level hands the player what the story says
// is carried: a copy of the item's template, put away quietly. `ItemType` is the component the
// copy must carry to count as the item; a copy without it stays where the template put it.
template <class ItemType>
void HandOverCarriedItem(Player* player, const engine::AssetRef<engine::TemplateAsset>& prefab,
                         const std::string& level) {
    if (!prefab) return;
    engine::GameObject* copy = engine::Rt().scenes().InstantiateTemplate(*prefab);
    auto* item = copy ? dynamic_cast<IInventoryItem*>(copy->GetComponent<ItemType>()) : nullptr;
    if (!item) {
        engine::Log::Error(level + ": the template " + prefab.name + " is not a carried item");
        return;
    }
    if (player && player->inventory) player->inventory->Add(item, false);
    else engine::Log::Error(level + ": no player inventory to hand " + prefab.name + " to");
}
