/*
 * Parses a JSON sound recipe into a Recipe, refusing unknown keys, wrong types and values out of
 * range, so that later code meets numbers within known limits. ReadRecipe takes the top level and
 * hands each layer to ReadLayer, which uses ReadFilter and ReadTriples for the nested parts. Each
 * Reader knows its place in the recipe and writes to one shared error string; a failure returns
 * false through every caller. Curve::At and NoteFrequency later turn stored points and note names
 * into numbers.
 */
#include "Recipe.h"

#include <cmath>
#include <fstream>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

namespace soundgen {

using nlohmann::json;

// Finds the first point at or after t and interpolates from the one before, so the points must be
// in time order, as CurveOf ensures. Points (0, 100) and (2, 300) give 150 at t = 0.5. Two points
// at one time make a step: the first value holds at that time, the second just after it.
double Curve::At(double t) const {
    if (points.empty()) return 0;
    if (t <= points.front().first) return points.front().second;
    for (size_t i = 1; i < points.size(); ++i) {
        auto [t1, v1] = points[i];
        if (t <= t1) {
            auto [t0, v0] = points[i - 1];
            double f = t1 > t0 ? (t - t0) / (t1 - t0) : 1;
            return v0 + (v1 - v0) * f;
        }
    }
    return points.back().second;
}

// A4 gives 12 * (4 + 1) + 9 = 69, the MIDI number of 440 Hz; 12 more doubles the frequency. Sharps
// and flats may cross the octave: B#3 and C4 are both 60.
double NoteFrequency(const std::string& name) {
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0;
    int semitone = kSemitone[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') semitone++, i++;
    else if (name[i] == 'b') semitone--, i++;
    // Exactly one octave digit must remain. Testing the length first keeps name[i] in range for a
    // name such as "A#".
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return 0;
    int midi = 12 * (name[i] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

namespace {
struct Reader {
    std::string where;
    std::string& error;

    // Keeps only the first message, so a caller that fails again on the way out cannot overwrite
    // it. Returning false lets callers write `return Fail(...)`.
    bool Fail(const std::string& why) {
        if (error.empty()) error = where + ": " + why;
        return false;
    }
    // A missing key leaves `out` as it was; a key of another type is refused, never thrown.
    bool Text(const json& j, const char* key, std::string& out) {
        if (!j.contains(key)) return true;
        if (!j[key].is_string()) return Fail(std::string("\"") + key + "\" must be a string");
        out = j[key].get<std::string>();
        return true;
    }
    // Without this a misspelt key would go unnoticed and its default be used. The callers first
    // make sure that `j` is an object.
    bool Keys(const json& j, const std::set<std::string>& allowed) {
        for (auto& [k, v] : j.items())
            if (!allowed.count(k)) return Fail("unknown key \"" + k + "\"");
        return true;
    }
    bool Number(const json& j, const char* key, double& out, double min, double max) {
        if (!j.contains(key)) return true;
        if (!j[key].is_number()) return Fail(std::string("\"") + key + "\" must be a number");
        double v = j[key].get<double>();
        // Negated so that a NaN is refused too.
        if (!(v >= min && v <= max))
            return Fail(std::string("\"") + key + "\" must be from " + std::to_string(min) + " to " + std::to_string(max));
        out = v;
        return true;
    }
    // A number, or a list of [seconds, value] points in time order; every value from min to max.
    bool CurveOf(const json& j, const char* key, Curve& out, double min, double max) {
        if (!j.contains(key)) return true;
        const json& c = j[key];
        std::string range = " from " + std::to_string(min) + " to " + std::to_string(max);
        if (c.is_number()) {
            double v = c.get<double>();
            if (!(v >= min && v <= max)) return Fail(std::string("\"") + key + "\" must be" + range);
            out.points = {{0, v}};
            return true;
        }
        if (!c.is_array() || c.empty()) return Fail(std::string("\"") + key + "\" must be a number or [[seconds, value], ...]");
        out.points.clear();
        for (auto& p : c) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                return Fail(std::string("\"") + key + "\" points are [seconds, value]");
            double t = p[0].get<double>(), v = p[1].get<double>();
            if (!(t >= 0 && t <= 90)) return Fail(std::string("\"") + key + "\" points are from 0 to 90 seconds");
            // Equal times pass, which is how a recipe writes a sudden step.
            if (!out.points.empty() && t < out.points.back().first)
                return Fail(std::string("\"") + key + "\" points must be in time order");
            if (!(v >= min && v <= max)) return Fail(std::string("\"") + key + "\" values must be" + range);
            out.points.emplace_back(t, v);
        }
        return true;
    }
};

bool ReadFilter(Reader& layer, const json& j, Filter& f) {
    if (!j.is_object()) return layer.Fail("\"filter\" must be an object");
    Reader r{layer.where + ": filter", layer.error};
    if (!r.Keys(j, {"type", "freq", "q"})) return false;
    std::string type;
    if (!r.Text(j, "type", type)) return false;
    if (type == "lowpass") f.type = Filter::Type::Lowpass;
    else if (type == "highpass") f.type = Filter::Type::Highpass;
    else if (type == "bandpass") f.type = Filter::Type::Bandpass;
    else return r.Fail("filter \"type\" is lowpass, highpass or bandpass");
    // CurveOf accepts a missing key, and an empty curve would read as 0 Hz.
    if (!j.contains("freq")) return r.Fail("a filter needs \"freq\"");
    return r.CurveOf(j, "freq", f.freq, 1, 30000) && r.Number(j, "q", f.q, 0.1, 30);
}

// A list of [a, b, c] number triples, each within its range.
template <class T>
bool ReadTriples(Reader& r, const json& j, const char* key, std::vector<T>& out, double T::*a, double T::*b,
                 double T::*c, const char* shape) {
    // `a`, `b` and `c` point to members of T, so the same code fills Formant (freq, q, gain) and
    // Mode (ratio, gain, decay).
    if (!j.contains(key)) return true;
    const json& list = j[key];
    if (!list.is_array() || list.empty()) return r.Fail(std::string("\"") + key + "\" is a list of " + shape);
    for (auto& item : list) {
        if (!item.is_array() || item.size() != 3 || !item[0].is_number() || !item[1].is_number() ||
            !item[2].is_number())
            return r.Fail(std::string("\"") + key + "\" entries are " + shape);
        T v;
        v.*a = item[0].get<double>(), v.*b = item[1].get<double>(), v.*c = item[2].get<double>();
        // One set of limits serves both types. The second number must be above 0 because for a
        // formant it is q, by which Biquad::Set divides.
        if (!(v.*a > 0 && v.*a < 30000 && v.*b > 0 && v.*b < 1000 && v.*c >= 0 && v.*c < 100))
            return r.Fail(std::string("\"") + key + "\" entries are " + shape + ", all positive");
        out.push_back(v);
    }
    return true;
}

// `index` counts from 0, so it is also the number of layers already read. Absent keys keep Layer's
// defaults.
bool ReadLayer(Reader& r, const json& j, int index, Layer& l) {
    if (!j.is_object()) return r.Fail("a layer is an object");
    if (!r.Keys(j, {"wave", "freq", "level", "start", "duration", "attack", "decay", "release", "gain", "vibrato",
                    "tremolo", "jitter", "shimmer", "breath", "filter", "formants", "formantShift", "modes", "count",
                    "period", "pitchStep", "gainStep", "pitchJitter", "gainJitter", "timeJitter", "notes", "step",
                    "legato", "follow", "comment"}))
        return false;
    using W = Layer::Wave;
    static const std::pair<const char*, W> kWaves[] = {
        {"sine", W::Sine},   {"square", W::Square},   {"saw", W::Saw},         {"triangle", W::Triangle},
        {"noise", W::Noise}, {"pink", W::Pink},       {"brown", W::Brown},     {"glottal", W::Glottal},
        {"pulses", W::Pulses}, {"crackle", W::Crackle}, {"modes", W::Modes}};
    std::string wave = "sine";
    if (!r.Text(j, "wave", wave)) return false;
    bool known = false;
    for (auto& [n, w] : kWaves)
        if (wave == n) l.wave = w, known = true;
    if (!known) return r.Fail("unknown wave \"" + wave + "\"");
    if (!r.CurveOf(j, "freq", l.freq, 0, 30000) || !r.CurveOf(j, "level", l.level, 0, 100) ||
        !r.CurveOf(j, "formantShift", l.formantShift, 0.05, 20))
        return false;
    double count = 1;
    // The chain stops at the first bad number. `duration` cannot be given as negative, so the -1
    // that means "to the end" comes only from leaving the key out.
    bool ok = r.Number(j, "start", l.start, 0, 90) && r.Number(j, "duration", l.duration, 0, 90) &&
              r.Number(j, "attack", l.attack, 0, 90) && r.Number(j, "decay", l.decay, 0, 90) &&
              r.Number(j, "release", l.release, 0, 90) && r.Number(j, "gain", l.gain, 0, 10) &&
              r.Number(j, "jitter", l.jitter, 0, 0.5) && r.Number(j, "shimmer", l.shimmer, 0, 1) &&
              r.Number(j, "breath", l.breath, 0, 1) && r.Number(j, "count", count, 1, 10000) &&
              r.Number(j, "period", l.period, 0, 90) && r.Number(j, "pitchStep", l.pitchStep, 0.01, 100) &&
              r.Number(j, "gainStep", l.gainStep, 0, 100) && r.Number(j, "pitchJitter", l.pitchJitter, 0, 1) &&
              r.Number(j, "gainJitter", l.gainJitter, 0, 1) && r.Number(j, "timeJitter", l.timeJitter, 0, 10) &&
              r.Number(j, "step", l.step, 0.01, 10) && r.Number(j, "legato", l.legato, 0.01, 16);
    if (!ok) return false;
    l.count = static_cast<int>(count);
    double follow = 0;
    // The third layer has index 2 and may follow layer 1 or 2; the first may follow none. Render
    // relies on this, since it needs the leader's events to exist already.
    if (!r.Number(j, "follow", follow, 1, index)) return r.Fail("\"follow\" names a layer before this one");
    l.follow = static_cast<int>(follow);
    // Both are [rate, depth] pairs, filled through pointers into the layer. A depth of at most 1
    // keeps the factors made from it from falling below zero.
    for (auto [key, rate, depth] : {std::tuple{"vibrato", &l.vibratoRate, &l.vibratoDepth},
                                    std::tuple{"tremolo", &l.tremoloRate, &l.tremoloDepth}}) {
        if (!j.contains(key)) continue;
        const json& m = j[key];
        if (!m.is_array() || m.size() != 2 || !m[0].is_number() || !m[1].is_number() ||
            !(m[0].get<double>() >= 0 && m[0].get<double>() <= 1000 && m[1].get<double>() >= 0 && m[1].get<double>() <= 1))
            return r.Fail(std::string("\"") + key + "\" is [rate Hz 0..1000, depth 0..1]");
        *rate = m[0].get<double>();
        *depth = m[1].get<double>();
    }
    if (j.contains("filter") && !ReadFilter(r, j["filter"], l.filter)) return false;
    if (!ReadTriples(r, j, "formants", l.formants, &Formant::freq, &Formant::q, &Formant::gain,
                     "[Hz, q, gain]") ||
        !ReadTriples(r, j, "modes", l.modes, &Mode::ratio, &Mode::gain, &Mode::decay, "[ratio, gain, decay s]"))
        return false;
    if (l.wave == W::Modes && l.modes.empty()) return r.Fail("a modes layer needs \"modes\"");
    if (j.contains("notes")) {
        if (!j["notes"].is_string()) return r.Fail("\"notes\" is a string of note names");
        std::string text = j["notes"].get<std::string>(), word;
        // Runs one step past the last character so that the end closes a word as a space does. "A3
        // . C4" is stored as three entries, the rest included, since it takes up a step too.
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != ' ') {
                word += text[i];
                continue;
            }
            if (word.empty()) continue;
            if (word != "." && NoteFrequency(word) == 0) return r.Fail("unknown note \"" + word + "\"");
            l.notes.push_back(word);
            word.clear();
        }
    } else if (l.freq.empty() && l.wave != W::Noise && l.wave != W::Pink && l.wave != W::Brown) {
        return r.Fail("a tone layer needs \"freq\" or \"notes\"");
    }
    return true;
}

// A spread of at most 0.5 keeps a take's pitch and gain factors at 0.5 or more. Render uses only
// the spread; the other values are just checked and stored here.
bool ReadVariations(Reader& recipe, const json& j, Variations& v) {
    Reader r{recipe.where + ": variations", recipe.error};
    if (!j.is_object()) return r.Fail("\"variations\" must be an object");
    if (!r.Keys(j, {"count", "spread", "pitch", "level"})) return false;
    double count = 1;
    if (!r.Number(j, "count", count, 1, 8) || !r.Number(j, "spread", v.spread, 0, 0.5) ||
        !r.Number(j, "pitch", v.pitch, 0, 0.5) || !r.Number(j, "level", v.level, 0, 0.9))
        return false;
    v.count = static_cast<int>(count);
    return true;
}
}  // namespace

// Expects a freshly made `out`: missing keys keep what it holds and layers are appended. After a
// failure it may be partly filled.
bool ReadRecipe(const std::string& path, Recipe& out, std::string& error) {
    error.clear();
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // The false turns exceptions off; broken JSON then comes back as a discarded value.
    json j = json::parse(in, nullptr, false);
    Reader r{path, error};
    if (j.is_discarded() || !j.is_object()) return r.Fail("not a JSON object");
    if (!r.Keys(j, {"length", "seed", "peak", "loop", "variations", "layers", "comment"})) return false;
    // Number lets a missing key pass, and the default length of 0 would give no samples.
    if (!j.contains("length")) return r.Fail("a sound recipe needs a positive \"length\" in seconds");
    double seed = 1;
    if (!r.Number(j, "length", out.length, 0.001, 90) || !r.Number(j, "seed", seed, 0, 1e9) ||
        !r.Number(j, "peak", out.peak, 0.01, 1))
        return false;
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) return r.Fail("\"loop\" must be true or false");
        out.loop = j["loop"].get<bool>();
    }
    if (j.contains("variations") && !ReadVariations(r, j["variations"], out.variations)) return false;
    out.seed = static_cast<uint64_t>(seed);
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
        return r.Fail("\"layers\" must be a list of at least one layer");
    for (size_t i = 0; i < j["layers"].size(); ++i) {
        Reader lr{path + ": layer " + std::to_string(i + 1), error};
        Layer layer;
        if (!ReadLayer(lr, j["layers"][i], static_cast<int>(i), layer)) return false;
        out.layers.push_back(std::move(layer));
    }
    return true;
}

}  // namespace soundgen
