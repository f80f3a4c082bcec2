/*
 * Replaces a file by writing a temporary beside it and renaming that over the target, after
 * sweeping out temporaries of earlier saves. TemporaryName and TemporaryWriter are the two halves
 * of one name format and must change together. Opening, writing, syncing and renaming go through
 * StoreFiles and report their errors in errno, while listing the folder and testing processes use
 * the system directly.
 */
#include "engine/storage/DurableWrite.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {
// No save takes this long; a temporary this old is nobody's, whoever has its number now.
constexpr auto kStaleAfter = std::chrono::minutes(1);

// For "save.json", process 412 and serial 3 this gives "save.json.412-3.tmp".
std::filesystem::path TemporaryName(const std::filesystem::path& file, pid_t pid, unsigned serial) {
    return file.string() + "." + std::to_string(pid) + "-" + std::to_string(serial) + ".tmp";
}

// The writer's process of "<file name>.<pid>-<serial>.tmp", or 0 for any other name.
pid_t TemporaryWriter(const std::string& name, const std::string& fileName) {
    const std::string_view suffix = ".tmp";
    // The length test comes first: it guards the index into `name` and demands at least one
    // character between the dot and ".tmp".
    if (name.size() <= fileName.size() + 1 + suffix.size() || name.compare(0, fileName.size(), fileName) != 0 ||
        name[fileName.size()] != '.' || !name.ends_with(suffix))
        return 0;
    const char* first = name.data() + fileName.size() + 1;
    const char* last = name.data() + name.size() - suffix.size();
    pid_t pid = 0;
    unsigned serial = 0;
    // In "save.json.412-3.tmp" the first number ends at the dash with 412, and the second must end
    // exactly at ".tmp". "save.json.old.tmp" fails at once. A leading minus would parse, so pid <=
    // 0 is refused; kill() takes such values to mean process groups.
    auto [dash, e1] = std::from_chars(first, last, pid);
    if (e1 != std::errc() || dash == first || dash == last || *dash != '-' || pid <= 0) return 0;
    auto [end, e2] = std::from_chars(dash + 1, last, serial);
    return e2 == std::errc() && end == last && end != dash + 1 ? pid : 0;
}

// Signal 0 sends nothing and only tests for the process. EPERM means it exists but belongs to
// another user.
bool Running(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// A full disk or a signal may take only part of the text at a time.
bool WriteAll(StoreFiles& files, int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = files.Write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so one is supplied for the caller's message.
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

void RemoveStaleTemporaries(StoreFiles& files, const std::filesystem::path& file) {
    const std::string fileName = file.filename().string();
    std::error_code ec;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        const pid_t writer = TemporaryWriter(name, fileName);
        // is_regular_file follows links, so links are ruled out separately.
        if (!writer || entry.is_symlink(ec) || !entry.is_regular_file(ec)) continue;
        const auto written = entry.last_write_time(ec);
        // A 10-second-old temporary stays while its process runs but goes once the process has
        // ended; at two minutes it goes either way. If its age cannot be read, it stays.
        if (ec || (Running(writer) && now - written < kStaleAfter)) continue;
        if (files.Unlink(entry.path().c_str()) == 0) Log::Info("Removed " + name + ", left by a save that did not finish");
    }
}

bool WriteDurably(StoreFiles& files, const std::filesystem::path& file, const std::string& text, std::string& failure) {
    std::error_code ec;
    // An error here is not examined; a folder that is still missing makes the Open below fail.
    std::filesystem::create_directories(file.parent_path(), ec);
    RemoveStaleTemporaries(files, file);

    // A temporary name of our own: two running copies never write into one file.
    static std::atomic<unsigned> serial{0};
    std::filesystem::path tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // The serial is shared by all threads of the process, so two saves at once get different
        // names. O_EXCL refuses an existing file, and only that case tries the next number.
        tmp = TemporaryName(file, ::getpid(), serial++);
        fd = files.Open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    std::string failed;
    int error = 0;
    // Keeps the first failure only and copies errno at once, before the clean-up calls can change
    // it.
    auto fail = [&](const std::string& step) {
        if (!failed.empty()) return;
        failed = step;
        error = errno;
    };
    if (fd < 0) {
        fail("create " + tmp.filename().string());
    } else {
        // The sync must come before the rename; otherwise a crash could leave the new name on a
        // file whose contents never reached the disk. Close runs in any case, so the descriptor is
        // released after a failed write too.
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
