/*
 * Passes a button's click on to the ad kit as a request.
 */
#include "game/hooks/NGUIBtnBlackAD.h"

#include "engine/core/Runtime.h"
#include "engine/platform/AdKit.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(NGUIBtnBlackAD);

void NGUIBtnBlackAD::OnClick() { engine::Rt().adKit().ShowBlackAd(); }
