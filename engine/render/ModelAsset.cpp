/*
 * Reads a glTF text file into a flat `ModelAsset`: joints, unindexed triangles grouped by image,
 * pictures and animation clips. `LoadModelAsset` finds the file, and `LoadModel` parses it,
 * records each node's parent and runs the `Loader` stages. `Joints` has to go first, since
 * `Meshes` needs the joint count and `Clips` the map from nodes to joints. Positions, normals,
 * joint poses and keys are mirrored across x on the way in. A stage that fails returns false with
 * its reason in `error`.
 */
#include "engine/render/ModelAsset.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>
#include <tiny_gltf.h>

#include "engine/core/Runtime.h"
#include "engine/scene/Assets.h"

namespace engine {

// The first joint of that name wins; -1 means there is none.
int ModelAsset::JointIndex(const std::string& joint) const {
    for (size_t i = 0; i < joints.size(); ++i)
        if (joints[i].name == joint) return static_cast<int>(i);
    return -1;
}

// The pointer leads into `clips`, so it holds only while that list is left unchanged.
const ModelClip* ModelAsset::Clip(const std::string& clip) const {
    for (const ModelClip& c : clips)
        if (c.name == clip) return &c;
    return nullptr;
}

namespace {

// glTF's right-handed frame to ours: a mirror across x.
glm::vec3 Mirror(glm::vec3 v) { return {-v.x, v.y, v.z}; }
// A mirror across x keeps a turn about x and reverses turns about y and z. The braces take w
// first.
glm::quat Mirror(glm::quat q) { return {q.w, q.x, -q.y, -q.z}; }
// The scale is its own inverse, so mirroring a product equals multiplying the mirrored matrices.
// That lets `World` work wholly in glTF's frame and be mirrored once at the end.
glm::mat4 Mirror(const glm::mat4& m) {
    const glm::mat4 s = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1));
    return s * m * s;
}

// Reads accessor elements as floats, whatever their stored type.
class AccessorReader {
public:
    // Every early return leaves `count()` at 0, which is how callers see a missing attribute.
    // `Get` does not check its index, so compare it with `count()` first.
    AccessorReader(const tinygltf::Model& m, int index) {
        if (index < 0 || index >= static_cast<int>(m.accessors.size())) return;
        const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
        if (a.bufferView < 0) return;
        const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
        const tinygltf::Buffer& b = m.buffers[static_cast<size_t>(v.buffer)];
        type_ = a.componentType;
        normalized_ = a.normalized;
        components_ = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        size_t size = static_cast<size_t>(tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(type_)));
        // A byteStride of 0 means tightly packed elements, so the step is then the element's own
        // size.
        stride_ = v.byteStride ? v.byteStride : size * static_cast<size_t>(components_);
        size_t start = v.byteOffset + a.byteOffset;
        // The last element needs its own bytes but not a full stride: three float vec3 at a stride
        // of 32 need 2 * 32 + 12 = 76 bytes from `start`.
        if (a.count == 0 || start + stride_ * (a.count - 1) + size * static_cast<size_t>(components_) > b.data.size()) return;
        data_ = b.data.data() + start;
        count_ = a.count;
    }
    size_t count() const { return count_; }
    int components() const { return components_; }
    float Get(size_t i, int c) const {
        const uint8_t* p = data_ + i * stride_;
        switch (type_) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: return reinterpret_cast<const float*>(p)[c];
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return Scaled(p[c], 255.0f);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return Scaled(reinterpret_cast<const uint16_t*>(p)[c], 65535.0f);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return static_cast<float>(reinterpret_cast<const uint32_t*>(p)[c]);
            case TINYGLTF_COMPONENT_TYPE_BYTE: return Scaled(reinterpret_cast<const int8_t*>(p)[c], 127.0f);
            case TINYGLTF_COMPONENT_TYPE_SHORT: return Scaled(reinterpret_cast<const int16_t*>(p)[c], 32767.0f);
            default: return 0;
        }
    }
    // Components that are not stored keep the fallback's value: an RGB colour read with a fallback
    // of ones gets alpha 1.
    glm::vec4 Vec(size_t i, glm::vec4 fallback = glm::vec4(0)) const {
        for (int c = 0; c < std::min(components_, 4); ++c) fallback[c] = Get(i, c);
        return fallback;
    }

