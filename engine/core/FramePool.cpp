#include "engine/core/FramePool.h"

#include <array>
#include <new>

namespace engine {

namespace {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are kept; bigger ones are rare

struct Free {
    Free* next;
};
std::array<Free*, kClasses> pools{};

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

void* FramePool::Take(std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer must see every frame freed, to catch a resumed destroyed one.
    return ::operator new(size);
#else
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (Free* f = pools[c]) {
        pools[c] = f->next;
        return f;
    }
    return ::operator new(c * kGrain);
#endif
}

void FramePool::Give(void* frame, std::size_t size) noexcept {
#if defined(__SANITIZE_ADDRESS__)
    ::operator delete(frame);
#else
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<Free*>(frame);
    f->next = pools[c];
    pools[c] = f;
#endif
}

}  // namespace engine
