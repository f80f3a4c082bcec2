/*
 * Holds two tables shared by the whole process: the layers' names, and for each layer a 32-bit row
 * of the layers it meets. Load puts both back to their built-in state and then applies
 * layers.json, while the lookups read whatever the tables hold at that moment. Rows are changed in
 * pairs so that the relation stays symmetric, and the epoch moves on with each such change.
 */
#include "engine/scene/Layers.h"

#include <array>

#include <nlohmann/json.hpp>

#include "engine/scene/Assets.h"

namespace engine {

namespace {
// The runtime's own layers; the game names the rest in its layers.json.
std::array<std::string, Layers::kCount> BuiltInNames() {
    // Slot 3 and those from 6 up stay empty; an empty name is what marks a slot as free for
    // LoadNames.
    std::array<std::string, Layers::kCount> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}

std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = BuiltInNames();
    return names;
}

bool LoadNames(const nlohmann::json& doc, std::string& error) {
    const auto names = doc.find("names");
    if (names == doc.end()) return true;
    if (!names->is_object()) {
        error = "layers.json: \"names\" must map layer names to numbers";
        return false;
    }
    for (const auto& [name, index] : names->items()) {
        // Compared as 64 bits before narrowing, so 4294967305 is refused instead of wrapping round
        // to 9.
        if (!index.is_number_integer() || index.get<int64_t>() < 0 || index.get<int64_t>() >= Layers::kCount) {
            error = "layers.json: layer \"" + name + "\" needs a number from 0 to " + std::to_string(Layers::kCount - 1);
            return false;
        }
        const auto slot = static_cast<size_t>(index.get<int64_t>());
        // Built-in names can be neither replaced nor repeated: "Player": 0 fails because slot 0 is
        // taken, "UI": 9 because that name exists. Entries accepted earlier from the same file
        // count too.
        if (name.empty() || !Names()[slot].empty() || Layers::NameToLayer(name) >= 0) {
            error = "layers.json: \"" + name + "\" at " + std::to_string(slot) + " clashes with a layer already named";
            return false;
        }
        Names()[slot] = name;
    }
    return true;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
    // An empty name must not match, or it would find the first unnamed slot.
    for (int i = 0; i < kCount; ++i)
        if (!name.empty() && Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return "";
    return Names()[static_cast<size_t>(layer)];
}

void Layers::SetName(int layer, const std::string& name) {
    if (layer >= 0 && layer < kCount) Names()[static_cast<size_t>(layer)] = name;
}

// Unknown names add no bit and raise no error: {"Water", "UI", "Nope"} gives bits 4 and 5, which
// is 48.
uint32_t Layers::GetMask(const std::vector<std::string>& names) {
    uint32_t mask = 0;
    for (auto& n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

namespace {
std::array<uint32_t, Layers::kCount>& Matrix() {
    static std::array<uint32_t, Layers::kCount> rows = [] {
        std::array<uint32_t, Layers::kCount> r{};
        // All bits set means each layer meets every layer, itself included.
        r.fill(~0u);
        return r;
    }();
    return rows;
}
uint64_t matrixEpoch = 0;
}  // namespace

uint64_t Layers::MatrixEpoch() { return matrixEpoch; }

// The & 31 keeps the index inside the table, so 33 reads row 1.
uint32_t Layers::CollisionMask(int layer) { return Matrix()[static_cast<size_t>(layer & 31)]; }

// Both rows change together: ignoring 4 and 9 clears bit 9 in row 4 and bit 4 in row 9, so Collide
// answers alike in either order. Out-of-range layers are dropped before the epoch moves.
void Layers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return;
    auto& rows = Matrix();
    ++matrixEpoch;
    if (ignore) {
        rows[static_cast<size_t>(a)] &= ~(1u << b);
        rows[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        rows[static_cast<size_t>(a)] |= 1u << b;
        rows[static_cast<size_t>(b)] |= 1u << a;
    }
}

bool Layers::Load(const Assets& assets, std::string& error) {
    // Resetting first keeps names and pairs of an earlier load from leaking into this one; with no
    // file, the built-in state is a valid result.
    Names() = BuiltInNames();
    Matrix().fill(~0u);
    // The fill bypasses IgnoreLayerCollision, so the epoch has to be moved here.
    ++matrixEpoch;
    if (!assets.Exists("layers.json")) return true;
    nlohmann::json doc;
    if (!assets.ReadJson("layers.json", doc, error)) return false;
    // Names come before pairs, because the pairs may use names this file defines.
    if (!LoadNames(doc, error)) return false;
    const auto list = doc.find("ignoreCollisions");
    if (list == doc.end()) return true;
    if (!list->is_array()) {
        error = "layers.json: \"ignoreCollisions\" must be a list of layer name pairs";
        return false;
    }
    // Pairs are gathered first and applied after the whole list has passed, so a bad entry leaves
    // all layers still meeting.
    std::vector<std::pair<int, int>> pairs;
    for (const auto& entry : *list) {
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() || !entry[1].is_string()) {
            error = "layers.json: " + entry.dump() + " is not a pair of layer names";
            return false;
        }
        const int a = NameToLayer(entry[0].get<std::string>()), b = NameToLayer(entry[1].get<std::string>());
        if (a < 0 || b < 0) {
            error = "layers.json: unknown layer in " + entry.dump();
            return false;
        }
        pairs.emplace_back(a, b);
    }
    for (auto [a, b] : pairs) IgnoreLayerCollision(a, b);
    return true;
}

}  // namespace engine
