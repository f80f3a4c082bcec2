/*
 * Requests the ad kit's box advert each time it is enabled.
 */
#include "game/hooks/ShowBox.h"

#include "engine/core/Runtime.h"
#include "engine/platform/AdKit.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(ShowBox);

void ShowBox::OnEnable() { engine::Rt().adKit().ShowBoxAd(); }
