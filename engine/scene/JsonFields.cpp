/*
 * Turns JSON into typed fields and collects what is wrong with it. An object's Fields() calls back
 * into the reader, which looks the key up, checks the type and either writes the value or appends
 * a message that begins with the place. An absent key leaves the field as it was, so values set at
 * construction act as defaults. Lists and structs are read by nested readers that add to the same
 * error list. ReportUnknownKeys has to run after the visit, since it compares the object's keys
 * with those looked up so far.
 */
#include "engine/scene/JsonFields.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ParseJson.h"
#include "engine/scene/Assets.h"

namespace engine {

using nlohmann::json;

// Keeps what follows the last "::", so engine::Transform becomes "Transform"; if demangling fails,
// the raw name goes through the same cut.
std::string DemangledTypeName(const std::type_info& info) {
    int status = 0;
    char* d = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string out = status == 0 ? d : info.name();
    // The demangler allocates its result with malloc, so it must go back through free, which also
    // accepts the null left by a failure.
    std::free(d);
    auto colon = out.rfind("::");
    return colon == std::string::npos ? out : out.substr(colon + 2);
}

// Ignored keys simply start out as visited, which keeps ReportUnknownKeys quiet about them. The
// JSON and the error list are held by reference and must outlive the reader.
JsonFieldReader::JsonFieldReader(const json& values, std::string where, std::vector<std::string>& errors,
                                 RefResolver resolver, std::set<std::string> ignoredKeys)
    : values_(values), where_(std::move(where)), errors_(errors), resolver_(std::move(resolver)),
      visited_(std::move(ignoredKeys)) {}

JsonFieldReader JsonFieldReader::ForElement(const json& value, std::string where, std::vector<std::string>& errors,
                                            RefResolver resolver) {
    JsonFieldReader r(value, std::move(where), errors, std::move(resolver));
    r.element_ = true;
    return r;
}

// A list element has no key, so the name is disregarded and the bare value returned. Otherwise the
// key counts as visited once asked for, whatever its value, so a value of the wrong type is not
// also reported as unknown.
const json* JsonFieldReader::Find(std::string_view name) {
    if (element_) return &values_;
    if (!values_.is_object()) return nullptr;
    visited_.insert(std::string(name));
    auto it = values_.find(std::string(name));
    return it == values_.end() ? nullptr : &*it;
}

// An element's place already ends in its index, so no field name is added: the third entry of
// "points" gives: field "points"[2]: expected a number.
void JsonFieldReader::Fail(std::string_view name, const std::string& message) {
    std::string field = element_ ? "" : " field \"" + std::string(name) + "\"";
    errors_.push_back(where_ + field + ": " + message);
}

void JsonFieldReader::ReportUnknownKeys() {
    if (element_ || !values_.is_object()) return;
    for (auto& [key, v] : values_.items())
        if (!visited_.count(key)) errors_.push_back(where_ + ": unknown field \"" + key + "\"");
}

void JsonFieldReader::Value(std::string_view name, bool& v) {
    if (const json* j = Find(name)) {
        if (j->is_boolean()) v = j->get<bool>();
        else Fail(name, "expected true or false");
    }
}

void JsonFieldReader::Value(std::string_view name, int& v) {
    if (const json* j = Find(name)) {
        // The test is on how the number is stored: 3 passes, while 3.0 is parsed as floating point
        // and refused.
        if (!j->is_number_integer()) Fail(name, "expected a whole number");
        else if (!JsonInt(*j, v)) Fail(name, "whole number out of range");
    }
}

void JsonFieldReader::Value(std::string_view name, float& v) {
    if (const json* j = Find(name)) {
        if (!j->is_number()) Fail(name, "expected a number");
        else if (!JsonFloat(*j, v)) Fail(name, "number out of range");
    }
}

void JsonFieldReader::Value(std::string_view name, std::string& v) {
    if (const json* j = Find(name)) {
        if (j->is_string()) v = j->get<std::string>();
        else Fail(name, "expected a text");
    }
}

// Fills the caller's scratch array, not the field. Callers assign the field only on true, so a
// list that fails at its second number leaves the old vector whole.
template <int N>
bool JsonFieldReader::Floats(std::string_view name, const json& j, float (&out)[N]) {
    if (!j.is_array() || j.size() != N) {
        Fail(name, "expected a list of " + std::to_string(N) + " numbers");
        return false;
    }
    for (int i = 0; i < N; ++i) {
        if (!JsonFloat(j[static_cast<size_t>(i)], out[i])) {
            Fail(name, "expected a list of " + std::to_string(N) + " numbers in range");
            return false;
        }
    }
    return true;
}

void JsonFieldReader::Value(std::string_view name, glm::vec2& v) {
    if (const json* j = Find(name)) {
        float f[2];
        if (Floats(name, *j, f)) v = {f[0], f[1]};
    }
}

void JsonFieldReader::Value(std::string_view name, glm::vec3& v) {
    if (const json* j = Find(name)) {
        float f[3];
        if (Floats(name, *j, f)) v = {f[0], f[1], f[2]};
    }
}

// Writes out only on success, so a refused colour leaves the field's earlier value. Numbers in a
// list are taken as they stand, not divided by 255.
bool ParseColor(const json& j, glm::vec4& out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        // Alpha starts at 255 so that the short form is opaque. "#FF8000" has 7 characters, giving
        // three rounds that read "FF", "80" and "00" at offsets 1, 3 and 5: 255, 128, 0, then
        // about (1, 0.5, 0, 1) after the division.
        unsigned vals[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            char* end = nullptr;
            std::string byte = s.substr(1 + 2 * i, 2);
            vals[i] = static_cast<unsigned>(std::strtoul(byte.c_str(), &end, 16));
            // Parsing stops at the first character that is not a hex digit, so anything left over,
            // as in "1G", refuses the colour.
            if (*end) return false;
        }
        out = glm::vec4(vals[0], vals[1], vals[2], vals[3]) / 255.0f;
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        glm::vec4 c(1);
        for (size_t i = 0; i < j.size(); ++i)
            if (!JsonFloat(j[i], c[static_cast<int>(i)])) return false;
        out = c;
        return true;
    }
    return false;
}

