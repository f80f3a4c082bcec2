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
//
// Most of what a light sees stands still, so each map is kept in two layers: what stood still
// is drawn once into a layer of its own and copied under what moves (a rocking chair, a carried
// bowl, the people) each time that moves. A map whose light and casters are just as they were
// when it was last drawn is kept as it is. People come posed (see SkinnedDrawer).
class ShadowMaps {
public:
    static constexpr int kCount = 2;
    static constexpr int kSize = 256;

    struct Caster {
        glm::mat4 model;
        float radius;  // of its bounding sphere, world units
        bool moving;   // moved lately: drawn over the still layer, not into it
    };
    // A posed model: its triangles in a vertex array with the position at location 0, read from
    // `buffer` at `offset` when it has one; `pose` says what the pose is (for telling whether it changed).
    struct PosedCaster {
        GLuint vertexArray, buffer;
        GLintptr offset;
        GLsizei stride, vertexCount;
        glm::mat4 model;
        const glm::mat4* pose;
        int poseCount;
        glm::vec3 centre;
        float radius;
    };
    struct View {
        glm::vec3 position, direction;
        float range, coneDegrees;
    };

    bool Init(std::string& error);
    ~ShadowMaps();
    // The shapes' triangles, one vertex array (position at location 0, the instance's model
    // matrix at 5..8 from instanceBuffer()) and vertex count a shape.
    void SetShapes(std::vector<GLuint> vertexArrays, std::vector<GLsizei> vertexCounts);

    // Draws map `index` of the light `view` from the casters in its reach (`casters` one list a
    // shape). Returns draw calls.
    int Draw(int index, const View& view, const std::vector<std::vector<Caster>>& casters,
             const std::vector<PosedCaster>& posed);

    // World to the map's texture coordinates (xy within its tile, z the depth), for the scene shader.
    const glm::mat4& lookup(int index) const { return lookup_[index]; }
    GLuint texture() const { return depth_[kLive]; }
    GLuint instanceBuffer() const { return instances_; }

private:
    enum Layer { kLive, kStill };
    void Begin(Layer layer, int index) const;
    int DrawShapes(const glm::mat4& viewProj, const std::vector<std::vector<glm::mat4>>& models);
    int DrawPosed(const glm::mat4& viewProj, const std::vector<const PosedCaster*>& posed);

    GlShader shader_;
    GLint viewProj_ = -1;
    GLuint fbo_[2]{}, depth_[2]{}, instances_ = 0;
    std::vector<GLuint> vertexArrays_;
    std::vector<GLsizei> vertexCounts_;
    glm::mat4 lookup_[kCount]{};
    uint64_t drawn_[kCount]{}, stillDrawn_[kCount]{};  // what each map and its still layer were drawn from, as hashes
    std::vector<std::vector<glm::mat4>> still_, moving_;
    std::vector<const PosedCaster*> posed_;
};

}  // namespace engine::gl
