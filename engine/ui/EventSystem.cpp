/*
 * Turns pointer and menu input into calls on the IPointerHandler components of UI objects.
 * PrimaryDown and PrimaryUp find the object with HitTest, remember it in pressed_ between press
 * and release, and hand a release on the same object to Click, which walks up the parents. Hover
 * compares the new ancestor chain with chain_ to send enter and exit. Navigate sets selected_,
 * Submit clicks it, and Hover clears it when the pointer reaches another object. Objects are
 * remembered as handles, whose get() is checked for null before use.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/TouchLookArea.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {
void Notify(GameObject* go, bool enter) {
    if (!go) return;
    auto handlers = go->GetComponents<IPointerHandler>();
    for (IPointerHandler* h : handlers) {
        // A handler that is not a Component has no enabled state and is called regardless.
        auto* c = dynamic_cast<Component*>(h);
        if (c && !c->isActiveAndEnabled()) continue;
        if (enter) h->OnPointerEnter();
        else h->OnPointerExit();
    }
}
}  // namespace

void EventSystem::Hover(GameObject* target) {
    // The target comes first, then its ancestors up to the root. Between two siblings the shared
    // parents are in both chains and get neither exit nor enter.
    std::vector<Handle<GameObject>> chain;
    for (Transform* t = target ? target->transform() : nullptr; t; t = t->parent()) chain.emplace_back(t->gameObject());
    auto contains = [](const std::vector<Handle<GameObject>>& list, GameObject* g) {
        return std::any_of(list.begin(), list.end(), [g](auto& h) { return h.get() == g; });
    };
    // A copy, so a handler that calls Hover cannot change the list being walked. chain_ is
    // replaced only after both loops, so inside the callbacks IsHovered still answers for the old
    // target.
    auto old = chain_;
    for (auto& h : old)
        if (GameObject* g = h.get(); g && !contains(chain, g)) Notify(g, false);
    for (auto& h : chain)
        if (GameObject* g = h.get(); g && !contains(old, g)) Notify(g, true);
    chain_ = std::move(chain);
    // The pointer moving onto something else takes over from the pad's or keys' choice.
    if (target != hovered_.get()) selected_.reset();
    hovered_ = target;
}

bool EventSystem::IsHovered(const GameObject* go) const {
    return go && std::any_of(chain_.begin(), chain_.end(), [go](auto& h) { return h.get() == go; });
}

bool EventSystem::IsHighlighted(const GameObject* go) const {
    const GameObject* selected = selected_.get();
    // An inactive selection is passed over but kept, and the hovered chain shows as highlighted
    // meanwhile.
    if (selected && selected->activeInHierarchy()) return go == selected;
    return IsHovered(go);
}

namespace {
template <class F>
void ForHandlers(GameObject* go, F&& f) {
    if (!go || !go->activeInHierarchy()) return;
    for (IPointerHandler* h : go->GetComponents<IPointerHandler>()) {
        auto* c = dynamic_cast<Component*>(h);
        if (!c || c->isActiveAndEnabled()) f(*h);
    }
}
}  // namespace

void EventSystem::PointerDown(GameObject* target, glm::vec2 point, PointerId pointer) {
    // A pointer that is still down is released first, so its old object gets OnPointerUp before
    // anything new is pressed.
    PointerUp(pointer);
    if (!target) return;
    // A refused pointer gets no entry in pressed_, so its later drags and release reach nothing.
    bool owned = std::any_of(pressed_.begin(), pressed_.end(), [target](const auto& p) { return p.second.get() == target; });
    if (owned) return;  // another finger has it
    pressed_[pointer] = target;
    ForHandlers(target, [&](IPointerHandler& h) { h.OnPointerDown(point); });
}

void EventSystem::PointerDrag(glm::vec2 point, PointerId pointer) {
    ForHandlers(pressed(pointer), [&](IPointerHandler& h) { h.OnDrag(point); });
}

void EventSystem::PointerUp(PointerId pointer) {
    auto it = pressed_.find(pointer);
    if (it == pressed_.end()) return;
    GameObject* was = it->second.get();
    // Erased before the callbacks, so pressed() is already null for this pointer inside
    // OnPointerUp.
    pressed_.erase(it);
    ForHandlers(was, [](IPointerHandler& h) { h.OnPointerUp(); });
}

GameObject* EventSystem::pressed(PointerId pointer) const {
    auto it = pressed_.find(pointer);
    return it == pressed_.end() ? nullptr : it->second.get();
}

namespace {
// Looks at the ancestors too, because a click can be handled by any of them. With no enabled
// handler, or only ones that share their press, the result is false.
bool AnswersPointer(GameObject* target) {
    for (Transform* t = target ? target->transform() : nullptr; t; t = t->parent())
        for (IPointerHandler* h : t->gameObject()->GetComponents<IPointerHandler>()) {
            auto* c = dynamic_cast<Component*>(h);
            if ((!c || c->isActiveAndEnabled()) && !h->SharesPressWithGame()) return true;
        }
    return false;
}
}  // namespace

bool EventSystem::PrimaryDown(glm::vec2 point, PointerId pointer) {
    GameObject* hit = HitTest(point, canvasSize_);
    PointerDown(hit, point, pointer);
    // Judged by the object hit, not by who owns it: a second finger on a held button also returns
    // true.
    return AnswersPointer(hit);
}

void EventSystem::PrimaryUp(glm::vec2 point, PointerId pointer) {
    // Both lookups come before PointerUp, which erases the entry and runs handlers that might hide
    // or move the object.
    GameObject* was = pressed(pointer);
    GameObject* hit = HitTest(point, canvasSize_);
    PointerUp(pointer);
    // A click is a press and a release on the same thing, as with any button.
    if (hit && hit == was) Click(hit);
}

bool EventSystem::Click(GameObject* target) {
    for (Transform* t = target ? target->transform() : nullptr; t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (!g->activeInHierarchy()) return false;
        bool handled = false;
        for (IPointerHandler* h : g->GetComponents<IPointerHandler>()) {
            auto* c = dynamic_cast<Component*>(h);
            if (c && !c->isActiveAndEnabled()) continue;
            // The call stands left of || so that it is not skipped once one handler has said yes;
            // all enabled handlers on this object hear the click.
            handled = h->OnPointerClick() || handled;
        }
        if (handled) return true;
    }
    return false;
}

bool EventSystem::Navigate(glm::vec2 direction, glm::vec2 canvasSize) {
    struct Candidate {
        GameObject* go;
        glm::vec2 centre;
    };
    std::vector<Candidate> buttons;
    int top = -1000000;
    for (Button* b : Runtime::Current().instances().Live<Button>()) {
        if (!b->isActiveAndEnabled() || !b->interactable) continue;
        GameObject* go = b->gameObject();
        const Canvas* canvas = go->GetComponentInParent<Canvas>();
        int order = canvas ? canvas->sortOrder : 0;
        // Keeps only the highest sort order seen so far: with orders 0, 5, 0 the second button
        // clears the first and the third is skipped. No canvas counts as order 0.
        if (order > top) buttons.clear();
        if (order < top) continue;
        top = order;
        ScreenRect r = ComputeRect(go, canvasSize);
        buttons.push_back({go, (r.min + r.max) * 0.5f});
    }
    if (buttons.empty()) return false;
    // Ties go to the earlier object, whichever order the buttons were added in.
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const Candidate& a, const Candidate& b) { return a.go->GetInstanceID() < b.go->GetInstanceID(); });
    auto find = [&buttons](const GameObject* go) {
        return std::find_if(buttons.begin(), buttons.end(), [go](const Candidate& c) { return c.go == go; });
    };
    GameObject* from = selected_.get();
    auto at = find(from);
    // The selection is not in the list when it is empty, disabled or on a lower canvas. The
    // hovered button then serves as the start, even if the pointer is on one of its children.
    if (at == buttons.end()) {
        at = std::find_if(buttons.begin(), buttons.end(), [this](const Candidate& c) { return IsHovered(c.go); });
        from = at == buttons.end() ? nullptr : at->go;
    }
    GameObject* next = nullptr;
    if (at == buttons.end()) {
        // Nothing chosen yet (or it went away): start at the top left.
        next = std::min_element(buttons.begin(), buttons.end(), [](auto& a, auto& b) {
                   // y grows downward, so the smallest y is the top, and x decides only between
                   // equal heights. direction plays no part in this first choice.
                   return a.centre.y != b.centre.y ? a.centre.y < b.centre.y : a.centre.x < b.centre.x;
               })->go;
    } else {
        float best = 1e30f;
        for (const Candidate& c : buttons) {
            glm::vec2 d = c.centre - at->centre;
            float along = glm::dot(d, direction);
            // along is the distance in the pressed direction, given a direction of length 1.
            // Buttons level with the start or behind it drop out here.
            if (c.go == from || along <= 1) continue;
            // Straight ahead beats nearer but off to the side.
            float score = along + 3 * std::abs(glm::dot(d, glm::vec2(-direction.y, direction.x)));
            // For direction (1, 0), a button 200 ahead and level scores 200, while one 100 ahead
            // and 50 aside scores 100 + 3 * 50 = 250 and loses. A tie stays with the earlier
            // candidate.
            if (score < best) {
                best = score;
                next = c.go;
            }
        }
        // With nothing ahead the selection stays as it was; there is no wrapping round.
        if (!next) return false;
    }
    selected_ = next;
    return true;
}

bool EventSystem::Submit() {
    GameObject* go = selected_.get();
    if (!go || !go->activeInHierarchy()) return false;
    return Click(go);
}

GameObject* EventSystem::HitTest(glm::vec2 point, glm::vec2 canvasSize) const {
    // Later objects draw on top, and so are hit first; canvases by sort order.
    GameObject* best = nullptr;
    int bestOrder = -1000000;
    auto consider = [&](GameObject* go) {
        if (!go->activeInHierarchy() || !ComputeRect(go, canvasSize).Contains(point)) return;
        const Canvas* canvas = go->GetComponentInParent<Canvas>();
        int order = canvas ? canvas->sortOrder : 0;
        // An object with several of these components is considered more than once; its equal ID
        // passes and just sets it again.
        if (order < bestOrder || (best && order == bestOrder && go->GetInstanceID() < best->GetInstanceID())) return;
        best = go;
        bestOrder = order;
    };
    Runtime& rt = Runtime::Current();
    for (Button* b : rt.instances().Live<Button>()) consider(b->gameObject());
    for (TouchLookArea* area : rt.instances().Live<TouchLookArea>())
        if (area->isActiveAndEnabled()) consider(area->gameObject());
    // An image needs no handler to be hit, so it covers what lies beneath it. Nearly transparent
    // ones let the point through.
    for (Image* img : rt.instances().Live<Image>())
        if (img->raycastTarget && img->color.a > 0.01f && img->isActiveAndEnabled()) consider(img->gameObject());
    return best;
}

}  // namespace engine
