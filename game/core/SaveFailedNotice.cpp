/*
 * Puts up a label after a failed save, once only. It listens to the save manager's failure event
 * while enabled; the first event sets a flag that turns later ones away, and a sequence hides the
 * label again.
 */
#include "game/core/SaveFailedNotice.h"

#include "engine/core/Sequence.h"
#include "engine/scene/Registry.h"
#include "game/core/SaveManager.h"

REGISTER_COMPONENT(SaveFailedNotice);

namespace {
engine::Sequence HideAfter(engine::Handle<engine::Label> label, float seconds) {
    co_await engine::Wait(seconds);
    // The label may have been destroyed during the wait.
    if (label) label->setEnabled(false);
}
}  // namespace

void SaveFailedNotice::Fields(engine::FieldVisitor& v) {
    v.Field("label", label, engine::Required);
    v.Field("showSeconds", showSeconds);
}

void SaveFailedNotice::OnEnable() {
    subscription_ = SaveManager::OnSaveFailedEvent.Subscribe(this, [this] { Show(); });
}

void SaveFailedNotice::OnDisable() {
    if (subscription_) SaveManager::OnSaveFailedEvent.Unsubscribe(subscription_);
    subscription_ = 0;
}

void SaveFailedNotice::Show() {
    if (shown_ || !label) return;
    shown_ = true;
    label->setEnabled(true);
    StartSequence(HideAfter(label, showSeconds));
}
