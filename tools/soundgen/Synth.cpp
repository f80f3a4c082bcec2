/*
 * Turns a recipe into 16-bit samples. Render makes a list of events for each layer, either from
 * the layer's own repeats and notes or from the layer it follows, and RenderEvent adds each event
 * to one shared mix of doubles. There a new Source makes the raw wave, which then passes the
 * filter, the formants and the envelope. Only when all layers are in is the mix scaled to the peak
 * and rounded. Random draws come from seeded generators in a fixed order, so changing that order
 * changes the sound.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

#include "Dsp.h"

namespace soundgen {

namespace {
// Times are in seconds. A fixedFreq of 0 means the layer's curve sets the pitch; toTheEnd marks an
// event without a set duration, which a loop crossfades.
struct Event {
    double start, duration, freqFactor, fixedFreq, gain;
    bool toTheEnd;
};

// A take other than the first strays a little from the recipe, layer by layer.
struct Take {
    uint64_t seed;
    double spread;
};

// `takeRng` draws one pitch and one gain factor for the whole layer, both exactly 1 when the
// spread is 0. `rng` varies the single repeats and goes on to feed the rendering, so an extra draw
// here alters the layer's later noise.
std::vector<Event> EventsOf(const Layer& l, double clipLength, const Take& take, Noise& rng, Noise& takeRng) {
    double takePitch = 1 + take.spread * takeRng.Next(), takeGain = 1 + take.spread * takeRng.Next();
    std::vector<Event> events;
    for (int r = 0; r < l.count; ++r) {
        double offset = l.start + r * l.period + (l.timeJitter > 0 ? rng.Unit() * l.timeJitter : 0);
        double factor = std::pow(l.pitchStep, r) * (1 + l.pitchJitter * rng.Next()) * takePitch;
        double gain = l.gain * std::pow(l.gainStep, r) * (1 + l.gainJitter * rng.Next()) * takeGain;
        if (l.notes.empty()) {
            bool toTheEnd = l.duration < 0;
            double duration = toTheEnd ? clipLength - offset : l.duration;
            events.push_back({offset, duration, factor, 0, gain, toTheEnd});
            continue;
        }
        // The whole melody is repeated in each round. A rest adds no event but keeps its place:
        // "A3 . C4" with a step of 0.25 starts notes at 0 and 0.5 s.
        for (size_t i = 0; i < l.notes.size(); ++i)
            if (l.notes[i] != ".")
                events.push_back({offset + i * l.step, l.step * l.legato, factor, NoteFrequency(l.notes[i]), gain, false});
    }
    return events;
}

// A follower's events: its leader's, moved by its own start, at its own length and gain.
std::vector<Event> Following(const Layer& l, const Layer& leader, const std::vector<Event>& led) {
    std::vector<Event> events;
    for (Event e : led) {
        e.start += l.start;
        // Swaps the leader's gain for this layer's and keeps the repeat's own changes: an event at
        // 0.4 from a leader of gain 0.5 becomes 0.8 for a follower of gain 1.
        e.gain *= leader.gain > 0 ? l.gain / leader.gain : 0;
        if (l.duration >= 0) e.duration = l.duration, e.toTheEnd = false;
        if (!l.freq.empty()) e.fixedFreq = 0;  // its own pitch, moved as the leader's moves
        events.push_back(e);
    }
    return events;
}

// The raw source of one event, sample by sample.
class Source {
public:
    Source(const Layer& l, Noise& rng) : l_(l), rng_(rng), modes_(l.modes.size()) {}

    double Next(double freq, int rate) {
        // The part of a period covered by one sample: 441 Hz at 44100 gives 0.01. Waves that leave
        // the switch by `break` are advanced at the end; those that return advance themselves or
        // use no phase.
        double dt = std::clamp(freq / rate, 0.0, 0.5);
        double v = 0;
        switch (l_.wave) {
            case Layer::Wave::Sine: v = std::sin(kTwoPi * phase_); break;
            case Layer::Wave::Square:
                // The rise is at phase 0 and the fall at 0.5, so the second correction is shifted
                // by half a period and subtracted.
                v = (phase_ < 0.5 ? 1.0 : -1.0) + PolyBlep(phase_, dt) - PolyBlep(std::fmod(phase_ + 0.5, 1.0), dt);
                break;
            case Layer::Wave::Saw: v = 2 * phase_ - 1 - PolyBlep(phase_, dt); break;
            case Layer::Wave::Triangle: v = 1 - 4 * std::abs(phase_ - 0.5); break;
            case Layer::Wave::Noise: return rng_.Next();
            case Layer::Wave::Pink: return Pink();
            case Layer::Wave::Brown:
                // The division pulls the sum back towards 0, so it stays within -1 to 1 instead of
                // drifting off.
                brown_ = (brown_ + 0.02 * rng_.Next()) / 1.02;
                return brown_ * 3.5;
            case Layer::Wave::Glottal: return Glottal(dt);
            case Layer::Wave::Pulses: return Pulse(dt);
            case Layer::Wave::Crackle: {
                // The chance per sample: 441 events a second at 44100 is one sample in 100.
                // Squaring `u` makes soft clicks commoner than loud ones.
                if (rng_.Unit() >= freq / rate) return 0;
                double u = rng_.Unit();
                return (rng_.Next() < 0 ? -1 : 1) * u * u;
            }
            case Layer::Wave::Modes: return Modes(freq, rate);
        }
        Advance(dt);
        return v;
    }

private:
    bool Advance(double dt) {  // true when a new period begins
        phase_ += dt * periodStretch_;
        if (phase_ < 1) return false;
        phase_ -= std::floor(phase_);
        // Drawn once per period and held until the next. The recipe's jitter limit of 0.5 keeps
        // the stretch positive, so the phase cannot run backwards.
        periodStretch_ = 1 + l_.jitter * rng_.Next();
        loudness_ = 1 + l_.shimmer * rng_.Next();
        return true;
    }
    double Pink() {
        double w = rng_.Next();
        pink_[0] = 0.99765 * pink_[0] + w * 0.0990460;
        pink_[1] = 0.96300 * pink_[1] + w * 0.2965164;
        pink_[2] = 0.57000 * pink_[2] + w * 1.0526913;
        return (pink_[0] + pink_[1] + pink_[2] + w * 0.1848) * 0.22;
    }
    double Glottal(double dt) {
        double flow = GlottalFlow(phase_);
        // Dividing by dt gives the slope per period, so the level does not depend on pitch. The
        // steepest fall, 1.57 / 0.16 or about 9.8, comes out near -1 after the 10.
        double v = dt > 0 ? (flow - lastFlow_) / (dt * 10) : 0;
        lastFlow_ = flow;
        Advance(dt);
        return loudness_ * (v * (1 - 0.5 * l_.breath) + l_.breath * 1.5 * rng_.Next() * (0.3 + flow));
    }
    double Pulse(double dt) { return Advance(dt) ? loudness_ : 0; }
    // Each partial turns as a rotating phasor, recomputed only when the pitch moves.
    double Modes(double freq, int rate) {
        if (freq != modesFreq_) {
            modesFreq_ = freq;
            for (size_t m = 0; m < modes_.size(); ++m) {
                // Partials too high for the sample rate get no rotation, which the loop below
                // skips. x and y are kept when the pitch moves, so the wave does not jump.
                double f = freq * l_.modes[m].ratio, w = f < rate * 0.45 ? kTwoPi * f / rate : 0;
                modes_[m].cos = std::cos(w), modes_[m].sin = std::sin(w);
                modes_[m].fall = std::exp(-1.0 / (l_.modes[m].decay * rate));
            }
        }
        double v = 0;
        for (size_t m = 0; m < modes_.size(); ++m) {
            ModeState& s = modes_[m];
            if (s.cos == 1) continue;
            double x = s.x * s.cos - s.y * s.sin, y = s.x * s.sin + s.y * s.cos;
            s.x = x * s.fall, s.y = y * s.fall;
            v += l_.modes[m].gain * s.y;
        }
        return v;
    }
    struct ModeState {
        double x = 1, y = 0, cos = 1, sin = 0, fall = 1;
    };

    const Layer& l_;
    Noise& rng_;
    double phase_ = 0, periodStretch_ = 1, loudness_ = 1, lastFlow_ = 0, brown_ = 0;
    double pink_[3] = {0, 0, 0};
    std::vector<ModeState> modes_;
    double modesFreq_ = -1;
};

Biquad::Kind KindOf(Filter::Type t) {
    return t == Filter::Type::Lowpass ? Biquad::Kind::Lowpass
           : t == Filter::Type::Highpass ? Biquad::Kind::Highpass
                                        : Biquad::Kind::Bandpass;
}

void RenderEvent(const Layer& l, const Event& e, double loopOverlap, int rate, Noise& rng, std::vector<double>& mix) {
    const long size = static_cast<long>(mix.size());
    long first = std::lround(e.start * rate);
    double duration = e.duration + (loopOverlap > 0 && e.toTheEnd ? loopOverlap : 0);
    long count = std::lround(duration * rate);
    Source source(l, rng);
    Biquad filter;
    std::vector<Biquad> formants(l.formants.size());
    bool filtered = l.filter.type != Filter::Type::None;
    double decay = 1, decayStep = l.decay > 0 ? std::exp(-1.0 / (l.decay * rate)) : 1;
    for (long i = 0; i < count; ++i) {
        long n = first + i;
        // A loop wraps the sound round to its start; the second % is there because C++ gives a
        // negative remainder for a negative n.
        if (loopOverlap > 0) n = ((n % size) + size) % size;
        else if (n >= size) break;
        double t = static_cast<double>(i) / rate;
        double freq = (e.fixedFreq > 0 ? e.fixedFreq : l.freq.empty() ? 0 : l.freq.At(t)) * e.freqFactor;
        if (l.vibratoDepth > 0) freq *= 1 + l.vibratoDepth * std::sin(kTwoPi * l.vibratoRate * t);
        double v = source.Next(freq, rate);
        // Coefficients are costly, so they are renewed every 32 samples, the first time before any
        // Run. The filter moves with the event's pitch factor, while the formants stay put.
        if (i % 32 == 0) {
            if (filtered) filter.Set(KindOf(l.filter.type), l.filter.freq.At(t) * e.freqFactor, l.filter.q, rate);
            double shift = l.formantShift.empty() ? 1 : l.formantShift.At(t);
            for (size_t f = 0; f < formants.size(); ++f)
                formants[f].Set(Biquad::Kind::Bandpass, l.formants[f].freq * shift, l.formants[f].q, rate);
        }
        if (filtered) v = filter.Run(v);
        if (!formants.empty()) {
            double sum = 0;
            for (size_t f = 0; f < formants.size(); ++f) sum += l.formants[f].gain * formants[f].Run(v);
            v = sum;
        }
        double env = l.attack > 0 ? std::min(1.0, t / l.attack) : 1.0;
        env *= decay;
        decay *= decayStep;
        double left = duration - t;
        if (l.release > 0 && left < l.release) env *= std::max(0.0, left / l.release);
        if (l.tremoloDepth > 0) env *= 1 - l.tremoloDepth * (0.5 + 0.5 * std::sin(kTwoPi * l.tremoloRate * t));
        if (!l.level.empty()) env *= l.level.At(t);
        if (loopOverlap > 0 && e.toTheEnd) {  // the overlap past the end fades into the start
            // For an event from 0 to the end, the tail falls as a cosine while the start rises as
            // a sine. Their squares add up to 1, which holds the loudness of unrelated noise
            // steady across the seam.
            if (t < loopOverlap) env *= std::sin(1.5707963267948966 * t / loopOverlap);
            else if (left < loopOverlap) env *= std::sin(1.5707963267948966 * left / loopOverlap);
        }
        if (n >= 0) mix[n] += v * env * e.gain;
    }
}
}  // namespace

std::vector<int16_t> Render(const Recipe& recipe, int variant, int sampleRate) {
    std::vector<double> mix(static_cast<size_t>(std::lround(recipe.length * sampleRate)), 0.0);
    if (mix.empty()) return {};
    double loopOverlap = recipe.loop ? std::min(0.5, recipe.length / 4) : 0;
    Take take{recipe.seed + 1000003ull * static_cast<uint64_t>(variant), variant > 0 ? recipe.variations.spread : 0};
    std::vector<std::vector<Event>> events(recipe.layers.size());
    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        // Seeding by layer keeps the draws of one layer independent of changes inside another.
        Noise rng(take.seed * 1000 + i), takeRng(take.seed * 7919 + i);
        const Layer& layer = recipe.layers[i];
        events[i] = layer.follow > 0 ? Following(layer, recipe.layers[layer.follow - 1], events[layer.follow - 1])
                                     : EventsOf(layer, recipe.length, take, rng, takeRng);
        for (const Event& e : events[i]) RenderEvent(layer, e, loopOverlap, sampleRate, rng, mix);
    }
    double loudest = 0;
    for (double v : mix) loudest = std::max(loudest, std::abs(v));
    double scale = loudest > 0 ? recipe.peak / loudest : 0;
    size_t fade = recipe.loop ? 0 : std::min(mix.size(), static_cast<size_t>(sampleRate * 0.005));
    std::vector<int16_t> out(mix.size());
    for (size_t n = 0; n < mix.size(); ++n) {
        double v = mix[n] * scale;
        size_t fromEnd = mix.size() - n;
        // At 44100 the fade covers 220 samples, from 219/220 down to exactly 0 on the last one. A
        // fade of 0 never gets here, as fromEnd is at least 1.
        if (fromEnd <= fade) v *= static_cast<double>(fromEnd - 1) / fade;
        out[n] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    }
    return out;
}

}  // namespace soundgen
