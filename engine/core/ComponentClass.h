#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine::detail {

// What the runtime has learnt about one concrete component class:
// - which frame hooks it has: the base versions report their own calls, and from then on no
//   object of the class is offered that hook (a hidden menu's hundred labels included);
// - what it is among the types it has been asked for: GetComponent tries every component of an
//   object in turn, and a failed dynamic_cast compares type names string by string, so each
//   class answers each type once and keeps the answer (in room made with the record, so a
//   frame never allocates for it; the game asks for about fifty types, and any beyond the room
//   are answered by dynamic_cast every time).
struct ComponentClass {
    static constexpr std::int32_t kUntested = INT32_MIN, kNotA = INT32_MAX;
    static constexpr size_t kCachedTypes = 128;
    ComponentClass() { offsets.fill(kUntested); }
    const std::type_info* type = nullptr;
    unsigned char frameHooks = 0xff;  // may have these (Component::kUpdateHook and the others)
    std::array<std::int32_t, kCachedTypes> offsets;  // by cast type id: where the type sits in the object
};

// One record per class for the life of the program.
ComponentClass& ClassOf(const std::type_info& type);

size_t NextCastTypeId();
template <class T>
size_t CastTypeId() {
    static const size_t id = NextCastTypeId();
    return id;
}

}  // namespace engine::detail
