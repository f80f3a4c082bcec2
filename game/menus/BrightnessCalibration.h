#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

// The brightness row's picture: a black plate with a mark as dark as the darkest shapes the
// story hides in the shadows, shown through the chosen brightness as the 3D picture is. The
// player turns the brightness until the mark is barely visible.
namespace menu {

// Adds the plate and its hint beside `row`; returns the mark, for ShowBrightness.
engine::Image* AddBrightnessCalibration(engine::GameObject* row);
void ShowBrightness(engine::Image* mark, float gamma);

}  // namespace menu
