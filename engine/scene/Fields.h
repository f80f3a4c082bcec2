#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Component;

// A designer reference slot: the scene file names an object by path; the slot says what it
// must be (the object itself, its transform, or a component of a given type found on it).
struct RefSlot {
    enum class Kind { Object, Transform, Component } kind;
    std::string typeName;                       // for error messages
    std::function<bool(Component*)> accepts;    // Component kind only
    std::function<void(Object*)> set;           // GameObject*, Transform* or Component*
    bool required = false;
    std::function<bool()> isSet;
};

// A reference to a named asset (template, clip, dialogue, animator controller...).
struct AssetSlot {
    std::string kind;                                            // folder under assets/
    std::function<bool(const std::string& name, std::string& error)> set;
    bool required = false;
    std::function<bool()> isSet;
};

// A reference the component cannot work without: a scene that leaves it empty is refused
// ("<field> is not set") when it loads and by the scene checker.
enum class FieldRule { Optional, Required };
inline constexpr FieldRule Required = FieldRule::Required;

class FieldVisitor;

struct ListSlot {
    std::function<void(size_t)> resize;
    std::function<size_t()> size;
    std::function<void(FieldVisitor&, size_t index)> visitElement;  // visits field "" of element
};

template <class T>
concept HasFields = requires(T t, FieldVisitor& v) { t.Fields(v); };

// Assets loaded by name; specialised (or given a static Kind()) per asset type.
template <class T>
struct AssetRef {
    std::string name;
    std::shared_ptr<const T> asset;
    const T* get() const { return asset.get(); }
    const T* operator->() const { return asset.get(); }
    const T& operator*() const { return *asset; }
    explicit operator bool() const { return asset != nullptr; }
};

bool LoadAssetInto(const std::string& kind, const std::string& name, std::shared_ptr<const void>& out,
                   std::string& error, const std::type_info& type);

// Visits a component's designer-set fields: loading, checking and writing scene files all
// go through this one description.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Value(std::string_view name, bool& v) = 0;
    virtual void Value(std::string_view name, int& v) = 0;
    virtual void Value(std::string_view name, float& v) = 0;
    virtual void Value(std::string_view name, std::string& v) = 0;
    virtual void Value(std::string_view name, glm::vec2& v) = 0;
    virtual void Value(std::string_view name, glm::vec3& v) = 0;
    virtual void Value(std::string_view name, glm::vec4& v) = 0;   // colours: [r, g, b, a] or "#RRGGBB(AA)"
    virtual void Value(std::string_view name, glm::quat& v) = 0;   // written as Euler degrees
    virtual void Ref(std::string_view name, RefSlot slot) = 0;
    virtual void Asset(std::string_view name, AssetSlot slot) = 0;
    virtual void List(std::string_view name, ListSlot slot) = 0;
    virtual void Struct(std::string_view name, std::function<void(FieldVisitor&)> fields) = 0;

    template <class T>
    void Field(std::string_view name, T& v) {
        if constexpr (std::is_enum_v<T>) {
            int i = static_cast<int>(v);
            Value(name, i);
            v = static_cast<T>(i);
        } else if constexpr (HasFields<T>) {
            Struct(name, [&v](FieldVisitor& inner) { v.Fields(inner); });
        } else {
            Value(name, v);
        }
    }

    template <class T>
    void Field(std::string_view name, Handle<T>& h, FieldRule rule = FieldRule::Optional) {
        RefSlot slot;
        slot.required = rule == FieldRule::Required;
        slot.isSet = [&h] { return static_cast<bool>(h); };
        if constexpr (std::is_same_v<T, GameObject>) {
            slot.kind = RefSlot::Kind::Object;
            slot.typeName = "GameObject";
            slot.set = [&h](Object* o) { h = Handle<T>(static_cast<GameObject*>(o)); };
        } else if constexpr (std::is_same_v<T, Transform>) {
            slot.kind = RefSlot::Kind::Transform;
            slot.typeName = "Transform";
            slot.set = [&h](Object* o) { h = Handle<T>(static_cast<Transform*>(o)); };
        } else {
            slot.kind = RefSlot::Kind::Component;
            slot.typeName = TypeLabel<T>();
            slot.accepts = [](Component* c) { return dynamic_cast<T*>(c) != nullptr; };
            slot.set = [&h](Object* o) { h = Handle<T>(dynamic_cast<T*>(static_cast<Component*>(o))); };
        }
        Ref(name, std::move(slot));
    }

    template <class T>
    void Field(std::string_view name, AssetRef<T>& ref, FieldRule rule = FieldRule::Optional) {
        AssetSlot slot;
        slot.required = rule == FieldRule::Required;
        slot.isSet = [&ref] { return static_cast<bool>(ref); };
        slot.kind = T::AssetKind();
        slot.set = [&ref](const std::string& assetName, std::string& error) {
            std::shared_ptr<const void> raw;
            if (!LoadAssetInto(T::AssetKind(), assetName, raw, error, typeid(T))) return false;
            ref.name = assetName;
            ref.asset = std::static_pointer_cast<const T>(raw);
            return true;
        };
        Asset(name, std::move(slot));
    }

    template <class T>
    void Field(std::string_view name, std::vector<T>& list) {
        ListSlot slot;
        slot.resize = [&list](size_t n) { list.resize(n); };
        slot.size = [&list] { return list.size(); };
        slot.visitElement = [&list](FieldVisitor& v, size_t i) { v.Field("", list[i]); };
        List(name, std::move(slot));
    }

private:
    template <class T>
    static std::string TypeLabel();
};

std::string DemangledTypeName(const std::type_info& info);

// Adds "<field> is not set" for every required reference of the component that is empty.
void CheckRequiredFields(Component& component, std::vector<std::string>& errors);

template <class T>
std::string FieldVisitor::TypeLabel() {
    return DemangledTypeName(typeid(T));
}

}  // namespace engine