private:
    // Signed types reach one step further down than up: a byte of -128 gives -1.008, which is held
    // at -1.
    float Scaled(float v, float max) const { return normalized_ ? std::max(v / max, -1.0f) : v; }
    const uint8_t* data_ = nullptr;
    size_t count_ = 0, stride_ = 0;
    int type_ = 0, components_ = 0;
    bool normalized_ = false;
};

// A full matrix takes the place of the separate parts. Otherwise the product is translation *
// rotation * scale, so scale acts first. glTF stores a rotation as x, y, z, w while the
// quaternion's constructor wants w first, hence index 3 in front.
glm::mat4 NodeMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        glm::dmat4 m = glm::make_mat4(n.matrix.data());
        return glm::mat4(m);
    }
    glm::mat4 m(1);
    if (n.translation.size() == 3) m = glm::translate(m, glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                      static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3) m = glm::scale(m, glm::vec3(n.scale[0], n.scale[1], n.scale[2]));
    return m;
}

// The working state of one `LoadModel` call. It writes through references into the caller's model
// and error text, and `parentOf` must be filled before any stage runs, with -1 marking a root.
struct Loader {
    const tinygltf::Model& m;
    ModelAsset& out;
    std::string& error;
    std::vector<int> parentOf;      // node -> parent node
    std::map<int, int> jointOf;     // node -> joint
    // Triangles gathered by image index, -1 for none, so that each image ends up as one surface.
    std::map<int, std::vector<ModelVertex>> byImage;

    // Climbs from the node to its root, putting each parent's matrix on the left.
    glm::mat4 World(int node) const {
        glm::mat4 w(1);
        for (int n = node; n >= 0; n = parentOf[static_cast<size_t>(n)]) w = NodeMatrix(m.nodes[static_cast<size_t>(n)]) * w;
        return w;
    }

    bool Joints(int skinIndex) {
        // A model without a skin gets a single joint, which its vertices follow with full weight.
        // `jointOf` stays empty, so `Clips` then drops all channels.
        if (skinIndex < 0) {
            out.joints.push_back({"root"});
            return true;
        }
        const tinygltf::Skin& skin = m.skins[static_cast<size_t>(skinIndex)];
        if (skin.joints.empty() || skin.joints.size() > ModelAsset::kMaxJoints) {
            error = "a skin has " + std::to_string(skin.joints.size()) + " joints; we draw 1 to " +
                    std::to_string(ModelAsset::kMaxJoints);
            return false;
        }
        for (size_t j = 0; j < skin.joints.size(); ++j) jointOf[skin.joints[j]] = static_cast<int>(j);
        AccessorReader inverse(m, skin.inverseBindMatrices);
        // Parents come before children here, as the pose is built in one pass.
        std::vector<int> order;
        std::vector<bool> placed(skin.joints.size(), false);
        // Each pass places the joints whose nearest joint ancestor is already placed, looking past
        // nodes that are not joints. For a skin listing hand, arm, shoulder, the first pass places
        // the shoulder, the second the arm and the third the hand, so `order` is 2, 1, 0.
        while (order.size() < skin.joints.size()) {
            size_t before = order.size();
            for (size_t j = 0; j < skin.joints.size(); ++j) {
                if (placed[j]) continue;
                int p = parentOf[static_cast<size_t>(skin.joints[j])];
                while (p >= 0 && !jointOf.count(p)) p = parentOf[static_cast<size_t>(p)];
                if (p >= 0 && !placed[static_cast<size_t>(jointOf[p])]) continue;
                placed[j] = true;
                order.push_back(static_cast<int>(j));
            }
            // A pass that places nothing would repeat for ever, so it ends the load.
            if (order.size() == before) {
                error = "the skin's joints do not form a tree";
                return false;
            }
        }
        std::vector<int> newIndex(skin.joints.size());
        for (size_t i = 0; i < order.size(); ++i) newIndex[static_cast<size_t>(order[i])] = static_cast<int>(i);
        // From here `jointOf` gives places in the new order, which the parent links below and the
        // channels in `Clips` rely on.
        for (auto& entry : jointOf) entry.second = newIndex[static_cast<size_t>(entry.second)];
        for (int j : order) {
            int node = skin.joints[static_cast<size_t>(j)];
            const tinygltf::Node& n = m.nodes[static_cast<size_t>(node)];
            ModelJoint joint;
            joint.name = n.name.empty() ? "joint" + std::to_string(j) : n.name;
            glm::vec3 skew;
            glm::vec4 perspective;
            glm::quat r;
            // Splitting the matrix serves nodes stored either way; skew and perspective are thrown
            // away.
            glm::decompose(NodeMatrix(n), joint.scale, r, joint.translation, skew, perspective);
            joint.translation = Mirror(joint.translation);
            joint.rotation = Mirror(r);
            int p = parentOf[static_cast<size_t>(node)];
            while (p >= 0 && !jointOf.count(p)) p = parentOf[static_cast<size_t>(p)];
            joint.parent = p >= 0 ? jointOf[p] : -1;
            // A top joint may hang below nodes that are not joints. Their combined placement is
            // kept in `base`, since the joint's own pose does not include it.
            if (p < 0 && parentOf[static_cast<size_t>(node)] >= 0) joint.base = Mirror(World(parentOf[static_cast<size_t>(node)]));
            // The file lists these matrices in the skin's own order, hence `j` and not the new
            // index. Joints without one keep the default.
            if (static_cast<size_t>(j) < inverse.count()) {
                glm::mat4 ib;
                // The 16 values run column by column: c = 13 lands in column 3, row 1, the y of
                // the translation.
                for (int c = 0; c < 16; ++c) ib[c / 4][c % 4] = inverse.Get(static_cast<size_t>(j), c);
                joint.inverseBind = Mirror(ib);
            }
            out.joints.push_back(joint);
        }
        return true;
    }

