/*
 * Shrinks a rectangle on wide canvases; y grows downward, so reducing max.y lifts the bottom edge.
 */
#include "engine/ui/SafeArea.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(SafeArea);

void SafeArea::Fields(FieldVisitor& v) {
    v.Field("side", side);
    v.Field("bottom", bottom);
}

ScreenRect SafeArea::Inset(ScreenRect rect, glm::vec2 canvasSize) const {
    // The height is tested first, which keeps zero out of the division.
    if (canvasSize.y <= 0 || canvasSize.x / canvasSize.y < kPhoneAspect) return rect;
    rect.min.x += side;
    rect.max.x -= side;
    rect.max.y -= bottom;
    return rect;
}

}  // namespace engine
