#include "game/menus/BrightnessCalibration.h"

#include <cmath>

#include "game/menus/MenuWidgets.h"

namespace menu {

namespace {
constexpr float kMarkLevel = 0.035f;  // about 9 of 255 at the neutral brightness
}

engine::Image* AddBrightnessCalibration(engine::GameObject* row) {
    engine::GameObject* plate = Child(row, "BrightnessPlate", Place{{1, 0.04f}, {1, 0.96f}, {-60, 0}, {200, 0}});
    plate->AddComponent<engine::Image>()->color = {0, 0, 0, 1};
    engine::GameObject* mark = Child(plate, "BrightnessMark", Place{{0, 0.2f}, {0, 0.8f}, {8, 0}, {32, 0}});
    engine::Label* hint = AddLabel(plate, "BrightnessHint", Place{{0, 0}, {1, 1}, {40, 0}, {-4, 0}}, "标记刚好可见", 15,
                                   engine::Label::Align::Left);
    hint->color = {0.5f, 0.5f, 0.5f, 1};
    return mark->AddComponent<engine::Image>();
}

void ShowBrightness(engine::Image* mark, float gamma) {
    if (!mark) return;
    // The post pass shows a level v as v^(1/gamma); the plate is UI and is not graded, so it
    // shows its mark the same way itself.
    float v = std::pow(kMarkLevel, 1.0f / gamma);
    mark->color = {v, v, v, 1};
}

}  // namespace menu
