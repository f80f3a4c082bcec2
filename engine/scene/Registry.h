#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;

// Every component type that a scene file may name registers once under its class name.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    static bool Add(std::string name) {
        Register(std::move(name), typeid(T), [] { return std::make_unique<T>(); });
        return true;
    }
    static void Register(std::string name, std::type_index type, Factory factory);
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool Has(std::string_view name);
    static std::string_view NameOf(std::type_index type);
    static std::vector<std::string> Names();
};

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
// Put once in the component's source file; the counter keeps the names apart when sources compile in batches.
#define REGISTER_COMPONENT(T) \
    [[maybe_unused]] static const bool ENGINE_CONCAT(registered_, __COUNTER__) = ::engine::ComponentRegistry::Add<T>(#T)
