#pragma once
#include <cstddef>

namespace engine {

// Timed sequences start and end all the time (a laugh every few seconds per clown): their
// coroutine frames are kept when freed and handed out again to the next of the same size class,
// so a running game does not go to the heap for them. Main thread only.
struct FramePool {
    static void* Take(std::size_t size);
    static void Give(void* frame, std::size_t size) noexcept;
};

}  // namespace engine
