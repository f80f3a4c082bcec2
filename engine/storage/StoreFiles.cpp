/*
 * Forwards each call unchanged to the system function behind it, so results and errno reach the
 * caller as they are: a read or write may be short, and an interrupted call is not retried.
 */
#include "engine/storage/StoreFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

int StoreFiles::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t StoreFiles::Read(int fd, void* data, size_t size) { return ::read(fd, data, size); }
ssize_t StoreFiles::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int StoreFiles::Fsync(int fd) { return ::fsync(fd); }
int StoreFiles::Close(int fd) { return ::close(fd); }
int StoreFiles::Rename(const char* from, const char* to) { return std::rename(from, to); }
int StoreFiles::Unlink(const char* path) { return ::unlink(path); }

}  // namespace engine
