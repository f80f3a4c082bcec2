#pragma once
#include <sys/types.h>

#include <cstddef>

namespace engine {

// The file calls the store makes, POSIX style (-1 and errno on failure). Tests put one in that
// fails at chosen calls, to show a failed save never costs the saved file.
class StoreFiles {
public:
    virtual ~StoreFiles() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* data, size_t size);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
};

}  // namespace engine
