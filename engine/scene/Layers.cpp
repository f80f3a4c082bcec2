#include "engine/scene/Layers.h"

#include <array>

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

}  // namespace engine
