#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
class Runtime;
}

namespace app {

struct ScriptLine {
    int number = 0;
    std::string command;
    std::vector<std::string> args;  // split on spaces
    std::string text;               // everything after the command, as written

    // A numeric argument the command declared (checked when the script was read); a negative
    // index counts from the end.
    double Number(int index) const;
};

class ScriptRunner;

// A whole argument as a finite number; false when it is not one.
bool ParseNumber(const std::string& text, double& out);
bool ParseNumber(const std::string& text, float& out);

// What a command asks of the runner once it has run.
struct CommandResult {
    enum class Kind { Continue, Frames, Until, Fail, Quit } kind = Kind::Continue;
    int frames = 0;
    std::function<bool()> until;
    double timeout = 0;
    std::string message;

    static CommandResult Next() { return {}; }
    static CommandResult RunFrames(int n) { return {Kind::Frames, n, nullptr, 0, ""}; }
    static CommandResult RunUntil(std::function<bool()> f, double seconds, std::string what) {
        return {Kind::Until, 0, std::move(f), seconds, std::move(what)};
    }
    static CommandResult Failure(std::string why) { return {Kind::Fail, 0, nullptr, 0, std::move(why)}; }
    static CommandResult QuitNow() { return {Kind::Quit, 0, nullptr, 0, ""}; }
};

// An argument that must be a number from `min` to `max`; a negative index counts from the end.
struct NumberArg {
    int index;
    double min, max;
};

struct CommandSpec {
    int minArgs = 0;
    int maxArgs = 0;  // -1: any number (free text)
    std::function<CommandResult(ScriptRunner&, const ScriptLine&)> run;
    // Checked when the script is read, so a bad number refuses the script before it plays.
    std::vector<NumberArg> numbers = {};
};

// A play script: one command a line, '#' comments. Commands are a table, so later features
// add their own with AddCommand.
class ScriptRunner {
public:
    enum class Status { Running, Done, Failed, Quit };

    explicit ScriptRunner(engine::Runtime& rt, int fps);

    static void AddCommand(const std::string& name, CommandSpec spec);

    bool LoadFile(const std::string& path, std::string& error);
    bool LoadText(const std::string& text, std::string& error);

    // Runs commands until one needs frames to pass. Call before every frame.
    Status BeforeFrame();
    void AfterFrame();

    const std::string& failure() const { return failure_; }
    engine::Runtime& runtime() { return rt_; }
    int fps() const { return fps_; }
    engine::LogCapture& log() { return capture_; }
    size_t& logCursor() { return logCursor_; }
    // Pictures asked for by `screenshot FILE`, for the window build to take after the next frame.
    std::vector<std::string>& screenshotRequests() { return screenshots_; }
    // Finds TEXT in the log after the cursor; moves the cursor past the match.
    bool ConsumeLog(const std::string& text);
    // Whether TEXT was logged after the cursor; the cursor stays.
    bool LoggedSinceCursor(const std::string& text) const;

private:
    Status Fail(const ScriptLine& line, const std::string& why);

    engine::Runtime& rt_;
    int fps_;
    std::vector<ScriptLine> lines_;
    size_t pc_ = 0;
    int framesLeft_ = 0;
    std::function<bool()> until_;
    double deadline_ = 0;
    std::string untilWhat_;
    const ScriptLine* waitingLine_ = nullptr;
    std::string failure_;
    engine::LogCapture capture_;
    std::vector<std::string> screenshots_;
    size_t logCursor_ = 0;
    Status status_ = Status::Running;
};

}  // namespace app
