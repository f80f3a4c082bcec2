#include "game/dialogue/DialogueAsset.h"

#include "engine/scene/DataAsset.h"

REGISTER_DATA_ASSET(DialogueAsset);
