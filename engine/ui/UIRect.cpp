/*
 * Resolves an element's rectangle by recursing up to the root, starting there from the whole
 * canvas and applying each ancestor's placement on the way back.
 */
#include "engine/ui/UIRect.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/SafeArea.h"

namespace engine {

REGISTER_COMPONENT(UIRect);

void UIRect::Fields(FieldVisitor& v) {
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("offsetMin", offsetMin);
    v.Field("offsetMax", offsetMax);
}

ScreenRect ComputeRect(const GameObject* go, glm::vec2 canvasSize) {
    ScreenRect parent{{0, 0}, canvasSize};
    if (const Transform* p = go->transform()->parent()) parent = ComputeRect(p->gameObject(), canvasSize);
    const UIRect* r = go->GetComponent<UIRect>();
    // An object without a UIRect passes its parent's rectangle on unchanged.
    if (!r) return parent;
    glm::vec2 size = parent.size();
    // In a parent spanning x 0 to 1280, anchors of 0.5 with offsets -100 and 100 give 540 to 740.
    ScreenRect rect{parent.min + r->anchorMin * size + r->offsetMin, parent.min + r->anchorMax * size + r->offsetMax};
    const SafeArea* safe = go->GetComponent<SafeArea>();
    return safe && safe->enabled() ? safe->Inset(rect, canvasSize) : rect;
}

}  // namespace engine
