#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Fields.h"

namespace engine {

class GameObject;

// Resolves a designer reference path to an object, or null.
using RefResolver = std::function<GameObject*(const std::string& path)>;

// Reads designer-set values from JSON into a component (or data asset), collecting every
// problem with the place it was found. Keys the component does not have are errors.
class JsonFieldReader : public FieldVisitor {
public:
    JsonFieldReader(const nlohmann::json& values, std::string where, std::vector<std::string>& errors,
                    RefResolver resolver, std::set<std::string> ignoredKeys = {});

    void Value(std::string_view name, bool& v) override;
    void Value(std::string_view name, int& v) override;
    void Value(std::string_view name, float& v) override;
    void Value(std::string_view name, std::string& v) override;
    void Value(std::string_view name, glm::vec2& v) override;
    void Value(std::string_view name, glm::vec3& v) override;
    void Value(std::string_view name, glm::vec4& v) override;
    void Value(std::string_view name, glm::quat& v) override;
    void Ref(std::string_view name, RefSlot slot) override;
    void Asset(std::string_view name, AssetSlot slot) override;
    void List(std::string_view name, ListSlot slot) override;
    void Struct(std::string_view name, std::function<void(FieldVisitor&)> fields) override;

    // Reports keys that no field claimed. Call after visiting.
    void ReportUnknownKeys();

    // A reader over one bare value (a list element): field name "" is the value itself.
    static JsonFieldReader ForElement(const nlohmann::json& value, std::string where,
                                      std::vector<std::string>& errors, RefResolver resolver);

private:
    const nlohmann::json* Find(std::string_view name);
    void Fail(std::string_view name, const std::string& message);
    template <int N>
    bool Floats(std::string_view name, const nlohmann::json& j, float (&out)[N]);

    const nlohmann::json& values_;
    std::string where_;
    std::vector<std::string>& errors_;
    RefResolver resolver_;
    std::set<std::string> visited_;
    bool element_ = false;
};

bool ParseColor(const nlohmann::json& j, glm::vec4& out);

// Reads assets/<kind>/<name>.json into a data asset through its Fields().
bool ReadDataAsset(class Assets& assets, const std::string& kind, const std::string& name,
                   const std::function<void(FieldVisitor&)>& fields, std::string& error);

}  // namespace engine
