#include "engine/physics/TriggerDispatch.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {
// An object on its way out (itself or an ancestor destroyed) hears nothing more.
bool Departing(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject()->markedForDestroy()) return true;
    return false;
}
}  // namespace

void TriggerDispatch::Send(GameObject* go, Phase phase, Collider* other) {
    if (!go || !go->alive() || Departing(go)) return;
    // Hooks may add, remove or switch components; walk a snapshot of handles.
    std::vector<Handle<Component>> targets;
    for (auto& c : go->components()) targets.emplace_back(c.get());
    Handle<Collider> otherHandle(other);
    for (auto& h : targets) {
        Component* c = h.get();
        if (!c || c->destroyMarked_ || !c->enabled_ || !go->activeInHierarchy() || !otherHandle) continue;
        switch (phase) {
            case Phase::Enter: c->OnTriggerEnter(other); break;
            case Phase::Stay: c->OnTriggerStay(other); break;
            case Phase::Exit: c->OnTriggerExit(other); break;
        }
    }
}

}  // namespace engine
