#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace soundgen {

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
    double Unit() { return Next() * 0.5 + 0.5; }  // 0..1

private:
    uint64_t s_;
};

// The usual second-order filter; a bandpass has unit gain at its centre.
class Biquad {
public:
    enum class Kind { Lowpass, Highpass, Bandpass };
    void Set(Kind kind, double freq, double q, int rate) {
        freq = std::clamp(freq, 10.0, rate * 0.45);
        double w = kTwoPi * freq / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
        double b0, b1, b2;
        switch (kind) {
            case Kind::Lowpass: b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2; break;
            case Kind::Highpass: b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2; break;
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

// Band-limits the steps of square and saw waves, which would otherwise sound harsh.
inline double PolyBlep(double t, double dt) {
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

// The flow of air through the vocal folds over one period (open, closing, shut), differentiated
// as the lips radiate it: the buzz that formants turn into a vowel.
inline double GlottalFlow(double phase) {
    constexpr double kOpen = 0.4, kClose = 0.16;
    if (phase < kOpen) return 0.5 * (1 - std::cos(3.141592653589793 * phase / kOpen));
    if (phase < kOpen + kClose) return std::cos(1.5707963267948966 * (phase - kOpen) / kClose);
    return 0;
}

}  // namespace soundgen
