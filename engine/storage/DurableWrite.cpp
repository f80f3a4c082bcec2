#include "engine/storage/DurableWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {
// A full disk or a signal may take only part of the text at a time.
bool WriteAll(StoreFiles& files, int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = files.Write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

bool WriteDurably(StoreFiles& files, const std::filesystem::path& file, const std::string& text, std::string& failure) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);

    // A temporary name of our own: two running copies never write into one file.
    static std::atomic<unsigned> serial{0};
    std::filesystem::path tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = file.string() + "." + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".tmp";
        fd = files.Open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    std::string failed;
    int error = 0;
    auto fail = [&](const std::string& step) {
        if (!failed.empty()) return;
        failed = step;
        error = errno;
    };
    if (fd < 0) {
        fail("create " + tmp.filename().string());
    } else {
        if (!WriteAll(files, fd, text)) fail("write");
        else if (files.Fsync(fd) != 0) fail("sync");
        if (files.Close(fd) != 0) fail("close");
        if (failed.empty() && files.Rename(tmp.c_str(), file.c_str()) != 0) fail("rename");
        if (!failed.empty()) files.Unlink(tmp.c_str());
    }
    if (!failed.empty()) {
        failure = failed + ": " + std::strerror(error);
        return false;
    }
    // Make the rename itself durable; the new file is in place whatever this answers.
    int dir = files.Open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir >= 0) {
        files.Fsync(dir);
        files.Close(dir);
    }
    return true;
}

}  // namespace engine
