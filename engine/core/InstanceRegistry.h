#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/ComponentClass.h"

namespace engine {

class Component;

// The runtime's components by type, so that "every camera" or "every enabled renderer" is a
// list walk rather than a scan of the scene. A type gets its lists the first time it is asked
// for; from then on each component that joins is filed under every asked-for type it is.
// Leaving empties the slot at once (O(1)); lists close up at the end of the frame, keeping
// their order, so walks repeat exactly from run to run.
class InstanceRegistry {
    struct Entry {
        Component* component;  // null once it has left
        void* as;              // the same object seen as the listed type
    };

public:
    // Walks by index: a component that joins during the walk is seen, one that leaves is skipped.
    template <class T>
    class View {
    public:
        class Iterator {
        public:
            Iterator(const std::vector<Entry>* list, size_t at) : list_(list), at_(at) { Skip(); }
            T* operator*() const { return static_cast<T*>((*list_)[at_].as); }
            Component* component() const { return (*list_)[at_].component; }
            Iterator& operator++() {
                ++at_;
                Skip();
                return *this;
            }
            bool operator!=(const Iterator&) const { return at_ < list_->size(); }

        private:
            void Skip() {
                while (at_ < list_->size() && !(*list_)[at_].component) ++at_;
            }
            const std::vector<Entry>* list_;
            size_t at_;
        };
        explicit View(const std::vector<Entry>& list) : list_(&list) {}
        Iterator begin() const { return {list_, 0}; }
        Iterator end() const { return {list_, list_->size()}; }

    private:
        const std::vector<Entry>* list_;
    };

    InstanceRegistry();
    ~InstanceRegistry();
    InstanceRegistry(const InstanceRegistry&) = delete;
    InstanceRegistry& operator=(const InstanceRegistry&) = delete;

    // Every T from joining the runtime to its destruction, in joining order.
    template <class T>
    View<T> Live() {
        return View<T>(ListFor<T>().live);
    }
    // Every T between its OnEnable and its OnDisable, in the order they were enabled.
    template <class T>
    View<T> Enabled() {
        return View<T>(ListFor<T>().enabled);
    }

    // Every joined component, in joining order; null slots have left.
    const std::vector<Component*>& all() const { return all_; }
    // The joined components whose class may have an Update, FixedUpdate or LateUpdate, in joining
    // order (the update order); null slots have left.
    struct Ticking {
        Component* component;
        const detail::ComponentClass* of;
    };
    const std::vector<Ticking>& ticking() const { return ticking_; }

    // Kept by the runtime.
    void Join(Component* c);
    void Leave(Component* c);
    // A class turned out to have no frame hook at all: its objects leave the ticking list.
    void ClassStoppedTicking() { tickingDirty_ = true; }
    void OnEnabled(Component* c);
    void OnDisabled(Component* c);
    // Closes up the lists; never while one is being walked.
    void Compact();

private:
    using Cast = void* (*)(Component*);
    struct TypeList {
        Cast cast;
        std::vector<Entry> live, enabled;
        bool dirty = false;
    };
    // What one concrete class is, among the asked-for types (tested once per class).
    struct ClassInfo {
        size_t tested = 0;  // lists checked so far
        std::vector<std::pair<uint32_t, std::ptrdiff_t>> lists;  // list, offset of the listed type
    };

    template <class T>
    static void* CastTo(Component* c) {
        return dynamic_cast<T*>(c);
    }
    template <class T>
    TypeList& ListFor() {
        const size_t id = detail::CastTypeId<T>();
        if (id < listOfType_.size() && listOfType_[id] >= 0) return *lists_[static_cast<size_t>(listOfType_[id])];
        return AddList(id, &CastTo<T>);
    }
    TypeList& AddList(size_t typeId, Cast cast);
    void File(Component* c, uint32_t list, void* as);
    ClassInfo& InfoOf(Component* c);

    std::vector<Component*> all_;
    std::vector<Ticking> ticking_;
    std::vector<std::unique_ptr<TypeList>> lists_;
    std::vector<int> listOfType_;  // by type id: index into lists_, -1 when not asked for yet
    std::unordered_map<std::type_index, ClassInfo> classes_;
    bool allDirty_ = false, tickingDirty_ = false;
};

}  // namespace engine
