/*
 * Turns a parsed Recipe into the text of a single glTF file that carries its geometry, pictures
 * and animation inside it. Parts are placed at their joints' rest positions, mirrored into glTF's
 * frame and gathered by material, one primitive for each material in use. Builder appends all
 * binary data to one buffer and hands back the indices by which the rest of the model refers to
 * it. Joints become the first nodes, in recipe order, so a joint's index is also its node's index;
 * children, skin and animation channels rely on that. On failure WriteGltf returns false with
 * `error` set and leaves `out` as it was.
 */
#include "GltfWriter.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_precision.hpp>
#include <tiny_gltf.h>

#include "Shapes.h"

namespace modelgen {

namespace {

// The game's left-handed frame to glTF's right-handed one and back: a mirror across x.
glm::vec3 Mirror(glm::vec3 v) { return {-v.x, v.y, v.z}; }
// A mirror across x keeps the turn about x and reverses those about y and z, so 90 degrees about z
// becomes -90. glm's constructor takes w first.
glm::quat Mirror(glm::quat q) { return {q.w, q.x, -q.y, -q.z}; }

// buffers[0] must exist before the first call. Data is only ever appended, so offsets and indices
// already handed out stay valid.
struct Builder {
    tinygltf::Model model;

    // Pads with zeros to a multiple of four before noting the offset, as glTF wants float data
    // aligned: a buffer of 10 bytes grows to 12 and the view starts there. A target of 0 marks
    // data that is not a vertex attribute, such as pictures and animation keys.
    int View(const void* data, size_t bytes, int target) {
        auto& buffer = model.buffers[0].data;
        while (buffer.size() % 4) buffer.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = buffer.size();
        view.byteLength = bytes;
        view.target = target;
        const auto* p = static_cast<const unsigned char*>(data);
        buffer.insert(buffer.end(), p, p + bytes);
        model.bufferViews.push_back(view);
        return static_cast<int>(model.bufferViews.size() - 1);
    }
    // Copies the values' memory as it stands, so `type` and `componentType` must describe T
    // exactly: glm::vec3 is VEC3 of FLOAT, 12 bytes with no gaps. Where glTF requires bounds, the
    // caller adds them through the returned index.
    template <class T>
    int Accessor(const std::vector<T>& values, int type, int componentType, int target = 0) {
        tinygltf::Accessor a;
        a.bufferView = View(values.data(), values.size() * sizeof(T), target);
        a.componentType = componentType;
        a.count = values.size();
        a.type = type;
        model.accessors.push_back(a);
        return static_cast<int>(model.accessors.size() - 1);
    }
};

// Parallel arrays with one entry for each triangle corner; they must grow together, since a vertex
// is the same position in all of them.
struct Vertices {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::u8vec4> joints;
    std::vector<glm::vec4> weights;
};

// A PNG into the buffer, as an image and a texture of its own (hard texels, repeating, mipmapped
// from afar, as the game's own textures); the texture's index, or -1 with `error`.
int Picture(Builder& b, const std::filesystem::path& file, const std::string& name, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty, so this one test covers both a missing picture
    // and one that is not a PNG. The size is checked first so that memcmp stays inside the data.
    if (png.size() < 8 || std::memcmp(png.data(), "\x89PNG", 4) != 0) {
        error = "texture \"" + name + "\": no picture at " + file.string();
        return -1;
    }
    tinygltf::Model& m = b.model;
    // One sampler serves every texture, which is why texture.sampler is 0 below.
    if (m.samplers.empty()) {
        tinygltf::Sampler s;
        s.magFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
        s.minFilter = TINYGLTF_TEXTURE_FILTER_NEAREST_MIPMAP_NEAREST;
        s.wrapS = s.wrapT = TINYGLTF_TEXTURE_WRAP_REPEAT;
        m.samplers.push_back(s);
    }
    tinygltf::Image image;
    image.name = name;
    image.mimeType = "image/png";
    // The image points into the buffer instead of at a file, so glTF needs the mimeType set above.
    image.bufferView = b.View(png.data(), png.size(), 0);
    m.images.push_back(image);
    tinygltf::Texture texture;
    texture.name = name;
    texture.sampler = 0;
    texture.source = static_cast<int>(m.images.size() - 1);
    m.textures.push_back(texture);
    return static_cast<int>(m.textures.size() - 1);
}

// Each corner's normal: its face's, or for a smooth part the mean of every face meeting at that
// point, weighted by their areas.
std::vector<std::array<glm::vec3, 3>> Normals(const std::vector<Triangle>& triangles, bool smooth) {
    std::vector<std::array<glm::vec3, 3>> out(triangles.size());
    // Corners closer than a hundredth of a millimetre are one point (a lathe's seam comes round
    // to its start a rounding error away).
    std::map<std::array<long, 3>, glm::vec3> shared;
    // Rounds to steps of 1e-5, so 0.3 and 0.300001 both give 30000 and share one entry.
    auto key = [](glm::vec3 p) {
        glm::vec3 q = glm::round(p * 1e5f);
        return std::array<long, 3>{static_cast<long>(q.x), static_cast<long>(q.y), static_cast<long>(q.z)};
    };
    for (size_t i = 0; i < triangles.size(); ++i) {
        const Triangle& t = triangles[i];
        // Left unnormalised on purpose: its length is twice the triangle's area, which gives the
        // sum below its weights.
        glm::vec3 n = glm::cross(t[1] - t[0], t[2] - t[0]);
        // The flat answer; a smooth part replaces it in a second pass, which has to wait until
        // every face has added its share.
        out[i].fill(glm::normalize(n));
        if (smooth)
            for (const glm::vec3& p : t) shared[key(p)] += n;
    }
    if (smooth)
        for (size_t i = 0; i < triangles.size(); ++i)
            for (size_t k = 0; k < 3; ++k) out[i][k] = glm::normalize(shared[key(triangles[i][k])]);
    return out;
}

}  // namespace

// Indices in the recipe are used unchecked: parts and tracks must name existing joints and
// materials, a joint's parent must come before it, and each track needs at least one key.
bool WriteGltf(const Recipe& recipe, const std::string& name, const std::filesystem::path& textures, std::string& out,
               std::string& error) {
    Builder b;
    tinygltf::Model& m = b.model;
    m.asset.version = "2.0";
    m.asset.generator = "modelgen";
    m.buffers.resize(1);

    std::vector<glm::vec3> rest(recipe.joints.size());
    for (size_t j = 0; j < recipe.joints.size(); ++j) {
        const Joint& joint = recipe.joints[j];
        // Works in one pass because parents come first: Hips at (0, 1, 0) and an arm at (-0.2,
        // 0.3, 0) under it give (-0.2, 1.3, 0). Joint scales are left out, to match the bind
        // matrices below.
        rest[j] = joint.position + (joint.parent >= 0 ? rest[static_cast<size_t>(joint.parent)] : glm::vec3(0));
    }

    std::vector<Vertices> byMaterial(recipe.materials.size());
    for (const Part& part : recipe.parts) {
        glm::mat4 place = glm::translate(glm::mat4(1), rest[static_cast<size_t>(part.joint)]) * PartMatrix(part);
        // A negative determinant means the part's own scale already turns its triangles inside
        // out.
        bool turned = glm::determinant(glm::mat3(place)) < 0;
        Vertices& v = byMaterial[static_cast<size_t>(part.material)];
        std::vector<Triangle> triangles = BuildShape(part);
        std::vector<std::array<glm::vec2, 3>> uvs;
        for (Triangle& t : triangles) {
            // Taken before the corners are moved, while the triangle is still as BuildShape made
            // it; afterwards the coordinates are swapped along with their corners.
            std::array<glm::vec2, 3> uv = ShapeUV(part, t);
            for (glm::vec3& p : t) p = Mirror(glm::vec3(place * glm::vec4(p, 1)));
            // The mirror turns every triangle over; a part scaled through zero turns it back.
            if (!turned) std::swap(t[1], t[2]), std::swap(uv[1], uv[2]);
            uvs.push_back(uv);
        }
        // Must follow the mirror and the swap, because the normals come from the final corner
        // order.
        std::vector<std::array<glm::vec3, 3>> normals = Normals(triangles, part.smooth);
        for (size_t i = 0; i < triangles.size(); ++i)
            for (size_t k = 0; k < 3; ++k) {
                v.uvs.push_back(uvs[i][k]);
                v.positions.push_back(triangles[i][k]);
                v.normals.push_back(normals[i][k]);
                // The index has to fit in a byte; recipes with more than 255 joints are refused
                // further down, before anything reaches `out`.
                v.joints.push_back({static_cast<uint8_t>(part.joint), 0, 0, 0});
                // The whole weight lies on one joint, so parts move rigidly and do not bend.
                v.weights.push_back({1, 0, 0, 0});
            }
    }

    tinygltf::Mesh mesh;
    mesh.name = name;
    for (size_t i = 0; i < recipe.materials.size(); ++i) {
        const Material& mat = recipe.materials[i];
        tinygltf::Material gm;
        gm.name = mat.name;
        gm.pbrMetallicRoughness.baseColorFactor = {mat.color.r, mat.color.g, mat.color.b, mat.color.a};
        gm.pbrMetallicRoughness.metallicFactor = 0;
        gm.pbrMetallicRoughness.roughnessFactor = 1;
        gm.emissiveFactor = {mat.emissive.r, mat.emissive.g, mat.emissive.b};
        if (mat.color.a < 1) gm.alphaMode = "BLEND";
        if (!mat.texture.empty()) {
            int image = Picture(b, textures / (mat.texture + ".png"), mat.texture, error);
            if (image < 0) return false;
            gm.pbrMetallicRoughness.baseColorTexture.index = image;
        }
        // Added even when no part uses it, so that material indices keep matching the recipe's.
        m.materials.push_back(gm);

        const Vertices& v = byMaterial[i];
        // An unused material gets no primitive, since glTF does not allow empty accessors.
        if (v.positions.empty()) continue;
        tinygltf::Primitive prim;
        prim.material = static_cast<int>(i);
        prim.mode = TINYGLTF_MODE_TRIANGLES;
        int pos = b.Accessor(v.positions, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER);
        // Starts inside out so that the first point sets both ends. glTF requires these bounds for
        // POSITION.
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (glm::vec3 p : v.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
        m.accessors[static_cast<size_t>(pos)].minValues = {lo.x, lo.y, lo.z};
        m.accessors[static_cast<size_t>(pos)].maxValues = {hi.x, hi.y, hi.z};
        prim.attributes["POSITION"] = pos;
        prim.attributes["NORMAL"] =
            b.Accessor(v.normals, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER);
        if (!mat.texture.empty())
            prim.attributes["TEXCOORD_0"] =
                b.Accessor(v.uvs, TINYGLTF_TYPE_VEC2, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER);
        prim.attributes["JOINTS_0"] =
            b.Accessor(v.joints, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TARGET_ARRAY_BUFFER);
        prim.attributes["WEIGHTS_0"] =
            b.Accessor(v.weights, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER);
        mesh.primitives.push_back(prim);
    }
    if (mesh.primitives.empty()) {
        error = "the recipe makes no triangles";
        return false;
    }
    if (recipe.joints.size() > 255) {
        error = "more than 255 joints";
        return false;
    }
    m.meshes.push_back(mesh);

    tinygltf::Skin skin;
    skin.name = name;
    skin.skeleton = 0;
    std::vector<glm::mat4> inverseBind;
    for (size_t j = 0; j < recipe.joints.size(); ++j) {
        const Joint& joint = recipe.joints[j];
        tinygltf::Node node;
        node.name = joint.name;
        glm::vec3 t = Mirror(joint.position);
        node.translation = {t.x, t.y, t.z};
        if (joint.scale != glm::vec3(1)) node.scale = {joint.scale.x, joint.scale.y, joint.scale.z};
        m.nodes.push_back(node);
        // The parent's node is already there, as parents come first in the recipe.
        if (joint.parent >= 0) m.nodes[static_cast<size_t>(joint.parent)].children.push_back(static_cast<int>(j));
        skin.joints.push_back(static_cast<int>(j));
        // Bound unscaled, so that a joint resting scaled shows its parts scaled.
        inverseBind.push_back(glm::translate(glm::mat4(1), -Mirror(rest[j])));
    }
    skin.inverseBindMatrices = b.Accessor(inverseBind, TINYGLTF_TYPE_MAT4, TINYGLTF_COMPONENT_TYPE_FLOAT);
    m.skins.push_back(skin);
    tinygltf::Node body;
    body.name = name;
    body.mesh = 0;
    body.skin = 0;
    m.nodes.push_back(body);
    tinygltf::Scene scene;
    scene.name = name;
    // The scene lists joint 0 and the body; other joints are reached as children, so joint 0 has
    // to be the only root.
    scene.nodes = {0, static_cast<int>(m.nodes.size() - 1)};
    m.scenes.push_back(scene);
    m.defaultScene = 0;

    for (const Clip& clip : recipe.clips) {
        tinygltf::Animation anim;
        anim.name = clip.name;
        for (const Track& track : clip.tracks) {
            std::vector<Key> keys = track.keys;
            // A held last key makes every channel as long as the clip, so its length survives.
            if (keys.back().time < clip.length) keys.push_back({clip.length, keys.back().value});
            std::vector<float> times;
            for (const Key& k : keys) times.push_back(k.time);
            tinygltf::AnimationSampler sampler;
            sampler.input = b.Accessor(times, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_FLOAT);
            // glTF requires bounds on key times; the keys are in time order, so the first and last
            // are the least and greatest.
            m.accessors[static_cast<size_t>(sampler.input)].minValues = {times.front()};
            m.accessors[static_cast<size_t>(sampler.input)].maxValues = {times.back()};
            sampler.interpolation = "LINEAR";
            tinygltf::AnimationChannel channel;
            channel.target_node = track.joint;
            // Translation keys are offsets from rest, but a glTF channel replaces the node's
            // translation, so the rest position is added: a key of 0.1 on a joint at y = 0.5 is
            // written as 0.6. Scale keys are written as they are, since a mirror does not change
            // them.
            const glm::vec3 restPosition = recipe.joints[static_cast<size_t>(track.joint)].position;
            if (track.path == Track::Path::Rotation) {
                std::vector<glm::quat> values;
                for (const Key& k : keys) values.push_back(Mirror(Euler(k.value)));
                // q and -q are the same rotation, but blending between opposite signs can go the
                // long way round. Working forwards compares each key with its already corrected
                // neighbour.
                for (size_t i = 1; i < values.size(); ++i)
                    if (glm::dot(values[i - 1], values[i]) < 0) values[i] = -values[i];
                sampler.output = b.Accessor(values, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT);
                channel.target_path = "rotation";
            } else {
                std::vector<glm::vec3> values;
                for (const Key& k : keys)
                    values.push_back(track.path == Track::Path::Translation ? Mirror(restPosition + k.value) : k.value);
                sampler.output = b.Accessor(values, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT);
                channel.target_path = track.path == Track::Path::Translation ? "translation" : "scale";
            }
            // Read before the push, so it is the index the new sampler is about to get.
            channel.sampler = static_cast<int>(anim.samplers.size());
            anim.samplers.push_back(sampler);
            anim.channels.push_back(channel);
        }
        m.animations.push_back(anim);
    }

    std::ostringstream text;
    tinygltf::TinyGLTF gltf;
    // The flags ask for indented JSON rather than the binary form, so the buffer is written into
    // the text itself.
    if (!gltf.WriteGltfSceneToStream(&m, text, true, false)) {
        error = "tinygltf could not write the model";
        return false;
    }
    out = text.str();
    return true;
}

}  // namespace modelgen
