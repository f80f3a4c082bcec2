/*
 * Requests the ad kit's black advert each time it is enabled.
 */
#include "game/hooks/ShowBlackAd.h"

#include "engine/core/Runtime.h"
#include "engine/platform/AdKit.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(ShowBlackAd);

void ShowBlackAd::OnEnable() { engine::Rt().adKit().ShowBlackAd(); }
