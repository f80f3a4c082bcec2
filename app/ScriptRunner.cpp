/*
 * Reads a play script into lines and plays it one command at a time between the game's frames.
 * LoadText looks each command up in a table shared by all runners and checks its argument count
 * and declared numbers, so those mistakes show before anything runs. BeforeFrame then runs
 * commands until one asks for frames to pass, waits on a condition, fails or quits, and AfterFrame
 * counts those frames down. A caller loads first, then calls BeforeFrame and AfterFrame around
 * each frame. Log commands share one cursor into the captured log, so their order in the script
 * matters.
 */
#include "app/ScriptRunner.h"

#include <cmath>
#include <limits>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/Widgets.h"

namespace app {

namespace {
// The table is built on first use, so a command can be added before any runner exists, whatever
// the order of static initialisation.
std::map<std::string, CommandSpec>& Commands() {
    static std::map<std::string, CommandSpec> commands;
    return commands;
}
// Declared here for the constructor and LoadText; the body sits below, in the same unnamed
// namespace.
void RegisterBuiltins();

// With four arguments, -1 gives 3, the last one. Counting back past the start wraps round to a
// huge size_t, which CheckNumbers takes as an argument left out, so callers that index with the
// result need the count checked first.
size_t ArgumentIndex(const ScriptLine& line, int index) {
    return index < 0 ? line.args.size() - static_cast<size_t>(-index) : static_cast<size_t>(index);
}

// Stream output drops trailing zeros, so a limit of 1 reads "1" and not "1.000000"; 1e7 comes out
// as "1e+07".
std::string Shortest(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Why the line's declared numbers are unusable, or "".
std::string CheckNumbers(const CommandSpec& spec, const ScriptLine& line) {
    for (const NumberArg& a : spec.numbers) {
        size_t at = ArgumentIndex(line, a.index);
        if (at >= line.args.size()) continue;  // an optional number left out
        const std::string& text = line.args[at];
        double v = 0;
        // For example `frames -3` gives: "frames" needs a number from 0 to 1e+07, not "-3". Both
        // limits are themselves allowed.
        if (!ParseNumber(text, v) || v < a.min || v > a.max)
            return "\"" + line.command + "\" needs a number from " + Shortest(a.min) + " to " + Shortest(a.max) +
                   ", not \"" + text + "\"";
    }
    return "";
}
}  // namespace

// The parse result is ignored because CheckNumbers accepted the same text at load. That holds only
// for an index listed in the command's `numbers` and an argument that is present; with any other
// index the access may run past `args`, and text that can't be parsed gives 0.
double ScriptLine::Number(int index) const {
    double v = 0;
    ParseNumber(args[ArgumentIndex(*this, index)], v);
    return v;
}

// `fps` turns the seconds of `wait` into a count of frames, so it should be the rate at which the
// caller steps the game.
ScriptRunner::ScriptRunner(engine::Runtime& rt, int fps) : rt_(rt), fps_(fps) { RegisterBuiltins(); }

// A name already in the table is replaced. The table is static, so the change reaches every
// runner, including lines already loaded, because BeforeFrame looks the command up again when it
// runs.
void ScriptRunner::AddCommand(const std::string& name, CommandSpec spec) { Commands()[name] = std::move(spec); }

// LoadText's messages start with the line number, so adding the path gives the form "demo.txt:3:
// unknown command ...".
bool ScriptRunner::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open script " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (!LoadText(ss.str(), error)) {
        error = path + ":" + error;
        return false;
    }
    return true;
}