void JsonFieldReader::Value(std::string_view name, glm::vec4& v) {
    if (const json* j = Find(name))
        if (!ParseColor(*j, v)) Fail(name, "expected a colour: \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]");
}

void JsonFieldReader::Value(std::string_view name, glm::quat& v) {
    if (const json* j = Find(name)) {
        float f[3];
        if (Floats(name, *j, f)) v = EulerDegrees({f[0], f[1], f[2]});
    }
}

void JsonFieldReader::Ref(std::string_view name, RefSlot slot) {
    const json* j = Find(name);
    // An absent key and an explicit null both leave the slot empty without an error here; whether
    // it may stay empty is for CheckRequiredFields to say.
    if (!j || j->is_null()) return;
    if (!j->is_string()) {
        Fail(name, "expected the path of a scene object");
        return;
    }
    std::string path = j->get<std::string>();
    // Without a resolver every path counts as unresolved, which is the case for data assets.
    GameObject* go = resolver_ ? resolver_(path) : nullptr;
    if (!go) {
        Fail(name, "reference \"" + path + "\" points at nothing");
        return;
    }
    switch (slot.kind) {
        case RefSlot::Kind::Object: slot.set(go); return;
        case RefSlot::Kind::Transform: slot.set(go->transform()); return;
        case RefSlot::Kind::Component:
            // The first component that fits wins, so with several of one type on the object the
            // order of components() decides.
            for (auto& c : go->components())
                if (slot.accepts(c.get())) {
                    slot.set(c.get());
                    return;
                }
            Fail(name, "reference \"" + path + "\" has no " + slot.typeName);
            return;
    }
}

void JsonFieldReader::Asset(std::string_view name, AssetSlot slot) {
    const json* j = Find(name);
    if (!j || j->is_null()) return;
    if (!j->is_string()) {
        Fail(name, "expected the name of a " + slot.kind + " asset");
        return;
    }
    std::string error;
    if (!slot.set(j->get<std::string>(), error)) Fail(name, error);
}

void JsonFieldReader::List(std::string_view name, ListSlot slot) {
    const json* j = Find(name);
    if (!j) return;
    if (!j->is_array()) {
        Fail(name, "expected a list");
        return;
    }
    // Sized before the visit because each element is filled in place by index. A faulty element
    // keeps its slot, so later indexes still match the file.
    slot.resize(j->size());
    for (size_t i = 0; i < j->size(); ++i) {
        std::string where = where_ + (element_ ? "" : " field \"" + std::string(name) + "\"") + "[" +
                            std::to_string(i) + "]";
        auto r = ForElement((*j)[i], where, errors_, resolver_);
        slot.visitElement(r, i);
    }
}

void JsonFieldReader::Struct(std::string_view name, std::function<void(FieldVisitor&)> fields) {
    const json* j = Find(name);
    if (!j) return;
    if (!j->is_object()) {
        Fail(name, "expected an object");
        return;
    }
    std::string where = where_ + (element_ ? "" : " field \"" + std::string(name) + "\"");
    // The nested reader has a visited set of its own and no ignored keys, so it must report its
    // unknown keys itself, under the longer place name.
    JsonFieldReader r(*j, where, errors_, resolver_);
    fields(r);
    r.ReportUnknownKeys();
}

bool ReadDataAsset(Assets& assets, const std::string& kind, const std::string& name,
                   const std::function<void(FieldVisitor&)>& fields, std::string& error) {
    json doc;
    std::string file = kind + "/" + name + ".json";
    if (!assets.ReadJson(file, doc, error)) return false;
    std::vector<std::string> errors;
    JsonFieldReader r(doc, file, errors, nullptr);
    fields(r);
    r.ReportUnknownKeys();
    if (!errors.empty()) {
        // The caller has room for one message, so just the first problem is passed on, though one
        // unknown key is enough to refuse the asset.
        error = errors.front();
        return false;
    }
    return true;
}

}  // namespace engine
