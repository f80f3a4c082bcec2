#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/backends/gl/GlShader.h"
#include "engine/render/ModelAsset.h"

namespace engine::gl {

class SceneDrawer;

// Every enabled SkinnedMeshRenderer in view, one draw call per texture of its model, lit and
// fogged as the rest of the scene. Joint matrices go in a uniform array; each model's triangles
// and pictures are uploaded once, a picture as a one-layer array so the scene's program samples it.
class SkinnedDrawer {
public:
    bool Init(std::string& error);
    ~SkinnedDrawer();
    // Within the scene pass, after its shapes; returns the number of draw calls.
    int Draw(const SceneDrawer& scene);

private:
    struct Gpu {
        std::weak_ptr<const ModelAsset> model;
        GLuint vao = 0, vertices = 0;
        std::vector<GLuint> images;  // per image of the model; 0 for one we cannot draw
    };
    const Gpu& Upload(const std::shared_ptr<const ModelAsset>& model);
    void Free(Gpu& gpu);

    GlShader shader_;
    GLint joints_ = -1;
    std::map<const ModelAsset*, Gpu> models_;
};

}  // namespace engine::gl
