#pragma once
#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/StoreFiles.h"

// Store file calls that go wrong on demand: the call numbered `failAt` (counting every call from
// 1) fails with `error`, or, with `crash`, that call and every later one throws, as if the game
// had been killed there. Writes can be cut short to `maxWrite` bytes.
struct FailingStoreFiles : engine::StoreFiles {
    struct Killed {};

    int failAt = 0;
    int error = EIO;
    bool crash = false;
    size_t maxWrite = 0;  // 0: whole writes
    int calls = 0;
    std::vector<std::string> opened;
    std::set<int> open;

    bool Fails() {
        ++calls;
        if (crash && failAt && calls >= failAt) throw Killed{};
        if (calls != failAt) return false;
        errno = error;
        return true;
    }
    // What a killed game leaves open is closed by its end.
    ~FailingStoreFiles() override {
        for (int fd : open) engine::StoreFiles::Close(fd);
    }

    int Open(const char* path, int flags, mode_t mode) override {
        if (Fails()) return -1;
        opened.push_back(path);
        int fd = engine::StoreFiles::Open(path, flags, mode);
        if (fd >= 0) open.insert(fd);
        return fd;
    }
    ssize_t Read(int fd, void* data, size_t size) override {
        return Fails() ? -1 : engine::StoreFiles::Read(fd, data, size);
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        if (Fails()) return -1;
        return engine::StoreFiles::Write(fd, data, maxWrite ? std::min(size, maxWrite) : size);
    }
    // Only the order of calls matters here, not a power cut: skipping the real sync keeps
    // thousands of saves quick.
    int Fsync(int) override { return Fails() ? -1 : 0; }
    // A failed close still lets go of the descriptor, as close(2) does.
    int Close(int fd) override {
        bool failed = Fails();
        open.erase(fd);
        int rc = engine::StoreFiles::Close(fd);
        return failed ? -1 : rc;
    }
    int Rename(const char* from, const char* to) override {
        return Fails() ? -1 : engine::StoreFiles::Rename(from, to);
    }
    int Unlink(const char* path) override { return Fails() ? -1 : engine::StoreFiles::Unlink(path); }
};
