/*
 * Files components by type and writes their list positions back into the components, so that
 * leaving or disabling finds its slots without a search. Join enters a component in the full list,
 * in the ticking list if its class has frame hooks, and under each asked-for type it is; a type
 * asked for later picks up those already joined. Leave and OnDisabled only null slots and set
 * dirty flags. Compact then closes the gaps and rewrites the stored positions.
 */
#include "engine/core/InstanceRegistry.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Component.h"

namespace engine {

namespace {
// Stands in a filing for "not in the enabled list".
constexpr uint32_t kNone = UINT32_MAX;

// slotOf returns a reference to the position stored in the component. With entries A, null, C the
// result is A, C, and C's stored position goes from 2 to 1.
template <class Entries, class Slot>
void CloseUp(Entries& entries, Slot slotOf) {
    std::erase_if(entries, [](const auto& e) { return !e.component; });
    for (size_t i = 0; i < entries.size(); ++i) slotOf(entries[i].component) = static_cast<uint32_t>(i);
}
}  // namespace

InstanceRegistry::InstanceRegistry() = default;
InstanceRegistry::~InstanceRegistry() = default;

InstanceRegistry::TypeList& InstanceRegistry::AddList(size_t typeId, Cast cast) {
    if (listOfType_.size() <= typeId) listOfType_.resize(typeId + 1, -1);
    const auto index = static_cast<uint32_t>(lists_.size());
    listOfType_[typeId] = static_cast<int>(index);
    // Each list has its own allocation, so references and views into it stay valid when lists_
    // grows.
    lists_.push_back(std::make_unique<TypeList>());
    TypeList& list = *lists_.back();
    // Must be set before the loop below, because InfoOf calls it through lists_.
    list.cast = cast;
    // Those already here are filed now, in joining order.
    for (Component* c : all_) {
        if (!c) continue;
        ClassInfo& info = InfoOf(c);
        const auto found = std::find_if(info.lists.begin(), info.lists.end(), [&](auto& l) { return l.first == index; });
        if (found != info.lists.end()) File(c, index, reinterpret_cast<char*>(c) + found->second);
    }
    return list;
}

InstanceRegistry::ClassInfo& InstanceRegistry::InfoOf(Component* c) {
    // Keyed by the object's concrete class, for which the offset of a base is the same in every
    // object, so one cast serves them all.
    ClassInfo& info = classes_[std::type_index(typeid(*c))];
    // Resumes where the last call stopped: a class tested against two lists has tested at 2, and
    // when a third is added only index 2 is cast.
    for (; info.tested < lists_.size(); ++info.tested)
        if (void* as = lists_[info.tested]->cast(c))
            info.lists.emplace_back(static_cast<uint32_t>(info.tested), static_cast<char*>(as) - reinterpret_cast<char*>(c));
    return info;
}

void InstanceRegistry::File(Component* c, uint32_t list, void* as) {
    TypeList& l = *lists_[list];
    Component::Filing f{list, static_cast<uint32_t>(l.live.size()), kNone};
    l.live.push_back({c, as});
    // Covers a type first asked for when the component is already enabled; OnEnabled has run by
    // then and would not file it.
    if (c->enabledCalled_) {
        f.enabled = static_cast<uint32_t>(l.enabled.size());
        l.enabled.push_back({c, as});
    }
    c->filings_.push_back(f);
}

void InstanceRegistry::Join(Component* c) {
    c->slot_ = all_.size();
    all_.push_back(c);
    const detail::ComponentClass& of = c->Class();
    if (of.frameHooks) {
        c->tickSlot_ = ticking_.size();
        ticking_.push_back({c, &of});
    }
    for (auto [list, offset] : InfoOf(c).lists) File(c, list, reinterpret_cast<char*>(c) + offset);
}

void InstanceRegistry::Leave(Component* c) {
    if (c->slot_ == Component::kNoSlot) return;
    // Has to come before filings_ is cleared, as the filings tell which enabled slots to empty.
    OnDisabled(c);
    // Emptied rather than erased, so the positions stored in the other components stay right until
    // Compact.
    all_[c->slot_] = nullptr;
    c->slot_ = Component::kNoSlot;
    allDirty_ = true;
    if (c->tickSlot_ != Component::kNoSlot) {
        ticking_[c->tickSlot_].component = nullptr;
        c->tickSlot_ = Component::kNoSlot;
        tickingDirty_ = true;
    }
    for (const Component::Filing& f : c->filings_) {
        TypeList& l = *lists_[f.list];
        l.live[f.live].component = nullptr;
        l.dirty = true;
    }
    c->filings_.clear();
}

void InstanceRegistry::OnEnabled(Component* c) {
    for (Component::Filing& f : c->filings_) {
        if (f.enabled != kNone) continue;
        TypeList& l = *lists_[f.list];
        f.enabled = static_cast<uint32_t>(l.enabled.size());
        // Copies the live entry, which already holds the pointer adjusted to the listed type.
        l.enabled.push_back(l.live[f.live]);
    }
}

void InstanceRegistry::OnDisabled(Component* c) {
    for (Component::Filing& f : c->filings_) {
        if (f.enabled == kNone) continue;
        TypeList& l = *lists_[f.list];
        l.enabled[f.enabled].component = nullptr;
        f.enabled = kNone;
        l.dirty = true;
    }
}

void InstanceRegistry::Compact() {
    if (allDirty_) {
        allDirty_ = false;
        std::erase(all_, nullptr);
        for (size_t i = 0; i < all_.size(); ++i) all_[i]->slot_ = i;
    }
    if (tickingDirty_) {
        tickingDirty_ = false;
        // Also drops components still joined whose class no longer has frame hooks. Their
        // tickSlot_ is reset, or a later Leave would empty a slot that by then belongs to another
        // component.
        std::erase_if(ticking_, [](const Ticking& t) {
            if (t.component && t.of->frameHooks) return false;
            if (t.component) t.component->tickSlot_ = Component::kNoSlot;
            return true;
        });
        for (size_t i = 0; i < ticking_.size(); ++i) ticking_[i].component->tickSlot_ = i;
    }
    for (uint32_t index = 0; index < lists_.size(); ++index) {
        TypeList& l = *lists_[index];
        if (!l.dirty) continue;
        l.dirty = false;
        auto filing = [index](Component* c) -> Component::Filing& {
            // The filing is sure to be found: File adds it along with the entry, and Leave nulls
            // the entries before clearing the filings.
            return *std::find_if(c->filings_.begin(), c->filings_.end(), [index](auto& f) { return f.list == index; });
        };
        CloseUp(l.live, [&](Component* c) -> uint32_t& { return filing(c).live; });
        CloseUp(l.enabled, [&](Component* c) -> uint32_t& { return filing(c).enabled; });
    }
}

}  // namespace engine
