#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace soundgen {

// A value that changes over a layer's time: points (seconds from the layer's start, value),
// straight lines between them, held at the ends.
struct Curve {
    std::vector<std::pair<double, double>> points;
    double At(double t) const;
    bool empty() const { return points.empty(); }
};

struct Filter {
    enum class Type { None, Lowpass, Highpass, Bandpass } type = Type::None;
    Curve freq;
    double q = 0.707;
};

// One voice of a recipe: a waveform with an envelope, played once or repeated.
struct Layer {
    enum class Wave { Sine, Square, Saw, Triangle, Noise } wave = Wave::Sine;
    Curve freq;               // Hz
    double start = 0;         // s
    double duration = -1;     // s; negative: to the end of the clip
    double attack = 0.005;    // s, linear rise
    double decay = 0;         // s, exponential fall's time constant (0: none)
    double release = 0.01;    // s, linear fall at the end of each event
    double gain = 1;
    double vibratoRate = 0, vibratoDepth = 0;  // Hz, fraction of the frequency
    double tremoloRate = 0, tremoloDepth = 0;  // Hz, 0..1
    Filter filter;
    // Repeats: `count` events `period` seconds apart, each optionally shifted in pitch.
    int count = 1;
    double period = 0;
    double pitchStep = 1;     // frequency factor from one repeat to the next
    double gainStep = 1;      // gain factor from one repeat to the next
    double pitchJitter = 0;   // random fraction of the frequency per repeat
    double timeJitter = 0;    // random seconds added to each repeat's start
    // A melody: note names ("A3", "C#4", "." for a rest), one each `step` seconds.
    std::vector<std::string> notes;
    double step = 0.25;
    double legato = 0.9;      // fraction of the step a note sounds
};

struct Recipe {
    double length = 0;        // s; the engine reads this too
    uint64_t seed = 1;
    double peak = 0.6;        // the loudest sample after mixing, 0..1
    std::vector<Layer> layers;
};

// Reads a recipe file. On a mistake returns false and fills `error`.
bool ReadRecipe(const std::string& path, Recipe& out, std::string& error);
double NoteFrequency(const std::string& name);  // 0 for a rest or an unknown name

}  // namespace soundgen
