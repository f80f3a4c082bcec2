#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/ClipPose.h"
#include "engine/core/Component.h"
#include "engine/render/ModelAsset.h"
#include "engine/scene/Fields.h"

namespace engine {

// Draws its object as a skinned glTF model (`model` names models/<name>.gltf), posed by the clips
// an Animator on the same object plays. `color` tints the model's own colours.
class SkinnedMeshRenderer : public Component, public IClipPose {
public:
    AssetRef<ModelAsset> model;
    glm::vec4 color{1, 1, 1, 1};
    glm::vec4 emissive{0, 0, 0, 1};

    void Fields(FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

    // A clip the model does not have leaves that layer out of the pose.
    void PoseClip(int layer, const std::string& clip, float time, const ClipFade* from) override;

    // Per joint: from the rest pose to the current one, in the object's frame (what the skin needs).
    const std::vector<glm::mat4>& SkinMatrices();
    // Where a joint is now, in the object's frame; identity for a joint the model lacks.
    glm::mat4 JointMatrix(const std::string& joint);

private:
    struct Layer {
        const ModelClip* clip = nullptr;
        float time = 0;
        bool fading = false;
        const ModelClip* from = nullptr;
        float fromTime = 0, progress = 1;
    };
    void Pose();
    void ApplyClip(const ModelClip* clip, float time, std::vector<glm::vec3>& t, std::vector<glm::quat>& r,
                   std::vector<glm::vec3>& s) const;
    std::vector<Layer> layers_;
    std::vector<glm::mat4> joints_, skin_;
    std::vector<glm::vec3> translations_, scales_;
    std::vector<glm::quat> rotations_;
    std::vector<glm::vec3> fromTranslations_, fromScales_;
    std::vector<glm::quat> fromRotations_;
    const ModelAsset* posed_ = nullptr;
    bool dirty_ = true;
};

}  // namespace engine
