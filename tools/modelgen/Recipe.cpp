/*
 * Turns a recipe's JSON into a Recipe, replacing names with indices and refusing fields it does
 * not know. ReadRecipe parses the file, lets Include merge in another recipe's lists, then has
 * Reader fill the output in the order materials, joints, parts, clips. That order matters, because
 * a part looks up its joint and material, and a track its joint, in the lists already filled. An
 * entry marked as mirrored is expanded on the way into a second one for the other side. A mistake
 * makes the checks return false, with the message in one shared error string.
 */
#include "Recipe.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

namespace modelgen {

using nlohmann::json;

namespace {

// A ".L" name's twin on the other side; empty for a name that has no side.
std::string Twin(const std::string& name) {
    // Something must stand before the suffix: "arm.L" gives "arm.R", while "arm.R" and a bare ".L"
    // have no twin, so mirroring runs from left to right only.
    if (name.size() > 2 && name.compare(name.size() - 2, 2, ".L") == 0) return name.substr(0, name.size() - 2) + ".R";
    return "";
}

// Checks and converts the parsed JSON of one recipe. `error` refers to the caller's string, which
// must outlive the Reader. The field readers return false on a mistake, so calls can be chained
// and stop at the first one; an optional field that is absent counts as success and leaves `out`
// at the caller's default.
struct Reader {
    std::string file;
    std::string& error;

    // Keeps the first message and ignores later ones. It returns false so that a check can report
    // and leave in one statement.
    bool Fail(const std::string& where, const std::string& why) {
        if (error.empty()) error = file + ": " + (where.empty() ? "" : where + ": ") + why;
        return false;
    }
    // Must run before the other readers touch an object, since they look fields up by key.
    // Refusing unknown fields turns a misspelt optional one, such as "rotaton", into an error
    // instead of a silent default.
    bool Keys(const json& j, const std::string& where, const std::set<std::string>& allowed) {
        if (!j.is_object()) return Fail(where, "must be an object");
        for (auto& [k, v] : j.items())
            if (!allowed.count(k)) return Fail(where.empty() ? k : where + "." + k, "unknown field");
        return true;
    }
    // An empty string is refused like a non-string, so a `parent` or `base` that is still empty
    // after the call means the field was absent.
    bool Text(const json& j, const std::string& where, const char* key, std::string& out, bool required) {
        if (!j.contains(key)) return required ? Fail(where + "." + key, "is missing") : true;
        if (!j[key].is_string() || j[key].get<std::string>().empty()) return Fail(where + "." + key, "must be a name");
        out = j[key].get<std::string>();
        return true;
    }
    bool Number(const json& j, const std::string& where, const char* key, float& out, float min, float max) {
        if (!j.contains(key)) return true;
        const std::string at = where + "." + key;
        if (!j[key].is_number()) return Fail(at, "must be a number");
        float v = j[key].get<float>();
        // Written as a negated range test so that a NaN, which fails both comparisons, would be
        // refused too.
        if (!(v >= min && v <= max)) return Fail(at, "must be from " + std::to_string(min) + " to " + std::to_string(max));
        out = v;
        return true;
    }
    bool Vec3(const json& j, const std::string& at, glm::vec3& out) {
        if (!j.is_array() || j.size() != 3 || !std::all_of(j.begin(), j.end(), [](auto& x) { return x.is_number(); }))
            return Fail(at, "must be [x, y, z]");
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
        return true;
    }
    bool Vec3(const json& j, const std::string& where, const char* key, glm::vec3& out) {
        return !j.contains(key) || Vec3(j[key], where + "." + key, out);
    }
    // A six-digit colour leaves the alpha as the caller set it; eight digits overwrite it as well.
    bool Colour(const json& j, const std::string& where, const char* key, glm::vec4& out) {
        if (!j.contains(key)) return true;
        const std::string at = where + "." + key;
        const json& c = j[key];
        if (c.is_string()) {
            std::string s = c.get<std::string>();
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
                s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
                return Fail(at, "must be \"#RRGGBB\" or \"#RRGGBBAA\"");
            // Digit pairs start at 1, 3, 5 and, with alpha, 7. For "#80FF00" the loop runs three
            // times and gives 128/255, 255/255 and 0/255, about (0.502, 1, 0).
            for (size_t i = 0; i * 2 + 1 < s.size(); ++i) out[static_cast<int>(i)] = std::stoi(s.substr(1 + i * 2, 2), nullptr, 16) / 255.0f;
            return true;
        }
        return Fail(at, "must be \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    // "uv": [across, down], each from 1/64 to 64 repeats.
    bool Repeats(const json& j, const std::string& where, glm::vec3& out) {
        if (!j.contains("uv")) return true;
        const json& r = j["uv"];
        if (!r.is_array() || r.size() != 2 || !r[0].is_number() || !r[1].is_number())
            return Fail(where + ".uv", "must be [across, down]");
        out = {r[0].get<float>(), r[1].get<float>(), 1};
        for (int i = 0; i < 2; ++i)
            if (!(out[i] >= 1.0f / 64 && out[i] <= 64)) return Fail(where + ".uv", "repeats go from 1/64 to 64");
        return true;
    }
    bool Bool(const json& j, const std::string& where, const char* key, bool& out) {
        if (!j.contains(key)) return true;
        if (!j[key].is_boolean()) return Fail(where + "." + key, "must be true or false");
        out = j[key].get<bool>();
        return true;
    }
    // Gives the position of the first entry with this name, or -1, for any element type that has a
    // `name`.
    template <class T>
    static int Find(const std::vector<T>& list, const std::string& name) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].name == name) return static_cast<int>(i);
        return -1;
    }
    // Turns a name into the index that the recipe stores. On failure `out` is -1, so the caller
    // must stop before using it as a subscript. Only entries already pushed are found, which is
    // how "earlier joint" and "earlier clip" are enforced.
    template <class T>
    bool Index(const std::vector<T>& list, const std::string& name, const std::string& at, const char* what, int& out) {
        out = Find(list, name);
        return out >= 0 || Fail(at, std::string("no ") + what + " \"" + name + "\"");
    }
    bool Array(const json& j, const char* key, bool required) {
        if (!j.contains(key)) return required ? Fail(key, "is missing") : true;
        return j[key].is_array() ? true : Fail(key, "must be a list");
    }

