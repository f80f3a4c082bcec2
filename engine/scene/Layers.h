#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// 32 named layers; a mask has bit N set for layer N.
struct Layers {
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;

    static int NameToLayer(const std::string& name);  // -1 when unknown
    static std::string LayerToName(int layer);
    static void SetName(int layer, const std::string& name);
    static uint32_t GetMask(const std::vector<std::string>& names);
    // Every layer except "Ignore Raycast": what a ray sees unless told otherwise.
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);
};

}  // namespace engine
