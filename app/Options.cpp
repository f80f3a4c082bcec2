/*
 * Turns the command-line arguments into an Options value, or into an error message and an empty
 * optional. ParseOptions walks the list once, taking values through a local helper and checking
 * numbers with the small parsers above it; the first problem ends the parse. Rules that span
 * several options are checked after the walk, so the order of arguments does not matter to them.
 * Nothing is carried out here: flags are only recorded for the caller.
 */
#include "app/Options.h"

#include <cctype>
#include <cmath>
#include <charconv>

namespace app {

namespace {
// The whole string must be the number: "60fps" stops at the "f" and is refused, as are an empty
// string, a leading space or "+", and a value too big for T. An unsigned T also refuses "-1".
// Since out may already hold 60 when "60fps" fails, callers must not use it after false.
template <class T>
bool ParseWholeNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
// "1280x720": each side a whole number within what any screen offers.
bool ParseSize(const std::string& s, glm::ivec2& out) {
    // Splits at the first "x". "1280x" fails on its empty second half, and "1x2x3" fails because
    // "2x3" is not a whole number.
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    return ParseWholeNumber(s.substr(0, x), out.x) && ParseWholeNumber(s.substr(x + 1), out.y) && out.x >= 320 &&
           out.y >= 240 && out.x <= 16384 && out.y <= 16384;
}
// A value that is another option means the real value was left out ("--screenshot-at 1 --headless").
bool LooksLikeOption(const std::string& s) { return s.size() > 1 && s[0] == '-' && !std::isdigit(static_cast<unsigned char>(s[1])) && s[1] != '.'; }
// stod throws on text without a number and on overflow, and both become false. The used count
// refuses trailing text: "1.5s" uses 3 of 4 characters. isfinite is needed because stod accepts
// "inf" and "nan".
bool ParseSeconds(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out) && out >= 0;
    } catch (...) {
        return false;
    }
}
}  // namespace

// Written by hand, apart from ParseOptions, so a new option must be added in both places.
// ChooseLanguage also prints it after its own message.
std::string Usage() {
    return "usage: bonkeroo [options]\n"
           "  --headless            no window, no sound, fixed frame time\n"
           "  --fps N               headless frames per second (default 60)\n"
           "  --seed N              seed of the random source\n"
           "  --data-dir DIR        where saved progress and settings live\n"
           "  --assets DIR          look for assets here first (repeatable)\n"
           "  --scene NAME          start in this scene instead of the first\n"
           "  --dev                 development keys (N next level, P previous level)\n"
           "  --script FILE         play a script (see README)\n"
           "  --log FILE            also write the log to FILE\n"
           "  --list-scenes         print the build list and exit\n"
           "  --check-scenes        load every scene of the build list, report problems, exit\n"
           "  --fullscreen          start in fullscreen (F11 toggles)\n"
           "  --window WxH          window size, e.g. 1600x900 (kept in the settings otherwise)\n"
           "  --gles                draw through an OpenGL ES 3.0 context, as a phone does\n"
           "  --screenshot-at S F   write a PNG of the frame at S seconds to F (repeatable)\n"
           "  --language CODE       play in this language (zh, en), over the saved choice\n"
           "  --version             print the version and exit\n"
           "  --help                this text\n";
}

std::string VersionLine() { return std::string("bonkeroo ") + BONKEROO_VERSION + "\n"; }

// An option given twice keeps its last value, except --assets and --screenshot-at, which collect
// theirs in order.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Negative numbers get past this test, so "--fps -5" is reported as out of range and
            // not as a missing value.
            if (LooksLikeOption(args[i + 1])) {
                error = a + " needs a value, not the option \"" + args[i + 1] + "\"";
                return false;
            }
            // Stepping i here makes the main loop skip the value. The reference a was bound
            // earlier and still names the option, so later messages stay right.
            out = args[++i];
            return true;
        };
        std::string v;
        // --help and --version do not stop the walk; a bad option after them still fails the
        // parse.
        if (a == "--headless") o.headless = true;
        else if (a == "--dev") o.dev = true;
        else if (a == "--list-scenes") o.listScenes = true;
        else if (a == "--check-scenes") o.checkScenes = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--gles") o.gles = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--window") {
            glm::ivec2 size;
            if (!value(v)) return std::nullopt;
            if (!ParseSize(v, size)) {
                error = "--window needs WIDTHxHEIGHT from 320x240 up, not \"" + v + "\"";
                return std::nullopt;
            }
            o.window = size;
        }
        else if (a == "--fps") {
            if (!value(v)) return std::nullopt;
            // Parsed straight into o.fps, which is harmless on failure because o is then dropped.
            // The lower bound of 1 also keeps 1.0 / fps from dividing by zero in MakePlatform.
            if (!ParseWholeNumber(v, o.fps) || o.fps < 1 || o.fps > 1000) {
                error = "--fps needs a whole number from 1 to 1000, not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            unsigned long long s = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseWholeNumber(v, s)) {
                error = "--seed needs a whole number, not \"" + v + "\"";
                return std::nullopt;
            }
            // The seed is optional, so an explicit 0 still counts as given and replaces the
            // configured default.
            o.seed = s;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(v)) return std::nullopt;
            o.assetsDirs.push_back(v);
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--language") {
            if (!value(o.language)) return std::nullopt;
        } else if (a == "--log") {
            if (!value(o.logFile)) return std::nullopt;
        } else if (a == "--screenshot-at") {
            // The helper takes a single value, so this option checks its pair itself, both for
            // running off the end and for options standing in their place.
            if (i + 2 >= args.size() || LooksLikeOption(args[i + 1]) || LooksLikeOption(args[i + 2])) {
                error = "--screenshot-at needs SECONDS and FILE";
                return std::nullopt;
            }
            Screenshot s;
            if (!ParseSeconds(args[i + 1], s.seconds)) {
                error = "--screenshot-at needs seconds, not \"" + args[i + 1] + "\"";
                return std::nullopt;
            }
            s.file = args[i + 2];
            // Leaves i on FILE, and the loop's own step goes past it: with the option at index 0,
            // i becomes 2 and the next argument read is 3.
            i += 2;
            o.screenshots.push_back(s);
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    // Tested after the walk so that it holds whichever of the two options came first.
    if (o.headless && !o.screenshots.empty()) {
        error = "--screenshot-at needs a window to draw the frame; it cannot be used with --headless";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