// Lines are appended, so a second load plays after the first. On a mistake reading stops there,
// and the good lines before it stay in `lines_`; don't play the script after a false.
bool ScriptRunner::LoadText(const std::string& text, std::string& error) {
    RegisterBuiltins();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++number;
        // '#' starts a comment at the start of a line or after a space ("<color=#00ff45>" is text).
        for (size_t hash = raw.find('#'); hash != std::string::npos; hash = raw.find('#', hash + 1))
            if (hash == 0 || std::isspace(static_cast<unsigned char>(raw[hash - 1]))) {
                // `press Jump # hop` becomes `press Jump ` here, and the trim that follows removes
                // the space left behind. That trim also takes the carriage return of a file with
                // Windows line ends.
                raw.erase(hash);
                break;
            }
        while (!raw.empty() && std::isspace(static_cast<unsigned char>(raw.back()))) raw.pop_back();
        size_t start = raw.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        raw = raw.substr(start);
        ScriptLine line;
        line.number = number;
        size_t sp = raw.find_first_of(" \t");
        line.command = raw.substr(0, sp);
        if (sp != std::string::npos) {
            // The end of the line is already trimmed, so something other than a blank must follow
            // the gap and the search can't come back empty. `text` keeps the spacing inside it as
            // written, while `args` loses it.
            line.text = raw.substr(raw.find_first_not_of(" \t", sp));
            std::istringstream words(line.text);
            std::string w;
            while (words >> w) line.args.push_back(w);
        }
        auto it = Commands().find(line.command);
        if (it == Commands().end()) {
            error = std::to_string(number) + ": unknown command \"" + line.command + "\"";
            return false;
        }
        int n = static_cast<int>(line.args.size());
        // This goes before CheckNumbers: a missing required number is reported here, as
        // CheckNumbers passes over arguments that aren't there.
        if (n < it->second.minArgs || (it->second.maxArgs >= 0 && n > it->second.maxArgs)) {
            error = std::to_string(number) + ": wrong number of arguments for \"" + line.command + "\"";
            return false;
        }
        if (std::string why = CheckNumbers(it->second, line); !why.empty()) {
            error = std::to_string(number) + ": " + why;
            return false;
        }
        lines_.push_back(std::move(line));
    }
    return true;
}

// With the cursor at 2 and a match in entry 3, the cursor moves to 4, so entry 2 can't be matched
// later either. A miss leaves the cursor where it was, which lets `until-log` ask again each
// frame.
bool ScriptRunner::ConsumeLog(const std::string& text) {
    auto& lines = capture_.lines();
    for (size_t i = logCursor_; i < lines.size(); ++i)
        if (lines[i].text.find(text) != std::string::npos) {
            logCursor_ = i + 1;
            return true;
        }
    return false;
}

bool ScriptRunner::LoggedSinceCursor(const std::string& text) const {
    auto& lines = capture_.lines();
    for (size_t i = logCursor_; i < lines.size(); ++i)
        if (lines[i].text.find(text) != std::string::npos) return true;
    return false;
}

ScriptRunner::Status ScriptRunner::Fail(const ScriptLine& line, const std::string& why) {
    failure_ = "script line " + std::to_string(line.number) + " (" + line.command +
               (line.text.empty() ? "" : " " + line.text) + "): " + why;
    status_ = Status::Failed;
    return status_;
}

ScriptRunner::Status ScriptRunner::BeforeFrame() {
    while (status_ == Status::Running) {
        // Tested before the end of the script, so a last `wait` plays out all its frames before
        // the runner reports Done.
        if (framesLeft_ > 0) return status_;
        if (until_) {
            // The condition is tried before the deadline, so a match that arrives on the very last
            // frame still passes. Once it holds, the loop goes straight on to the next command
            // without a frame between.
            if (until_()) {
                until_ = nullptr;
            } else if (rt_.time.unscaledTime + 1e-9 >= deadline_) {
                until_ = nullptr;
                return Fail(*waitingLine_, untilWhat_);
            } else {
                return status_;
            }
        }
        // `pc_` moves on before the command runs, so each line runs once even when it then waits
        // for many frames.
        if (pc_ >= lines_.size()) return status_ = Status::Done;
        const ScriptLine& line = lines_[pc_++];
        // LoadText refused unknown names and entries are never removed, so `at` finds the command.
        CommandResult r = Commands().at(line.command).run(*this, line);
        switch (r.kind) {
            case CommandResult::Kind::Continue: break;
            case CommandResult::Kind::Frames: framesLeft_ = r.frames; break;
            case CommandResult::Kind::Until:
                until_ = std::move(r.until);
                // Measured on unscaled time, so slowing the game's clock doesn't stretch the wait.
                // The 1e-9 in the check above absorbs rounding in the summed frame times. The loop
                // comes round at once, so a condition that already holds costs no frame, and a
                // timeout of 0 means one try.
                deadline_ = rt_.time.unscaledTime + r.timeout;
                untilWhat_ = r.message;
                // Points into `lines_`, so no script may be loaded while a wait is pending:
                // growing the vector could move the line that a timeout would report.
                waitingLine_ = &line;
                break;
            case CommandResult::Kind::Fail: return Fail(line, r.message);
            case CommandResult::Kind::Quit: return status_ = Status::Quit;
        }
    }
    return status_;
}

