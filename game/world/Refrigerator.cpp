#include "game/world/Refrigerator.h"

#include "engine/scene/Registry.h"
#include "game/world/DetachedSound.h"

REGISTER_COMPONENT(Refrigerator);

void Refrigerator::Fields(engine::FieldVisitor& v) {
    v.Field("animator", animator, engine::Required);
    v.Field("openSound", openSound);
    v.Field("closeSound", closeSound);
}

void Refrigerator::Validate(std::vector<std::string>& errors) const {
    if (!GetComponent<engine::MeshCollider>()) errors.push_back("a Refrigerator needs a MeshCollider on its object");
    engine::CheckPlayedStates(animator.get(), {openAnim, closeAnim}, errors);
}

void Refrigerator::Awake() { meshCollider = GetComponent<engine::MeshCollider>(); }

// Switching the object off stops the door sequence; the refrigerator must not come back unusable.
void Refrigerator::OnDisable() {
    if (meshCollider) meshCollider->setEnabled(true);
}

void Refrigerator::Update() { prompt = isClosed ? "打开冰箱" : "关闭冰箱"; }

void Refrigerator::Open() {
    if (!isClosed) return;
    StartSequence(PlayAnimation(openAnim));
    PlayDetached(openSound.get());
    isClosed = false;
}

void Refrigerator::Close() {
    if (isClosed) return;
    StartSequence(PlayAnimation(closeAnim));
    PlayDetached(closeSound.get());
    isClosed = true;
}

bool Refrigerator::Interaction(engine::GameObject*) {
    if (isClosed) Open();
    else Close();
    return true;
}

// Runs on this component, so it ends with it.
engine::Sequence Refrigerator::PlayAnimation(std::string animationName) {
    // Out of the ray's reach while the door moves: no prompt, no second use.
    if (meshCollider) meshCollider->setEnabled(false);
    float length = 0;
    if (animator) {
        animator->Play(animationName);
        length = animator->currentStateLength(0);
    }
    co_await engine::Wait(length);
    if (meshCollider) meshCollider->setEnabled(true);
}
