#include "engine/render/Light.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(Light);

void Light::Fields(FieldVisitor& v) {
    v.Field("lightType", type);  // "type" names the component in scene files
    v.Field("color", color);
    v.Field("intensity", intensity);
    v.Field("range", range);
    v.Field("spotAngle", spotAngle);
    v.Field("shadows", shadows);
}

}  // namespace engine