    // Returns the material's colour factor, white when there is no such material, and sets `image`
    // to its texture's picture or -1. That number also indexes `out.images`.
    glm::vec4 BaseColour(int material, int& image) const {
        image = -1;
        if (material < 0 || material >= static_cast<int>(m.materials.size())) return glm::vec4(1);
        const auto& pbr = m.materials[static_cast<size_t>(material)].pbrMetallicRoughness;
        int tex = pbr.baseColorTexture.index;
        if (tex >= 0 && tex < static_cast<int>(m.textures.size())) image = m.textures[static_cast<size_t>(tex)].source;
        glm::vec4 c(1);
        for (size_t i = 0; i < 4 && i < pbr.baseColorFactor.size(); ++i) c[static_cast<int>(i)] = static_cast<float>(pbr.baseColorFactor[i]);
        return c;
    }

    // Appends one primitive's triangles to its image's list, with indices expanded to three full
    // vertices each. Points, lines, strips and fans are passed over without an error.
    bool Primitive(const tinygltf::Primitive& p, const glm::mat4& bake, bool skinned) {
        if (p.mode != TINYGLTF_MODE_TRIANGLES) return true;
        // A missing attribute gives -1, which makes an empty reader, and the vertex then takes the
        // default below.
        auto attr = [&](const char* name) { return p.attributes.count(name) ? p.attributes.at(name) : -1; };
        AccessorReader pos(m, attr("POSITION")), nor(m, attr("NORMAL")), uv(m, attr("TEXCOORD_0")),
            col(m, attr("COLOR_0")), jnt(m, attr("JOINTS_0")), wgt(m, attr("WEIGHTS_0"));
        if (pos.count() == 0) {
            error = "a primitive has no positions";
            return false;
        }
        int image;
        glm::vec4 base = BaseColour(p.material, image);
        std::vector<uint32_t> indices;
        if (p.indices >= 0) {
            AccessorReader idx(m, p.indices);
            for (size_t i = 0; i < idx.count(); ++i) indices.push_back(static_cast<uint32_t>(idx.Get(i, 0)));
        } else {
            for (uint32_t i = 0; i < pos.count(); ++i) indices.push_back(i);
        }
        std::vector<ModelVertex>& list = byImage[image];
        // The inverse transpose keeps normals square to their surface when a node scales its axes
        // unequally.
        glm::mat3 bakeNormal = glm::transpose(glm::inverse(glm::mat3(bake)));
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            ModelVertex tri[3];
            for (int k = 0; k < 3; ++k) {
                size_t i = indices[t + static_cast<size_t>(k)];
                if (i >= pos.count()) {
                    error = "a primitive's index is past its vertices";
                    return false;
                }
                ModelVertex& v = tri[k];
                v.position = Mirror(glm::vec3(bake * glm::vec4(glm::vec3(pos.Vec(i)), 1)));
                v.normal = i < nor.count() ? Mirror(glm::normalize(bakeNormal * glm::vec3(nor.Vec(i)))) : glm::vec3(0, 1, 0);
                v.uv = i < uv.count() ? glm::vec2(uv.Vec(i)) : glm::vec2(0);
                v.color = base * (i < col.count() ? col.Vec(i, glm::vec4(1)) : glm::vec4(1));
                v.joints = glm::u8vec4(0);
                v.weights = glm::vec4(1, 0, 0, 0);
                if (skinned && i < jnt.count() && i < wgt.count()) {
                    glm::vec4 w = wgt.Vec(i);
                    float sum = w.x + w.y + w.z + w.w;
                    glm::vec4 j = jnt.Vec(i);
                    for (int c = 0; c < 4; ++c)
                        if (j[c] < 0 || j[c] >= static_cast<float>(out.joints.size())) {
                            error = "a vertex names a joint the skin does not have";
                            return false;
                        }
                    // Weights are scaled to add up to 1: 0.5 and 0.25 become 0.667 and 0.333. When
                    // all four are zero, the first slot takes the full weight.
                    v.weights = sum > 0 ? w / sum : glm::vec4(1, 0, 0, 0);
                    v.joints = glm::u8vec4(j);
                }
            }
            // The mirror turns triangles over: wind them back.
            list.push_back(tri[0]);
            list.push_back(tri[2]);
            list.push_back(tri[1]);
        }
        return true;
    }

    bool Meshes() {
        // A mesh used by several nodes is added once per node, each copy with its own placement.
        for (size_t n = 0; n < m.nodes.size(); ++n) {
            const tinygltf::Node& node = m.nodes[n];
            if (node.mesh < 0 || node.mesh >= static_cast<int>(m.meshes.size())) continue;
            bool skinned = node.skin >= 0;
            // A skinned mesh sits in its joints' bind space; a plain one where its node puts it.
            glm::mat4 bake = skinned ? glm::mat4(1) : World(static_cast<int>(n));
            for (const tinygltf::Primitive& p : m.meshes[static_cast<size_t>(node.mesh)].primitives)
                if (!Primitive(p, bake, skinned)) return false;
        }
        for (auto& [image, list] : byImage) {
            // The start is read before the vertices are appended. With 300 untextured vertices and
            // 600 on image 0 the surfaces are (-1, 0, 300) and (0, 300, 600); the map's order puts
            // -1 first.
            out.surfaces.push_back({image, static_cast<uint32_t>(out.vertices.size()), static_cast<uint32_t>(list.size())});
            out.vertices.insert(out.vertices.end(), list.begin(), list.end());
        }
        if (out.vertices.empty()) {
            error = "the model has no triangles";
            return false;
        }
        // The sphere goes round the box of the stored positions, before any joint moves them.
        // Corners (-1, 0, -1) and (1, 4, 1) give centre (0, 2, 0) and radius about 2.45.
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (const ModelVertex& v : out.vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
        out.boundsCentre = (lo + hi) * 0.5f;
        out.boundsRadius = glm::length(hi - lo) * 0.5f;
        return true;
    }

    void Images() {
        for (const tinygltf::Image& img : m.images) {
            ModelImage mi;
            // A picture in another format is kept as an empty entry, because leaving it out would
            // shift the numbers the surfaces use.
            if (img.component == 4 && img.bits == 8) {
                mi.width = img.width;
                mi.height = img.height;
                mi.rgba = img.image;
            }
            out.images.push_back(std::move(mi));
        }
    }

    void Clips() {
        for (const tinygltf::Animation& a : m.animations) {
            ModelClip clip;
            clip.name = a.name;
            for (const tinygltf::AnimationChannel& ch : a.channels) {
                // Channels that move a node outside the skeleton are left out, as are those whose
                // sampler does not exist.
                if (!jointOf.count(ch.target_node) || ch.sampler < 0 || ch.sampler >= static_cast<int>(a.samplers.size()))
                    continue;
                ModelChannel c;
                c.joint = jointOf[ch.target_node];
                if (ch.target_path == "translation") c.path = ModelChannel::Path::Translation;
                else if (ch.target_path == "rotation") c.path = ModelChannel::Path::Rotation;
                else if (ch.target_path == "scale") c.path = ModelChannel::Path::Scale;
                else continue;
                const tinygltf::AnimationSampler& s = a.samplers[static_cast<size_t>(ch.sampler)];
                AccessorReader in(m, s.input), values(m, s.output);
                // A cubic spline stores (in-tangent, value, out-tangent): keep the values.
                size_t stride = s.interpolation == "CUBICSPLINE" ? 3 : 1, offset = stride == 3 ? 1 : 0;
                // Stops when either the times or the values run out. In a spline, key 2 reads
                // element 2 * 3 + 1 = 7.
                for (size_t k = 0; k < in.count() && k * stride + offset < values.count(); ++k) {
                    glm::vec4 v = values.Vec(k * stride + offset);
                    if (c.path == ModelChannel::Path::Translation) v = glm::vec4(Mirror(glm::vec3(v)), 0);
                    // The same mirror as for quaternions, here on values stored x, y, z, w. Scale
                    // keys need no change.
                    if (c.path == ModelChannel::Path::Rotation) v = glm::vec4(v.x, -v.y, -v.z, v.w);
                    c.times.push_back(in.Get(k, 0));
                    c.values.push_back(v);
                }
                if (c.times.empty()) continue;
                // The clip lasts as long as its latest channel, taking each channel's last key as
                // its end.
                clip.length = std::max(clip.length, c.times.back());
                clip.channels.push_back(std::move(c));
            }
            out.clips.push_back(std::move(clip));
        }
    }
};

