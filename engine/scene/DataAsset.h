/*
 * Lets a plain data type be loaded as a named asset. The macro defines a constant whose
 * initialisation registers a loader for T; that loader makes a fresh T and fills it through its
 * own Fields(). When reading fails the loader returns null with the reason in error, so a
 * half-filled object never leaves it.
 */
#pragma once
#include <memory>

#include "engine/scene/Assets.h"
#include "engine/scene/Fields.h"

namespace engine {

bool ReadDataAsset(Assets& assets, const std::string& kind, const std::string& name,
                   const std::function<void(FieldVisitor&)>& fields, std::string& error);

// A data asset type T has a static AssetKind() (its folder) and Fields(); register it once.
template <class T>
bool RegisterDataAsset() {
    Assets::RegisterLoader(T::AssetKind(), typeid(T),
                           [](Assets& assets, const std::string& name, std::string& error) -> std::shared_ptr<const void> {
                               auto t = std::make_shared<T>();
                               if (!ReadDataAsset(assets, T::AssetKind(), name,
                                                  [&](FieldVisitor& v) { t->Fields(v); }, error))
                                   return nullptr;
                               return t;
                           });
    return true;
}

}  // namespace engine

#define REGISTER_DATA_ASSET(T) \
    [[maybe_unused]] static const bool ENGINE_CONCAT(assetRegistered_, __LINE__) = ::engine::RegisterDataAsset<T>()
#ifndef ENGINE_CONCAT
// Operands of ## are not macro-expanded, so the outer macro is needed to turn __LINE__ into its
// number before the inner one pastes it.
#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#endif
