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

// One resonance of a body or a vocal tract: a bandpass at `freq` of sharpness `q`.
struct Formant {
    double freq = 0, q = 5, gain = 1;
};

// One partial of a struck thing: `ratio` times the layer's frequency, dying away over `decay` s.
struct Mode {
    double ratio = 1, gain = 1, decay = 0.5;
};

// One voice of a recipe: a source with an envelope, shaped by filters, played once or repeated.
struct Layer {
    enum class Wave { Sine, Square, Saw, Triangle, Noise, Pink, Brown, Glottal, Pulses, Crackle, Modes };
    Wave wave = Wave::Sine;
    Curve freq;               // Hz; pulses and crackle: events per second
    Curve level;              // gain factor over each event's time (none: 1)
    double start = 0;         // s
    double duration = -1;     // s; negative: to the end of the clip
    double attack = 0.005;    // s, linear rise
    double decay = 0;         // s, exponential fall's time constant (0: none)
    double release = 0.01;    // s, linear fall at the end of each event
    double gain = 1;
    double vibratoRate = 0, vibratoDepth = 0;  // Hz, fraction of the frequency
    double tremoloRate = 0, tremoloDepth = 0;  // Hz, 0..1
    double jitter = 0;        // random fraction of each period (glottal, pulses): a living voice wavers
    double shimmer = 0;       // random fraction of each period's loudness
    double breath = 0;        // glottal: air noise riding on each puff, 0..1
    Filter filter;
    std::vector<Formant> formants;  // in parallel, after the filter
    Curve formantShift;             // factor on every formant over time (a vowel that darkens)
    std::vector<Mode> modes;
    // Repeats: `count` events `period` seconds apart, each optionally shifted in pitch.
    // `follow` (a layer number before this one) takes that layer's events instead, shifted by
    // `start`: the breath and the voice of one laugh keep together however the laugh wavers.
    int follow = 0;
    int count = 1;
    double period = 0;
    double pitchStep = 1;     // frequency factor from one repeat to the next
    double gainStep = 1;      // gain factor from one repeat to the next
    double pitchJitter = 0;   // random fraction of the frequency per repeat
    double gainJitter = 0;    // random fraction of the gain per repeat
    double timeJitter = 0;    // random seconds added to each repeat's start
    // A melody: note names ("A3", "C#4", "." for a rest), one each `step` seconds.
    std::vector<std::string> notes;
    double step = 0.25;
    double legato = 0.9;      // fraction of the step a note sounds
};

// Several takes of one sound, the same length, for sounds heard again and again; the game picks
// one at random each time and plays it a little higher or lower, louder or softer.
struct Variations {
    int count = 1;
    double spread = 0.05;     // how far a take's pitches and gains stray from the recipe
    double pitch = 0;         // play-time pitch range, a fraction either way
    double level = 0;         // play-time level range, a fraction either way
};

struct Recipe {
    double length = 0;        // s; the engine reads this too
    uint64_t seed = 1;
    double peak = 0.6;        // the loudest sample after mixing, 0..1
    bool loop = false;        // the end runs seamlessly into the start
    Variations variations;
    std::vector<Layer> layers;
};

// Reads a recipe file. On a mistake returns false and fills `error`.
bool ReadRecipe(const std::string& path, Recipe& out, std::string& error);
double NoteFrequency(const std::string& name);  // 0 for a rest or an unknown name

}  // namespace soundgen
