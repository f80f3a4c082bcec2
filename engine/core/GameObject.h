/*
 * Holds a scene object's own state and owns its components, which both forms of AddComponent pass
 * to Attach to be stored and given their owner. Lookups by type are linear walks of that list with
 * ComponentCast, and the wider searches climb or descend through the transforms. The Component
 * templates at the end forward to the same lookups on the owner.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;

// A scene object: name, tag, layer, active flag, a transform and components.
class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    // The shared counter rises even when l is the layer already set: an unchanged epoch means no
    // setLayer call since, a changed one only that some object had its layer set.
    void setLayer(int l) {
        layer_ = l;
        ++layerEpoch_;
    }
    // Goes up with every layer change anywhere: physics sorts its colliders by layer again.
    static uint64_t LayerEpoch() { return layerEpoch_; }

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    int sceneId() const { return sceneId_; }
    bool markedForDestroy() const { return destroyMarked_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        // The object takes ownership and the caller gets a borrowed pointer, which has to be read
        // before the move empties c.
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

    template <class T>
    T* GetComponent() const {
        // The first match in attach order wins. The active flag plays no part here, unlike in the
        // parent and child searches.
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        // The search starts at this object. An inactive one is skipped, but the climb goes on: if
        // a child is switched off under an active parent, the child's own T is passed over and the
        // parent's is returned.
        for (const Transform* t = &transform_; t; t = t->parent()) {
            const GameObject* g = t->gameObject();
            if (!includeInactive && !g->activeInHierarchy()) continue;
            if (T* c = g->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // Depth first: this object, then each child's whole subtree before the next sibling. An
        // inactive object ends the search of its branch, since everything below it is inactive
        // too.
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* c = GetComponent<T>()) return c;
        for (Transform* child : transform_.children())
            if (T* c = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Runtime;
    friend class Transform;
    friend class Component;
    Component* Attach(std::unique_ptr<Component> c);
    void OnParentChanged();
    // Visits in the same order as GetComponentInChildren, adding to one shared vector, so that the
    // first element is what the single search would return.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline uint64_t layerEpoch_ = 0;
    bool activeSelf_ = true;
    bool destroyMarked_ = false;
    int sceneId_ = -2;  // staging until the runtime adopts it
    Transform transform_;
    // Declared after transform_, so the components are destroyed first and the transform still
    // exists while their destructors run.
    std::vector<std::unique_ptr<Component>> components_;
};

// Relies on owner_, which Attach sets once the component has been constructed, so a component's
// constructor cannot look up its siblings this way.
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