void ScriptRunner::AfterFrame() {
    // Pairs with the check in BeforeFrame: after `frames 2` the next command runs before the third
    // frame.
    if (framesLeft_ > 0) --framesLeft_;
}

bool ParseNumber(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        // "3s" is refused because only one character was used, and "inf" and "nan" because they
        // aren't finite. `stod` throws on text with no number or one out of range, which the catch
        // turns into false. `out` may have been written even when the answer is false.
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool ParseNumber(const std::string& text, float& out) {
    double d = 0;
    // A number that fits a double but not a float, such as 1e39, is refused instead of being cast.
    // Here `out` is untouched on failure.
    if (!ParseNumber(text, d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

namespace {

// A press and release of the primary pointer, as the window feeds them: at `point` the UI
// takes it first; a locked pointer (no point) goes straight to the game.
void PrimaryClick(engine::Runtime& rt, std::optional<glm::vec2> point) {
    // When the UI takes the press, the game never sees the button go down. The release goes to
    // both sides, so neither is left holding it.
    if (!point || !rt.ui().PrimaryDown(*point)) rt.input().FeedMouseButton(0, true);
    if (point) rt.ui().PrimaryUp(*point);
    rt.input().FeedMouseButton(0, false);
}

// A day of waiting is far beyond any run; the frame count must fit the runner's counter at any --fps.
constexpr double kMaxSeconds = 86400;
constexpr double kMaxFrames = 1e7;

// Runs once for the whole program. A command added after that under a built-in's name replaces the
// built-in for good; one added before it is overwritten.
void RegisterBuiltins() {
    static bool done = false;
    if (done) return;
    done = true;
    using R = CommandResult;
    ScriptRunner::AddCommand("wait", {1, 1,
                                      [](ScriptRunner& sr, const ScriptLine& l) {
                                          // `wait 0.5` at 60 fps is 30 frames, whatever the real
                                          // time taken. A result of 0 lets the next command run
                                          // before the same frame.
                                          return R::RunFrames(static_cast<int>(std::lround(l.Number(0) * sr.fps())));
                                      },
                                      {{0, 0, kMaxSeconds}}});
    ScriptRunner::AddCommand("screenshot", {1, -1, [](ScriptRunner& sr, const ScriptLine& l) {
                                                // Uses the whole text, so a file name may hold
                                                // spaces. The one frame keeps later commands from
                                                // changing the picture before it is drawn.
                                                sr.screenshotRequests().push_back(l.text);
                                                return R::RunFrames(1);
                                            }});
    ScriptRunner::AddCommand("frames", {1, 1,
                                        [](ScriptRunner&, const ScriptLine& l) {
                                            // A fraction is cut off: `frames 2.7` runs two.
                                            return R::RunFrames(static_cast<int>(l.Number(0)));
                                        },
                                        {{0, 0, kMaxFrames}}});
    ScriptRunner::AddCommand("press", {1, 1, [](ScriptRunner& sr, const ScriptLine& l) {
                                           sr.runtime().actions().Press(l.args[0]);
                                           return R::RunFrames(1);
                                       }});
    ScriptRunner::AddCommand("axis", {2, 2,
                                      [](ScriptRunner& sr, const ScriptLine& l) {
                                          sr.runtime().actions().SetAxis(l.args[0], static_cast<float>(l.Number(1)));
                                          // No frame passes, so several `axis` lines can set up
                                          // the same frame; a `wait` or `frames` has to follow for
                                          // the game to act on them.
                                          return R::Next();
                                      },
                                      {{1, -1, 1}}});
    ScriptRunner::AddCommand("click", {0, 0, [](ScriptRunner& sr, const ScriptLine&) {
                                           engine::Input& in = sr.runtime().input();
                                           PrimaryClick(sr.runtime(), in.cursorLocked() ? std::nullopt
                                                                                        : std::optional(in.mousePosition()));
                                           return R::RunFrames(1);
                                       }});
    ScriptRunner::AddCommand("key", {1, 1, [](ScriptRunner& sr, const ScriptLine& l) {
                                         engine::KeyCode k = engine::KeyFromName(l.args[0]);
                                         if (k == engine::KeyCode::None) return R::Failure("unknown key " + l.args[0]);
                                         // Down and up both go in before the same frame, so the
                                         // key is never held across frames.
                                         sr.runtime().input().FeedKey(k, true);
                                         sr.runtime().input().FeedKey(k, false);
                                         return R::RunFrames(1);
                                     }});
    ScriptRunner::AddCommand("button", {1, -1, [](ScriptRunner& sr, const ScriptLine& l) {
                                            engine::GameObject* go = sr.runtime().Find(l.text);
                                            if (!go) return R::Failure("no active object named " + l.text);
                                            // The pointer rests on the caption, as a finger would.
                                            engine::GameObject* over = go;
                                            if (auto* label = go->GetComponentInChildren<engine::Label>())
                                                over = label->gameObject();
                                            engine::EventSystem& ui = sr.runtime().ui();
                                            ui.Hover(over);
                                            engine::ScreenRect r = engine::ComputeRect(go, ui.canvasSize());
                                            // The click lands in the middle of the object's own
                                            // rect, not the caption's: corners (100, 40) and (300,
                                            // 80) give (200, 60).
                                            PrimaryClick(sr.runtime(), (r.min + r.max) * 0.5f);
                                            return R::RunFrames(1);
                                        }});
    ScriptRunner::AddCommand("expect-label", {2, -1, [](ScriptRunner& sr, const ScriptLine& l) {
                                                  const std::string& name = l.args[0];
                                                  engine::GameObject* go = sr.runtime().Find(name);
                                                  if (!go) return R::Failure("no active object named " + name);
                                                  auto* label = go->GetComponentInChildren<engine::Label>();
                                                  if (!label) return R::Failure(name + " shows no text");
                                                  // The name is the first word of the text, so it is
                                                  // found at the start: `expect-label Title Game Over`
                                                  // compares with "Game Over". The name can't hold
                                                  // spaces here, unlike in `button`.
                                                  std::string want = l.text.substr(l.text.find(name) + name.size());
                                                  want.erase(0, want.find_first_not_of(' '));
                                                  // The comparison is with the translated caption, so
                                                  // a script's expected words depend on the language
                                                  // in use.
                                                  std::string shown = sr.runtime().strings.Translate(label->text);
                                                  if (shown == want) return R::Next();
                                                  return R::Failure(name + " shows \"" + shown + "\"");
                                              }});
    ScriptRunner::AddCommand("expect-scene", {1, 1, [](ScriptRunner& sr, const ScriptLine& l) {
                                                  const auto& now = sr.runtime().scenes().activeScene().name;
                                                  if (now == l.args[0]) return R::Next();
                                                  return R::Failure("the scene is \"" + now + "\"");
                                              }});
    ScriptRunner::AddCommand("expect-log", {1, -1, [](ScriptRunner& sr, const ScriptLine& l) {
                                                if (sr.ConsumeLog(l.text)) return R::Next();
                                                return R::Failure("no such line logged since the last match");
                                            }});
    ScriptRunner::AddCommand("expect-no-log", {1, -1, [](ScriptRunner& sr, const ScriptLine& l) {
                                                   // Leaves the cursor alone, so a later `expect-log`
                                                   // still sees the same entries.
                                                   if (!sr.LoggedSinceCursor(l.text)) return R::Next();
                                                   return R::Failure("logged since the last match");
                                               }});
    ScriptRunner::AddCommand("until-log", {2, -1, [](ScriptRunner& sr, const ScriptLine& l) {
                                               const double s = l.Number(-1);
                                               const std::string& last = l.args.back();
                                               // Searching from the end finds the time itself and
                                               // not the same digits earlier: `until-log wave 5 5`
                                               // waits for "wave 5", for up to 5 seconds.
                                               std::string text = l.text.substr(0, l.text.rfind(last));
                                               while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
                                                   text.pop_back();
                                               ScriptRunner* runner = &sr;
                                               // The condition runs on later frames, after this
                                               // call has returned, so it keeps its own copy of the
                                               // text and the runner's address.
                                               return R::RunUntil([runner, text] { return runner->ConsumeLog(text); }, s,
                                                                  "\"" + text + "\" was not logged within " + last + " s");
                                           },
                                           {{-1, 0, kMaxSeconds}}});
    ScriptRunner::AddCommand("quit", {0, 0, [](ScriptRunner&, const ScriptLine&) { return R::QuitNow(); }});
}

}  // namespace

}  // namespace app
