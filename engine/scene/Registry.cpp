/*
 * Maps component names to factories, and types back to names, so that a component can be created
 * from text and its type named again. Both tables sit in a function-local static built on first
 * use, because registration can run during the static initialisation of other sources, whose order
 * is not fixed.
 */
#include "engine/scene/Registry.h"

#include <map>
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {

namespace {
struct Tables {
    // The transparent comparison lets find take a string_view without building a string.
    std::map<std::string, ComponentRegistry::Factory, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> names;
};
Tables& T() {
    static Tables t;
    return t;
}
}  // namespace

void ComponentRegistry::Register(std::string name, std::type_index type, Factory factory) {
    T().names[type] = name;
    T().byName[std::move(name)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto it = T().byName.find(name);
    return it == T().byName.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) { return T().byName.find(name) != T().byName.end(); }

// The view points into the table, so registering the type again under another name can invalidate
// it. An unregistered type gives an empty view.
std::string_view ComponentRegistry::NameOf(std::type_index type) {
    auto it = T().names.find(type);
    return it == T().names.end() ? std::string_view{} : std::string_view(it->second);
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, f] : T().byName) out.push_back(name);
    return out;
}

}  // namespace engine
