#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

namespace engine {

namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    std::function<double()> clock;
};
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    LogLine line{s.clock ? s.clock() : 0.0, level, std::string(text)};
    auto sinks = s.sinks;  // a sink may remove itself while writing
    for (auto& [id, sink] : sinks) sink(line);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    s.sinks[s.nextId] = std::move(sink);
    return s.nextId++;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }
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
    auto file = std::make_shared<std::ofstream>(path, std::ios::app);
    if (!*file) {
        Log::Error("Cannot open log file " + path);
        return 0;
    }
    return Log::AddSink([file](const LogLine& line) { *file << Log::Format(line) << '\n' << std::flush; });
}

LogCapture::LogCapture() : sink_(Log::AddSink([this](const LogLine& l) { lines_.push_back(l); })) {}
LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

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
