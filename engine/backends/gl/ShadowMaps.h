#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/backends/gl/GlShader.h"

namespace engine::gl {

// Depth pictures from the few lights that cast shadows (the room's main light, the street
// lamps nearest the player), side by side in one depth texture. Each is a perspective view
// down the light's cone (straight down for a point light), so a ceiling bulb or a lamp post
// shadows what stands under it; what lies outside the view is lit.
class ShadowMaps {
public:
    static constexpr int kCount = 2;
    static constexpr int kSize = 256;

    struct Caster {
        glm::mat4 model;
        float radius;  // of its bounding sphere, world units
    };
    struct View {
        glm::vec3 position, direction;
        float range, coneDegrees;
    };

    bool Init(std::string& error);
    ~ShadowMaps();

    // Draws map `index` of the light `view` from the casters (their shapes' triangles in
    // `vertices`/`vertexCounts`, one entry a shape). Returns draw calls. A map whose light and
    // casters in reach are just as they were when it was last drawn is kept as it is.
    int Draw(int index, const View& view, const std::vector<std::vector<Caster>>& casters,
             const std::vector<GLuint>& vertexArrays, const std::vector<GLsizei>& vertexCounts);

    // World to the map's texture coordinates (xy within its tile, z the depth), for the scene shader.
    const glm::mat4& lookup(int index) const { return lookup_[index]; }
    GLuint texture() const { return depth_; }
    GLuint instanceBuffer() const { return instances_; }

private:
    GlShader shader_;
    GLint viewProj_ = -1;
    GLuint fbo_ = 0, depth_ = 0, instances_ = 0;
    glm::mat4 lookup_[kCount]{};
    uint64_t drawn_[kCount]{};  // what each map was drawn from, as a hash
    std::vector<std::vector<glm::mat4>> models_;
};

}  // namespace engine::gl
