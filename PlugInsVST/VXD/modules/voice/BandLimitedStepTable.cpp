/*
 * Builds a constant table of a band-limited step and reads it with linear interpolation. The build
 * makes a windowed sinc minimum phase by way of its cepstrum, sums it into a step, cuts out the
 * part from a fixed start offset and bends it to pass through a few given values. The costly work
 * runs once, on the first request for the table; reading it afterwards needs only the pointer and
 * a position.
 */
#include "BandLimitedStepTable.h"

#include <array>
#include <cmath>
#include <complex>
#include <vector>

namespace NORVELL_VEXEL
{
namespace
{
using Complex = std::complex<double>;

constexpr double pi = 3.14159265358979323846;
constexpr int zeroCrossings = 16;        // of the windowed sinc, each side
constexpr double cutoff = 0.94;          // of the Nyquist frequency
constexpr int cepstrumSize = 1 << 15;
/** Where the table starts in the minimum-phase step, in 1/64 sample. */
constexpr int startOffset = 67;
/** Half width, in samples, of the windowed sincs that pin the whole-sample values. */
constexpr int pinHalfWidth = 8;

struct Pin
{
    int sample;
    double value;
};
constexpr Pin pins[] = { { 0, 0.00002 }, { 1, 0.06666 }, { 2, 0.55463 }, { 3, 1.1699 }, { 4, 1.00547 },
                         { 5, 0.92931 }, { 6, 1.0801 }, { 20, 1.00196 } };

// In-place radix-2 Fourier transform: the first loop puts the data in bit-reversed order, the
// second combines blocks of doubling length. The size must be a power of two. Only the inverse
// divides by the size, so a forward and an inverse pass give back the input.
void Transform (std::vector<Complex>& data, bool inverse)
{
    const size_t n = data.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (data[i], data[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const double angle = 2.0 * pi / (double) length * (inverse ? 1.0 : -1.0);
        const Complex unit (std::cos (angle), std::sin (angle));
        for (size_t i = 0; i < n; i += length)
        {
            Complex w (1.0);
            for (size_t k = 0; k < length / 2; ++k)
            {
                const Complex u = data[i + k];
                const Complex v = data[i + k + length / 2] * w;
                data[i + k] = u + v;
                data[i + k + length / 2] = u - v;
                w *= unit;
            }
        }
    }
    if (inverse)
        for (Complex& x : data)
            x /= (double) n;
}

/** The minimum-phase band-limited step at 64 points per sample, normalised to end at 1. */
std::vector<double> MinimumPhaseStep()
{
    constexpr int o = BandLimitedStepTable::pointsPerSample;
    const int n = 2 * zeroCrossings * o + 1;
    // The impulse has 2 * 16 * 64 + 1 = 2049 points; the remaining entries of the 32768 stay zero,
    // and this padding keeps the cepstrum from wrapping onto itself noticeably.
    std::vector<Complex> spectrum (cepstrumSize);
    for (int i = 0; i < n; ++i)
    {
        const double t = (double) (i - zeroCrossings * o) / o;
        const double sinc = t == 0.0 ? 1.0 : std::sin (pi * cutoff * t) / (pi * cutoff * t);
        const double x = (double) i / (n - 1);
        const double blackman = 0.42 - 0.5 * std::cos (2 * pi * x) + 0.08 * std::cos (4 * pi * x);
        spectrum[(size_t) i] = sinc * blackman * cutoff;
    }
    // Real cepstrum, folded onto positive quefrencies, back to a minimum-phase impulse.
    Transform (spectrum, false);
    // The floor keeps the logarithm finite where the magnitude is zero.
    for (Complex& x : spectrum)
        x = std::log (std::max (std::abs (x), 1e-100));
    Transform (spectrum, true);
    // Entry 0 and the middle entry have no mirror partner and keep their value. Doubling one half
    // and clearing the other leaves the magnitude as it was and gives it the minimum phase.
    for (size_t i = 1; i < spectrum.size() / 2; ++i)
    {
        spectrum[i] *= 2.0;
        spectrum[spectrum.size() - i] = 0.0;
    }
    Transform (spectrum, false);
    for (Complex& x : spectrum)
        x = std::exp (x);
    Transform (spectrum, true);

    std::vector<double> step ((size_t) n);
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        sum += spectrum[(size_t) i].real();
        step[(size_t) i] = sum;
    }
    // Dividing by the total makes the last point 1, which matches the value used past the end of
    // the step.
    for (double& value : step)
        value /= sum;
    return step;
}

// A sinc under a raised-cosine window that reaches 0 at 8 samples either side. It is 1 at 0 and
// practically 0 at other whole numbers.
double WindowedSinc (double t)
{
    if (std::fabs (t) >= pinHalfWidth)
        return 0.0;
    const double sinc = t == 0.0 ? 1.0 : std::sin (pi * t) / (pi * t);
    return sinc * (0.5 + 0.5 * std::cos (pi * t / pinHalfWidth));
}

std::array<float, BandLimitedStepTable::size + 1> Build()
{
    constexpr int o = BandLimitedStepTable::pointsPerSample;
    const std::vector<double> step = MinimumPhaseStep();
    // The table reads up to index 67 + 2047 = 2114 but the step has 2049 points, so its last 66
    // points take the settled value 1.
    auto stepAt = [&step] (int index) { return index < (int) step.size() ? step[(size_t) index] : 1.0; };

    // The differences at the pinned samples, spread by sincs that are 0 at every other whole sample.
    double correction[sizeof (pins) / sizeof (pins[0])];
    // For the pin at sample 2 the uncorrected value is read at 67 + 2 * 64 = 195. At table point
    // 128 that pin's sinc is 1 and the others vanish, so the sum there is 0.55463.
    for (size_t p = 0; p < sizeof (pins) / sizeof (pins[0]); ++p)
        correction[p] = pins[p].value - stepAt (startOffset + pins[p].sample * o);

    std::array<float, BandLimitedStepTable::size + 1> table {};
    for (int i = 0; i < BandLimitedStepTable::size; ++i)
    {
        const double t = (double) i / o;
        double value = stepAt (startOffset + i);
        for (size_t p = 0; p < sizeof (pins) / sizeof (pins[0]); ++p)
            value += correction[p] * WindowedSinc (t - pins[p].sample);
        table[(size_t) i] = (float) value;
    }
    table[BandLimitedStepTable::size] = table[BandLimitedStepTable::size - 1];
    return table;
}
} // namespace

const float* BandLimitedStepTable::Get()
{
    static const auto table = Build();
    return table.data();
}

float BandLimitedStepTable::Interpolate (const float* table, float position) noexcept
{
    // Written as a negated comparison so that a NaN position also returns the first point instead
    // of reaching the integer cast.
    if (! (position > 0.0f))
        return table[0];
    if (position >= (float) (size - 1))
        return table[size - 1];
    const int index = (int) position;
    const float fraction = position - (float) index;
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

} // namespace NORVELL_VEXEL
