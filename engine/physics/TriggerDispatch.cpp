#include "engine/physics/TriggerDispatch.h"

#include <array>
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

// A component may have a hook until its first call proves otherwise, so a character's first
// calls offer every one of its components (the player has thirteen): their handles fit on the
// stack, and only a larger object takes from the heap.
constexpr size_t kInline = 24;
}  // namespace

void TriggerDispatch::Send(GameObject* go, Phase phase, Collider* other) {
    if (!go || !go->alive()) return;
    const unsigned char hook = phase == Phase::Enter  ? Component::kEnterHook
                               : phase == Phase::Stay ? Component::kStayHook
                                                      : Component::kExitHook;
    // Hooks may add, remove or switch components; walk a snapshot of handles of those that
    // may have this hook.
    std::array<Handle<Component>, kInline> inlined;
    std::vector<Handle<Component>> spilled;
    size_t count = 0;
    for (auto& c : go->components()) {
        if (!(c->triggerHooks_ & hook)) continue;
        if (count < kInline) inlined[count] = Handle<Component>(c.get());
        else spilled.emplace_back(c.get());
        ++count;
    }
    if (count == 0 || Departing(go)) return;
    Handle<Collider> otherHandle(other);
    for (size_t i = 0; i < count; ++i) {
        Component* c = (i < kInline ? inlined[i] : spilled[i - kInline]).get();
        if (!c || c->destroyMarked_ || !c->enabled_ || !go->activeInHierarchy() || !otherHandle) continue;
        switch (phase) {
            case Phase::Enter: c->OnTriggerEnter(other); break;
            case Phase::Stay: c->OnTriggerStay(other); break;
            case Phase::Exit: c->OnTriggerExit(other); break;
        }
    }
}

}  // namespace engine
