/*
 * Passes each log line to a shared set of sinks known by id. Write stamps the line with the
 * clock's time, or 0 if no clock is set, takes a list of the ids and calls the sinks in that
 * order. Sinks may add, remove or write during the call, because removals wait for the outermost
 * write. The console, file and capture sinks are all registered through AddSink.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

namespace engine {

namespace {
struct LogState {
    // Ordered by id, so sinks are called in the order they were added. Adding one during a write
    // does not move the function being called.
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    std::function<double()> clock;
    // The outermost write's line and list of sinks keep their storage from line to line.
    LogLine line{0, LogLevel::Info, {}};
    std::vector<int> ids;
    std::vector<int> removed;  // while writing: erased when the outermost write is done
    bool writing = false;
};

bool Removed(const LogState& s, int id) { return std::find(s.removed.begin(), s.removed.end(), id) != s.removed.end(); }
LogState& State() {
    // Created on first use, so logging works even from the constructors of other static objects.
    static LogState state;
    return state;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    if (s.sinks.empty()) return;
    // A sink may write a line itself (that one takes its own storage) or remove a sink, itself
    // included: that one stays in place until the outermost write is done.
    LogLine nested{0, level, {}};
    std::vector<int> nestedIds;
    const bool outer = !s.writing;
    LogLine& line = outer ? s.line : nested;
    std::vector<int>& ids = outer ? s.ids : nestedIds;
    line.time = s.clock ? s.clock() : 0.0;
    line.level = level;
    line.text.assign(text);
    ids.clear();
    // A sink added while this line is being written is not in the list and first gets the next
    // line.
    for (auto& entry : s.sinks) ids.push_back(entry.first);
    s.writing = true;
    for (int id : ids)
        if (auto it = s.sinks.find(id); it != s.sinks.end() && !Removed(s, id)) it->second(line);
    // A nested write leaves the flag and the pending removals alone, since the outer loop is still
    // running.
    if (!outer) return;
    s.writing = false;
    for (int id : s.removed) s.sinks.erase(id);
    s.removed.clear();
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    s.sinks[s.nextId] = std::move(sink);
    // Ids start at 1, which leaves 0 free for AddFileSink to report failure.
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    // Erasing at once could destroy the very function that is running.
    if (s.writing) s.removed.push_back(id);
    else s.sinks.erase(id);
}
void Log::SetClock(std::function<double()> clock) { State().clock = std::move(clock); }

char Log::LevelLetter(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return 'I';
        case LogLevel::Warning: return 'W';
        case LogLevel::Error: return 'E';
    }
    return '?';
}

std::string Log::Format(const LogLine& line) {
    char prefix[48];
    // A warning "low" at time 12.5 becomes "12.500 W low".
    std::snprintf(prefix, sizeof prefix, "%.3f %c ", line.time, LevelLetter(line.level));
    return prefix + line.text;
}

int AddConsoleSink() {
    return Log::AddSink([](const LogLine& line) {
        std::string text = Log::Format(line);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
}

int AddFileSink(const std::string& path) {
    // Shared because std::function needs a copyable callable and a stream is not one. The file
    // closes when the last copy of the sink goes.
    auto file = std::make_shared<std::ofstream>(path, std::ios::app);
    if (!*file) {
        // Reaches only the sinks added before this one.
        Log::Error("Cannot open log file " + path);
        return 0;
    }
    return Log::AddSink([file](const LogLine& line) { *file << Log::Format(line) << '\n' << std::flush; });
}

// The sink holds this object's address, so the destructor has to remove it.
LogCapture::LogCapture() : sink_(Log::AddSink([this](const LogLine& l) { lines_.push_back(l); })) {}
LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts lines, not occurrences: a line holding the text twice adds one.
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (auto& l : lines_) out.push_back(l.text);
    return out;
}

}  // namespace engine