// Looks in the configured models directory first, then in the assets' own. The first file that
// exists decides: if it fails to load, the second place is not tried.
std::shared_ptr<const void> LoadModelAsset(Assets& assets, const std::string& name, std::string& error) {
    const Runtime* rt = Runtime::CurrentOrNull();
    std::vector<std::filesystem::path> places;
    if (rt && !rt->config().modelsDir.empty()) places.push_back(rt->config().modelsDir / (name + ".gltf"));
    places.push_back(assets.dir() / "models" / (name + ".gltf"));
    for (auto& file : places) {
        if (!std::filesystem::exists(file)) continue;
        auto model = std::make_shared<ModelAsset>();
        if (!LoadModel(file.string(), name, *model, error)) return nullptr;
        return model;
    }
    error = "no model \"" + name + "\" (looked for " + places.front().string() + ")";
    return nullptr;
}

// Initialising this constant registers the loader, so models can be fetched through `Assets` like
// other kinds.
const bool registered = [] {
    Assets::RegisterLoader(ModelAsset::AssetKind(), typeid(ModelAsset), LoadModelAsset);
    return true;
}();

}  // namespace

// Accepts the text form of glTF. `out` is cleared once parsing succeeds, and a later failure
// leaves it partly filled, so use it only when this returns true.
bool LoadModel(const std::string& path, const std::string& name, ModelAsset& out, std::string& error) {
    (void)registered;
    tinygltf::Model m;
    tinygltf::TinyGLTF gltf;
    std::string err, warn;
    if (!gltf.LoadASCIIFromFile(&m, &err, &warn, path)) {
        error = path + ": " + (err.empty() ? "not a glTF file" : err);
        return false;
    }
    out = {};
    out.name = name;
    Loader l{m, out, error, std::vector<int>(m.nodes.size(), -1), {}, {}};
    // glTF lists children, while the loader climbs upwards, so the links are turned round here.
    for (size_t n = 0; n < m.nodes.size(); ++n)
        for (int c : m.nodes[n].children)
            if (c >= 0 && c < static_cast<int>(m.nodes.size())) l.parentOf[static_cast<size_t>(c)] = static_cast<int>(n);
    int skin = -1;
    // Only skins used by a node with a mesh count; a skin nobody draws with does no harm.
    for (const tinygltf::Node& n : m.nodes)
        if (n.mesh >= 0 && n.skin >= 0) {
            if (skin >= 0 && n.skin != skin) {
                error = path + ": meshes on two skins; we draw one skeleton a model";
                return false;
            }
            skin = n.skin;
        }
    if (skin >= static_cast<int>(m.skins.size())) skin = -1;
    bool ok = l.Joints(skin) && l.Meshes();
    if (!ok) {
        // The stages report without the file's name, so it is put in front here.
        error = path + ": " + error;
        return false;
    }
    l.Images();
    l.Clips();
    return true;
}

}  // namespace engine
