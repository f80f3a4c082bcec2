#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/backends/gl/GlShader.h"
#include "engine/backends/gl/ShadowMaps.h"
#include "engine/render/ModelAsset.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace engine::gl {

class SceneDrawer;

// Every enabled SkinnedMeshRenderer, lit and fogged as the rest of the scene, one draw call per
// picture of its model. The models are posed on the processor once a frame, into one buffer that
// the scene pass and every shadow map then read: software GL would skin each vertex again in
// every pass, four joints at a time. A model that moves all of a piece (a bowl, the purse) is not
// posed at all: its one joint joins its object's matrix. Each model's triangles and pictures are
// uploaded once, a picture as a one-layer array so the scene's program samples it.
class SkinnedDrawer {
public:
    bool Init(std::string& error);
    ~SkinnedDrawer();
    // Before the shadow maps: poses what can be seen or is near a light that casts shadows, and
    // lists those near such a light in `casters` (valid for this frame).
    void Pose(const SceneDrawer& scene, std::vector<ShadowMaps::PosedCaster>& casters);
    // Within the scene pass, after its shapes; returns the number of draw calls.
    int Draw(const SceneDrawer& scene);

private:
    struct Run {
        int image = -1;  // of the model's, or none
        GLint first = 0;
        GLsizei count = 0;
    };
    struct Gpu {
        std::weak_ptr<const ModelAsset> model;
        GLuint vao = 0, vertices = 0;
        std::vector<ModelVertex> ordered;  // the model's triangles, those of one picture together
        std::vector<Run> runs;
        int rigidJoint = -1;               // the joint that carries every vertex, if one does
        std::vector<GLuint> images;        // per image of the model; 0 for one we cannot draw
    };
    struct Posed {
        SkinnedMeshRenderer* renderer;
        const Gpu* gpu;
        glm::mat4 model;   // the object's matrix, with the joint of a model moving all of a piece
        glm::vec3 centre;
        float radius;
        GLintptr offset;   // of its posed vertices in the frame's buffer; -1: the model's own
        bool seen;
    };
    struct PosedVertex {
        glm::vec3 position, normal;
    };
    const Gpu& Upload(const std::shared_ptr<const ModelAsset>& model);
    void Free(Gpu& gpu);
    void Skin(const Gpu& gpu, const std::vector<glm::mat4>& joints);
    void Point(const Posed& p) const;

    GlShader shader_;
    std::map<const ModelAsset*, Gpu> models_;
    std::vector<Posed> posed_;
    std::vector<PosedVertex> posedVertices_;
    GLuint posedBuffer_ = 0;
};

}  // namespace engine::gl
