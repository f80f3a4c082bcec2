#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    double time;
    LogLevel level;
    std::string text;
};

// Process-wide log with several sinks. Lines are "<game time> <I|W|E> <text>"; colour markup
// in the text is kept as the caller wrote it.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetClock(std::function<double()> clock);

    static std::string Format(const LogLine& line);
    static char LevelLetter(LogLevel level);
};

// Console sink on standard output; the file sink appends to a path.
int AddConsoleSink();
int AddFileSink(const std::string& path);

// Collects every line while alive, for tests and the script runner.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    std::vector<std::string> Texts() const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int sink_;
};

}  // namespace engine
