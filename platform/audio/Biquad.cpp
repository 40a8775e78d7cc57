/*
 * Works out biquad coefficients for four filter shapes. Each design turns the frequency into a
 * clamped angle through Omega, derives alpha from Q and passes six double-precision terms to
 * Normalised, which divides by a0 and only then narrows to float. No state is kept between calls.
 */
#include "platform/audio/Biquad.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {
constexpr double Pi = 3.14159265358979323846;

// Angular frequency of hz at the rate, kept a little below Nyquist where the designs stay stable.
double Omega(double hz, int rate) { return 2.0 * Pi * std::clamp(hz, 1.0, 0.49 * rate) / rate; }
} // namespace

// a0 must not be zero. Biquad::Run has no a0 term, so the division has to happen here.
BiquadCoefficients BiquadCoefficients::Normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    BiquadCoefficients c;
    c.b0 = float(b0 / a0);
    c.b1 = float(b1 / a0);
    c.b2 = float(b2 / a0);
    c.a1 = float(a1 / a0);
    c.a2 = float(a2 / a0);
    return c;
}

BiquadCoefficients BiquadCoefficients::LowPass(double hz, double q, int rate) {
    // The floor under q keeps alpha finite when q is zero.
    const double w = Omega(hz, rate), cw = std::cos(w), alpha = std::sin(w) / (2.0 * std::max(q, 1e-3));
    return Normalised((1.0 - cw) / 2.0, 1.0 - cw, (1.0 - cw) / 2.0, 1.0 + alpha, -2.0 * cw, 1.0 - alpha);
}

BiquadCoefficients BiquadCoefficients::HighPass(double hz, double q, int rate) {
    const double w = Omega(hz, rate), cw = std::cos(w), alpha = std::sin(w) / (2.0 * std::max(q, 1e-3));
    return Normalised((1.0 + cw) / 2.0, -(1.0 + cw), (1.0 + cw) / 2.0, 1.0 + alpha, -2.0 * cw, 1.0 - alpha);
}

BiquadCoefficients BiquadCoefficients::Peak(double hz, double q, double gainDb, int rate) {
    // 40 rather than 20, because a counts twice: at hz the gain is a over 1/a, which is a squared.
    // For +6 dB, a is about 1.41 and the peak about 2.
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = Omega(hz, rate), cw = std::cos(w), alpha = std::sin(w) / (2.0 * std::max(q, 1e-3));
    return Normalised(1.0 + alpha * a, -2.0 * cw, 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * cw, 1.0 - alpha / a);
}

BiquadCoefficients BiquadCoefficients::HighShelf(double hz, double q, double gainDb, int rate) {
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = Omega(hz, rate), cw = std::cos(w), alpha = std::sin(w) / (2.0 * std::max(q, 1e-3));
    const double root = 2.0 * std::sqrt(a) * alpha;
    // These terms give a gain of 1 at 0 Hz and a squared at Nyquist.
    return Normalised(a * ((a + 1.0) + (a - 1.0) * cw + root), -2.0 * a * ((a - 1.0) + (a + 1.0) * cw),
                      a * ((a + 1.0) + (a - 1.0) * cw - root), (a + 1.0) - (a - 1.0) * cw + root,
                      2.0 * ((a - 1.0) - (a + 1.0) * cw), (a + 1.0) - (a - 1.0) * cw - root);
}

} // namespace Platform
