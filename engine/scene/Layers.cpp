#include "engine/scene/Layers.h"

#include <array>

#include <nlohmann/json.hpp>

#include "engine/scene/Assets.h"

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "Interactable";
        n[9] = "Player";
        n[10] = "Character";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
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
        r.fill(~0u);
        return r;
    }();
    return rows;
}
}  // namespace

uint32_t Layers::CollisionMask(int layer) { return Matrix()[static_cast<size_t>(layer & 31)]; }

void Layers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return;
    auto& rows = Matrix();
    if (ignore) {
        rows[static_cast<size_t>(a)] &= ~(1u << b);
        rows[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        rows[static_cast<size_t>(a)] |= 1u << b;
        rows[static_cast<size_t>(b)] |= 1u << a;
    }
}

bool Layers::LoadCollisions(const Assets& assets, std::string& error) {
    Matrix().fill(~0u);
    if (!assets.Exists("layers.json")) return true;
    nlohmann::json doc;
    if (!assets.ReadJson("layers.json", doc, error)) return false;
    const auto list = doc.find("ignoreCollisions");
    if (list == doc.end()) return true;
    if (!list->is_array()) {
        error = "layers.json: \"ignoreCollisions\" must be a list of layer name pairs";
        return false;
    }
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
