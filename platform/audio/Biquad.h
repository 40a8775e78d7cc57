#pragma once
// A second-order IIR section (transposed direct form II) and the usual ways to design one from a
// frequency, a Q and a gain (the audio-EQ cookbook shapes). Plain data, no allocation: safe on the mixer
// thread once designed; the designs call tan/sin/pow, so do them when a voice starts, not per sample.
namespace Platform {

struct BiquadCoefficients {
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f; // a0 normalised to 1

    // hz is clamped below Nyquist; q > 0.
    static BiquadCoefficients LowPass(double hz, double q, int rate);
    static BiquadCoefficients HighPass(double hz, double q, int rate);
    // A bell around hz: +gainDb at the centre, flat far from it.
    static BiquadCoefficients Peak(double hz, double q, double gainDb, int rate);
    static BiquadCoefficients HighShelf(double hz, double q, double gainDb, int rate);
    // From analog-style coefficients (b0 b1 b2 over a0 a1 a2).
    static BiquadCoefficients Normalised(double b0, double b1, double b2, double a0, double a1, double a2);
};

class Biquad {
public:
    Biquad() = default;
    explicit Biquad(const BiquadCoefficients& c) : c_(c) {}
    void Set(const BiquadCoefficients& c) { c_ = c; }
    void Reset() { z1_ = z2_ = 0.0f; }
    float Run(float x) {
        const float y = c_.b0 * x + z1_;
        z1_ = c_.b1 * x - c_.a1 * y + z2_;
        z2_ = c_.b2 * x - c_.a2 * y;
        return y;
    }

private:
    BiquadCoefficients c_;
    float z1_ = 0.0f, z2_ = 0.0f;
};

} // namespace Platform
