#include "game/hooks/BtnAddToDesk.h"

#include "engine/core/Runtime.h"
#include "engine/platform/AdKit.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(BtnAddToDesk);

namespace {
void CreateShortcut() { engine::Rt().adKit().CreateShortcut(); }
}  // namespace

void BtnAddToDesk::Awake() {
    button_ = GetComponent<engine::Button>();
    if (button_) button_->onClick.Subscribe(CreateShortcut);
}

void BtnAddToDesk::OnDestroy() {
    // Clears every handler of that button, its own and any others.
    if (button_) button_->onClick.Clear();
}

void BtnAddToDesk::OnClick() { CreateShortcut(); }
