#include "engine/ui/UIRect.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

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
    if (!r) return parent;
    glm::vec2 size = parent.size();
    return {parent.min + r->anchorMin * size + r->offsetMin, parent.min + r->anchorMax * size + r->offsetMax};
}

}  // namespace engine
