/*
 * Requests the ad kit's white advert each time it is enabled.
 */
#include "game/hooks/ShowAD.h"

#include "engine/core/Runtime.h"
#include "engine/platform/AdKit.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(ShowAD);

void ShowAD::OnEnable() { engine::Rt().adKit().ShowWhiteAd(); }