    bool Materials(const json& list, Recipe& r) {
        for (size_t i = 0; i < list.size(); ++i) {
            const json& m = list[i];
            std::string at = "materials[" + std::to_string(i) + "]";
            Material mat;
            // Colour writes four components, so the glow is read into a vec4 and its alpha is
            // dropped below.
            glm::vec4 glow(0, 0, 0, 1);
            if (!Keys(m, at, {"name", "color", "emissive", "texture"}) || !Text(m, at, "name", mat.name, true) ||
                !Colour(m, at, "color", mat.color) || !Colour(m, at, "emissive", glow) ||
                !Text(m, at, "texture", mat.texture, false))
                return false;
            mat.emissive = glm::vec3(glow);
            r.materials.push_back(mat);
        }
        return true;
    }

    // Keeps a parent's index lower than its child's, because the parent is looked up among the
    // joints already pushed. A twin goes straight after its original, so later entries may name
    // either as their parent.
    bool Joints(const json& list, Recipe& r) {
        for (size_t i = 0; i < list.size(); ++i) {
            const json& j = list[i];
            std::string at = "joints[" + std::to_string(i) + "]";
            Joint joint;
            std::string parent;
            bool mirror = false;
            if (!Keys(j, at, {"name", "parent", "position", "scale", "mirror"}) || !Text(j, at, "name", joint.name, true) ||
                !Text(j, at, "parent", parent, false) || !Vec3(j, at, "position", joint.position) ||
                !Vec3(j, at, "scale", joint.scale) || !Bool(j, at, "mirror", mirror))
                return false;
            if (Find(r.joints, joint.name) >= 0) return Fail(at + ".name", "\"" + joint.name + "\" is taken");
            if (!parent.empty() && !Index(r.joints, parent, at + ".parent", "earlier joint", joint.parent)) return false;
            // The comparison is exact: even 1.01 on one axis keeps a joint from having children.
            if (joint.parent >= 0 && r.joints[static_cast<size_t>(joint.parent)].scale != glm::vec3(1))
                return Fail(at + ".parent", "\"" + parent + "\" rests scaled, so it cannot have children");
            // The first entry cannot name a parent, since the list searched is still empty, and a
            // later entry must name one.
            if (parent.empty() && !r.joints.empty()) return Fail(at + ".parent", "only the first joint is a root");
            r.joints.push_back(joint);
            if (!mirror) continue;
            Joint twin = joint;
            twin.name = Twin(joint.name);
            if (twin.name.empty()) return Fail(at + ".mirror", "only a joint named \"….L\" has a twin");
            twin.position.x = -twin.position.x;
            // A sided parent is swapped for its twin, which must already be in the list: "hand.L"
            // under "arm.L" gives "hand.R" under "arm.R". Under a parent such as "chest" the twin
            // keeps the same one.
            if (std::string p = Twin(parent); !p.empty() && !Index(r.joints, p, at + ".parent", "twin joint", twin.parent))
                return false;
            r.joints.push_back(twin);
        }
        if (r.joints.empty()) return Fail("joints", "a model needs at least one joint");
        return true;
    }

