/*
 * Changes to the active flag and the component list are stored in the object first and passed on
 * to the current runtime only if it counts the object as live. A new parent hands its scene id to
 * the whole subtree.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}
GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (value == activeSelf_) return;
    Runtime* rt = Runtime::CurrentOrNull();
    // Read before the flag changes. Under an inactive parent both readings are false, so the new
    // flag is stored but neither Activate nor Deactivate is called.
    bool wasActive = activeInHierarchy();
    activeSelf_ = value;
    bool isActive = activeInHierarchy();
    if (!rt || !rt->IsLive(this)) return;
    if (wasActive && !isActive) rt->Deactivate(this);
    else if (!wasActive && isActive) rt->Activate(this);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    if (Runtime* rt = Runtime::CurrentOrNull(); rt && rt->IsLive(this)) rt->AdoptComponent(raw);
    return raw;
}

void GameObject::OnParentChanged() {
    // Without a parent the ids stay as they are, so a detached object keeps the scene id it had.
    if (Transform* p = transform_.parent()) {
        int scene = p->gameObject()->sceneId_;
        // A child lives and dies with its parent's scene.
        std::vector<Transform*> stack{&transform_};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()->sceneId_ = scene;
            for (Transform* c : t->children()) stack.push_back(c);
        }
    }
}

}  // namespace engine
