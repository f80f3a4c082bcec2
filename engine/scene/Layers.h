#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Assets;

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

    // Which layers meet in trigger pairs: every pair of layers, less those the game's
    // "layers.json" (its "ignoreCollisions" list of name pairs) keeps apart.
    static bool Collide(int a, int b) { return (CollisionMask(a) >> (b & 31)) & 1u; }
    static uint32_t CollisionMask(int layer);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    // Counts the changes to which layers meet, so a world can tell its copies are out of date.
    static uint64_t MatrixEpoch();
    // The game's layers: the runtime's own ("Default", "TransparentFX", "Ignore Raycast",
    // "Water", "UI") and the names in the assets' "layers.json" ("names": {"Player": 9}), every
    // layer meeting every other less the file's "ignoreCollisions". False (with the reason) for
    // a faulty file, whose later entries are then left out.
    static bool Load(const Assets& assets, std::string& error);
};

}  // namespace engine