    bool Parts(const json& list, Recipe& r) {
        static const std::map<std::string, Part::Shape> kShapes = {{"box", Part::Shape::Box},
                                                                   {"sphere", Part::Shape::Sphere},
                                                                   {"cylinder", Part::Shape::Cylinder},
                                                                   {"lathe", Part::Shape::Lathe},
                                                                   {"extrude", Part::Shape::Extrude}};
        for (size_t i = 0; i < list.size(); ++i) {
            const json& p = list[i];
            std::string at = "parts[" + std::to_string(i) + "]";
            Part part;
            std::string shape, joint, material;
            bool mirror = false;
            float segments = 8;
            glm::vec3 uv(1);
            // "name" is allowed here but not stored; Include compares it with the names in
            // "remove".
            if (!Keys(p, at, {"name", "shape", "joint", "material", "position", "rotation", "scale", "segments", "points", "mirror",
                              "uv", "smooth"}) ||
                !Text(p, at, "shape", shape, true) || !Text(p, at, "joint", joint, true) ||
                !Text(p, at, "material", material, true) || !Vec3(p, at, "position", part.position) ||
                !Vec3(p, at, "rotation", part.rotation) || !Vec3(p, at, "scale", part.scale) ||
                !Number(p, at, "segments", segments, 3, 64) || !Bool(p, at, "mirror", mirror) || !Repeats(p, at, uv) ||
                !Bool(p, at, "smooth", part.smooth))
                return false;
            part.uv = glm::vec2(uv);
            auto s = kShapes.find(shape);
            if (s == kShapes.end()) return Fail(at + ".shape", "\"" + shape + "\" is not box, sphere, cylinder, lathe or extrude");
            part.shape = s->second;
            // The range was checked on the float, so dropping the fraction stays within 3 to 64:
            // 8.9 becomes 8.
            part.segments = static_cast<int>(segments);
            if (!Index(r.joints, joint, at + ".joint", "joint", part.joint) ||
                !Index(r.materials, material, at + ".material", "material", part.material))
                return false;
            bool needsPoints = part.shape == Part::Shape::Lathe || part.shape == Part::Shape::Extrude;
            // Comparing need with presence catches both mistakes: a lathe without points and a box
            // with them.
            if (needsPoints != p.contains("points"))
                return Fail(at + ".points", needsPoints ? "a " + shape + " needs its points" : "only a lathe or an extrusion has points");
            if (needsPoints) {
                const json& pts = p["points"];
                // Lathe and Triangulate in Shapes.cpp rely on these minimums: they read the first
                // points without testing that they exist.
                if (!pts.is_array() || pts.size() < (part.shape == Part::Shape::Lathe ? 2u : 3u))
                    return Fail(at + ".points", part.shape == Part::Shape::Lathe ? "a profile needs two points or more"
                                                                                 : "an outline needs three points or more");
                for (auto& q : pts) {
                    if (!q.is_array() || q.size() != 2 || !q[0].is_number() || !q[1].is_number())
                        return Fail(at + ".points", "points are [a, b]");
                    part.points.emplace_back(q[0].get<float>(), q[1].get<float>());
                }
            }
            r.parts.push_back(part);
            if (!mirror) continue;
            // The other side: across x, on the twin joint when the part hangs on a sided one.
            Part twin = part;
            // Mirroring in x keeps a turn about x and reverses those about y and z: a part at x
            // 0.3 turned (10, 20, 30) gets a twin at x -0.3 turned (10, -20, -30).
            twin.position.x = -twin.position.x;
            twin.rotation.y = -twin.rotation.y;
            twin.rotation.z = -twin.rotation.z;
            // The other shapes are symmetric across x = 0, so mirroring their transform is enough.
            // An outline need not be, so its points are flipped too; that reverses their winding,
            // which Extrude puts right.
            if (part.shape == Part::Shape::Extrude)
                for (auto& q : twin.points) q.x = -q.x;
            if (std::string t = Twin(joint); !t.empty() && !Index(r.joints, t, at + ".joint", "twin joint", twin.joint))
                return false;
            r.parts.push_back(twin);
        }
        return true;
    }

