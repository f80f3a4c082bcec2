#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Small, seedable and the same everywhere, so a recipe always gives the same bytes.
class Noise {
public:
    explicit Noise(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    double Next() {  // -1..1
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return static_cast<double>(s_ >> 11) / static_cast<double>(1ull << 52) - 1.0;
    }

private:
    uint64_t s_;
};

// Band-limits the steps of square and saw waves, which would otherwise sound harsh.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

class Biquad {
public:
    void Set(Filter::Type type, double freq, double q, int rate) {
        freq = std::clamp(freq, 10.0, rate * 0.45);
        double w = kTwoPi * freq / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
        double b0, b1, b2;
        switch (type) {
            case Filter::Type::Lowpass: b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2; break;
            case Filter::Type::Highpass: b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2; break;
            default: b0 = alpha, b1 = 0, b2 = -alpha; break;
        }
        double a0 = 1 + alpha;
        b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
    }
    double Run(double x) {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

struct Event {
    double start, duration, freqFactor, fixedFreq, gain;
};

std::vector<Event> EventsOf(const Layer& l, double clipLength, Noise& rng) {
    std::vector<Event> events;
    for (int r = 0; r < l.count; ++r) {
        double offset = l.start + r * l.period + (l.timeJitter > 0 ? (rng.Next() * 0.5 + 0.5) * l.timeJitter : 0);
        double factor = std::pow(l.pitchStep, r) * (1 + l.pitchJitter * rng.Next());
        double gain = l.gain * std::pow(l.gainStep, r);
        if (l.notes.empty()) {
            double duration = l.duration >= 0 ? l.duration : clipLength - offset;
            events.push_back({offset, duration, factor, 0, gain});
            continue;
        }
        for (size_t i = 0; i < l.notes.size(); ++i)
            if (l.notes[i] != ".")
                events.push_back({offset + i * l.step, l.step * l.legato, factor, NoteFrequency(l.notes[i]), gain});
    }
    return events;
}

double Wave(Layer::Wave wave, double phase, double dt, Noise& rng) {
    switch (wave) {
        case Layer::Wave::Sine: return std::sin(kTwoPi * phase);
        case Layer::Wave::Square:
            return (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
        case Layer::Wave::Saw: return 2 * phase - 1 - PolyBlep(phase, dt);
        case Layer::Wave::Triangle: return 1 - 4 * std::abs(phase - 0.5);
        case Layer::Wave::Noise: return rng.Next();
    }
    return 0;
}

void RenderEvent(const Layer& l, const Event& e, int rate, Noise& rng, std::vector<double>& mix) {
    long first = std::lround(e.start * rate);
    long count = std::lround(e.duration * rate);
    Biquad filter;
    bool filtered = l.filter.type != Filter::Type::None;
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        long n = first + i;
        if (n >= static_cast<long>(mix.size())) break;
        double t = static_cast<double>(i) / rate;
        double freq = (e.fixedFreq > 0 ? e.fixedFreq : l.freq.At(t)) * e.freqFactor;
        if (l.vibratoDepth > 0) freq *= 1 + l.vibratoDepth * std::sin(kTwoPi * l.vibratoRate * t);
        double dt = std::clamp(freq / rate, 0.0, 0.5);
        double v = Wave(l.wave, phase, dt, rng);
        phase += dt;
        phase -= std::floor(phase);
        if (filtered) {
            if (i % 32 == 0) filter.Set(l.filter.type, l.filter.freq.At(t), l.filter.q, rate);
            v = filter.Run(v);
        }
        double env = l.attack > 0 ? std::min(1.0, t / l.attack) : 1.0;
        if (l.decay > 0) env *= std::exp(-t / l.decay);
        double left = e.duration - t;
        if (l.release > 0 && left < l.release) env *= std::max(0.0, left / l.release);
        if (l.tremoloDepth > 0) env *= 1 - l.tremoloDepth * (0.5 + 0.5 * std::sin(kTwoPi * l.tremoloRate * t));
        if (n >= 0) mix[n] += v * env * e.gain;
    }
}
}  // namespace

std::vector<int16_t> Render(const Recipe& recipe, int sampleRate) {
    std::vector<double> mix(static_cast<size_t>(std::lround(recipe.length * sampleRate)), 0.0);
    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        Noise rng(recipe.seed * 1000 + i);
        const Layer& layer = recipe.layers[i];
        for (const Event& e : EventsOf(layer, recipe.length, rng)) RenderEvent(layer, e, sampleRate, rng, mix);
    }
    double loudest = 0;
    for (double v : mix) loudest = std::max(loudest, std::abs(v));
    double scale = loudest > 0 ? recipe.peak / loudest : 0;
    size_t fade = std::min(mix.size(), static_cast<size_t>(sampleRate * 0.005));
    std::vector<int16_t> out(mix.size());
    for (size_t n = 0; n < mix.size(); ++n) {
        double v = mix[n] * scale;
        size_t fromEnd = mix.size() - n;
        if (fromEnd <= fade) v *= static_cast<double>(fromEnd - 1) / fade;
        out[n] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    }
    return out;
}

}  // namespace soundgen