    // Appends to `out`, which the caller passes empty. A list that passes has at least one key,
    // with times strictly rising from 0 or later up to `length`, so Clips may take the last key of
    // a base track.
    bool Keys3(const json& keys, const std::string& at, float length, std::vector<Key>& out) {
        if (!keys.is_array() || keys.empty()) return Fail(at, "must be [[seconds, x, y, z], ...]");
        for (auto& k : keys) {
            if (!k.is_array() || k.size() != 4 || !std::all_of(k.begin(), k.end(), [](auto& x) { return x.is_number(); }))
                return Fail(at, "keys are [seconds, x, y, z]");
            Key key{k[0].get<float>(), {k[1].get<float>(), k[2].get<float>(), k[3].get<float>()}};
            if (key.time < 0 || key.time > length) return Fail(at, "a key at " + std::to_string(key.time) + " s is outside the clip");
            if (!out.empty() && key.time <= out.back().time) return Fail(at, "keys must be in time order");
            out.push_back(key);
        }
        return true;
    }

    // Completes a clip, with its mirrored tracks and those held from its base, before pushing it.
    // A base must therefore be an earlier clip, and a clip cannot be its own base.
    bool Clips(const json& list, Recipe& r) {
        static const std::map<std::string, Track::Path> kPaths = {
            {"rotation", Track::Path::Rotation}, {"translation", Track::Path::Translation}, {"scale", Track::Path::Scale}};
        for (size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            std::string at = "clips[" + std::to_string(i) + "]";
            Clip clip;
            std::string base;
            if (!Keys(c, at, {"name", "length", "base", "tracks"}) || !Text(c, at, "name", clip.name, true) ||
                !Number(c, at, "length", clip.length, 0, 600) || !Text(c, at, "base", base, false))
                return false;
            // Number accepts a missing field, so absence is tested separately; a length written as
            // 0 is allowed.
            if (!c.contains("length")) return Fail(at + ".length", "is missing");
            if (Find(r.clips, clip.name) >= 0) return Fail(at + ".name", "\"" + clip.name + "\" is taken");
            if (!c.contains("tracks") || !c["tracks"].is_array()) return Fail(at + ".tracks", "must be a list");
            for (size_t k = 0; k < c["tracks"].size(); ++k) {
                const json& t = c["tracks"][k];
                std::string tat = at + ".tracks[" + std::to_string(k) + "]";
                Track track;
                std::string joint, path;
                bool mirror = false;
                if (!Keys(t, tat, {"joint", "path", "keys", "mirror"}) || !Text(t, tat, "joint", joint, true) ||
                    !Text(t, tat, "path", path, true) || !Bool(t, tat, "mirror", mirror) ||
                    !Index(r.joints, joint, tat + ".joint", "joint", track.joint))
                    return false;
                auto p = kPaths.find(path);
                if (p == kPaths.end()) return Fail(tat + ".path", "\"" + path + "\" is not rotation, translation or scale");
                track.path = p->second;
                if (!t.contains("keys")) return Fail(tat + ".keys", "is missing");
                if (!Keys3(t["keys"], tat + ".keys", clip.length, track.keys)) return false;
                // Twins of earlier tracks are in this list too: after a mirrored rotation track
                // for "arm.L", a rotation track for "arm.R" is refused.
                for (auto& other : clip.tracks)
                    if (other.joint == track.joint && other.path == track.path)
                        return Fail(tat, "a second " + path + " track for \"" + joint + "\"");
                clip.tracks.push_back(track);
                if (!mirror) continue;
                Track twin = track;
                // Here the joint must have a side, or the lookup fails and the recipe is refused;
                // Parts, by contrast, leaves the twin of a part on a sideless joint where it is.
                if (!Index(r.joints, Twin(joint), tat + ".mirror", "twin joint for", twin.joint)) return false;
                for (Key& key : twin.keys) {
                    // The same rule as for parts; scale keys stay equal on both sides.
                    if (track.path == Track::Path::Rotation) key.value.y = -key.value.y, key.value.z = -key.value.z;
                    if (track.path == Track::Path::Translation) key.value.x = -key.value.x;
                }
                clip.tracks.push_back(twin);
            }
            if (!base.empty()) {
                // Everything the clip leaves alone holds where the base clip ends.
                int b;
                if (!Index(r.clips, base, at + ".base", "earlier clip", b)) return false;
                // The tracks the base itself held from its own base are among these, so a pose
                // carries on through a chain of clips.
                for (const Track& bt : r.clips[static_cast<size_t>(b)].tracks) {
                    bool taken = std::any_of(clip.tracks.begin(), clip.tracks.end(),
                                             [&](const Track& t) { return t.joint == bt.joint && t.path == bt.path; });
                    // A single key at time 0 holds the value. If the base's last rotation key is
                    // (0, 0, 90) at 1.5 s, the added track has just the key (0, 0, 90) at 0 s.
                    if (!taken) clip.tracks.push_back({bt.path, bt.joint, {{0, bt.keys.back().value}}});
                }
            }
            r.clips.push_back(clip);
        }
        return true;
    }
};

// Another recipe's body under this one: its materials (a colour of the same name here wins),
// its joints and its parts (less those named in "remove"); never its clips.
bool Include(const std::string& path, json& j, std::string& error) {
    if (!j.contains("include")) {
        if (j.contains("remove")) error = path + ": remove: only a recipe that includes another removes parts";
        return error.empty();
    }
    if (!j["include"].is_string()) {
        error = path + ": include: must be a recipe's name";
        return false;
    }
    // The name is resolved beside the including file, not in the working directory:
    // "models/cat.json" including "base" opens "models/base.json".
    std::string other = (std::filesystem::path(path).parent_path() / (j["include"].get<std::string>() + ".json")).string();
    std::ifstream in(other);
    // Parsing does not throw here: a file that is missing or not JSON gives a value that is no
    // object, and the one test below covers both.
    json base = in ? json::parse(in, nullptr, false) : json();
    if (!base.is_object()) {
        error = path + ": include: " + other + " cannot be read";
        return false;
    }
    // Only one level is merged, which also rules out recipes that include each other in a loop.
    if (base.contains("include")) {
        error = path + ": include: " + other + " includes another in turn";
        return false;
    }
    std::set<std::string> removed;
    if (j.contains("remove")) {
        if (!j["remove"].is_array()) {
            error = path + ": remove: must be a list of part names";
            return false;
        }
        for (auto& n : j["remove"]) removed.insert(n.is_string() ? n.get<std::string>() : "");
    }
    json parts = json::array();
    // A successful erase drops the part and crosses its name off in one step. Names left over
    // matched no part of the base and are reported below.
    for (auto& p : base.value("parts", json::array()))
        if (p.is_object() && !removed.erase(p.value("name", ""))) parts.push_back(p);
    if (!removed.empty()) {
        error = path + ": remove: " + other + " has no part \"" + *removed.begin() + "\"";
        return false;
    }
    // Base entries come first, so positions in later messages count the merged list: after 10 kept
    // base parts, this recipe's first part is parts[10].
    for (auto& p : j.value("parts", json::array())) parts.push_back(p);
    json materials = base.value("materials", json::array());
    for (auto& m : j.value("materials", json::array())) {
        // A match is replaced in place and keeps its position. The fallback names differ so that
        // two materials without a name do not match each other.
        auto same = std::find_if(materials.begin(), materials.end(),
                                 [&](const json& b) { return b.is_object() && m.is_object() && b.value("name", "") == m.value("name", "?"); });
        if (same != materials.end()) *same = m;
        else materials.push_back(m);
    }
    // The base's joints must come first, so that the joints added here can name them as parents.
    json joints = base.value("joints", json::array());
    for (auto& k : j.value("joints", json::array())) joints.push_back(k);
    j["materials"] = materials;
    j["joints"] = joints;
    j["parts"] = parts;
    j.erase("include");
    j.erase("remove");
    return true;
}

}  // namespace

// On failure `out` may hold the lists read so far, so use it only when the result is true.
bool ReadRecipe(const std::string& path, Recipe& out, std::string& error) {
    error.clear();
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        error = path + ": is not JSON";
        return false;
    }
    Reader r{path, error};
    out = {};
    // Keys goes first because it establishes that j is an object, which Include takes for granted.
    if (!r.Keys(j, "", {"include", "remove", "materials", "joints", "parts", "clips"}) || !Include(path, j, error))
        return false;
    // Static, so the reference that `list` returns stays valid; it serves for "clips", the one
    // list that may be absent.
    static const json kEmpty = json::array();
    auto list = [&](const char* key) -> const json& { return j.contains(key) ? j[key] : kEmpty; };
    return r.Array(j, "materials", true) && r.Array(j, "joints", true) && r.Array(j, "parts", true) &&
           r.Array(j, "clips", false) && r.Materials(list("materials"), out) && r.Joints(list("joints"), out) &&
           r.Parts(list("parts"), out) && r.Clips(list("clips"), out);
}

}  // namespace modelgen
