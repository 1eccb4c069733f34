/*
 * Checks what setting a module parameter does to the module's state words and to the report handed
 * back. A table of cases gives, for a kind, column and raw value, the words before and after, the
 * words reported, and the display value with its unit. One test runs each case on a fresh state
 * image and compares the whole image, so stray writes show up too. A second test takes the covered
 * columns from the same table and probes columns outside it, so the table and the handlers have to
 * grow together. The remaining tests cover kinds without a set handler and a state block that ends
 * early.
 */
#include "HandlerTestSupport.h"

#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

using namespace NORVELL_VEXEL;
using vexel_test::StateImage;
using namespace vexel_test::laws;

namespace
{
// Expected values are worked out here from the laws, independently of the code under test.

const std::vector<double> geometric { 0, 0.005138231, 0.0070734662, 0.01156102, 0.01734153, 0.02601229, 0.03901484,
                                      0.05852766, 0.08779149, 0.1316872, 0.1975308, 0.2962963, 0.4444445, 0.6666667, 1 };
// Knots of these tables are spread evenly over the raw range 0 to 16256. With 11 entries there are
// 10 segments, so raw 1626 is position 1.00025 and lands just past the second knot, at about 8.8.
const std::vector<double> cutoffA { 8.3, 8.8, 15.5, 38.1, 76.4, 227.1, 470.1, 1278, 3040, 10017, 17070 };
// Thirteen knots make 12 segments: raw 5000 is position 3.69, which lies between 125 and 235 and
// gives about 201.
const std::vector<double> cutoffB { 13.9, 39.02, 62.2, 125, 235, 451, 814, 1800, 3259.559, 6456, 12186.85, 16050, 16050 };
// Differs from cutoffB only in the last knot, so the two can be told apart only in the final
// segment. That is why its case uses raw 16000: position 11.81 gives about 21727 here, where
// cutoffB would stay at 16050.
const std::vector<double> cutoffC { 13.9, 39.02, 62.2, 125, 235, 451, 814, 1800, 3259.559, 6456, 12186.85, 16050, 23050 };
// Seven knots make 6 segments: raw 5000 is position 1.85 and gives about 624.
const std::vector<double> cutoffD { 3, 229.192, 696.2393, 1263, 1701, 2529, 2914 };
const std::vector<double> stereoCutoff { 20, 50, 91, 181, 413, 917, 2000, 4000, 7800, 15000, 30000 };
// The middle knot, 1.121076, is what raw 8128 must give; the LFO rate cases and the oscillator PWM
// rate case both rely on it.
const std::vector<double> lfoRates { 0.04192169, 0.0459179, 0.08560178, 0.1579779, 0.3255208, 0.6350819, 1.121076,
                                     2.134928, 4.83559, 8.305648, 16.50165, 31.84713, 32.89474 };
// The knots do not rise throughout: 4195 is followed by 904. Code or cases that use this table
// must not assume that a larger raw value means a longer time.
const std::vector<double> lfoTimes { 0, 5, 13.3, 45, 109.5, 240, 4195, 904, 15646, 2293, 4901, 10194, 11173 };

// Turns semitones into a frequency factor: 12 gives 2, 24 gives 4 and -24 gives 0.25.
double Ratio (double semitones) { return std::pow (2.0, semitones / 12.0); }
// Db (2) is about 6.02 and Db (0.5) about -6.02. Zero would give minus infinity, so the cases for
// silence state their display floor as a literal instead.
double Db (double linear) { return 20.0 * std::log10 (linear); }


// One row of the table. Rows are filled by position, so the order of the fields matters, and a row
// that needs its own tolerance has to spell out the version before it.
struct SetCase
{
    // Goes into the failure trace; rows made in a loop share one text, so the trace alone does not
    // tell which pass of the loop failed.
    const char* what;
    int kind;
    int column;
    int raw;
    // Words preset before the call. Some rows preset the target to a different value so that a
    // write of zero can be told from no write at all.
    std::vector<W> before;
    // Words with a prescribed result. A word not listed here must keep its exact bits, so this
    // list also says what the handler may not touch.
    std::vector<W> after;
    // Word numbers in the order the report must give them. It is independent of the list above: a
    // word can be reported without changing, and can change without being reported.
    std::vector<int> reported;
    double display;
    int unit;
    // Record version of the state. It matters where a handler depends on it: oscillator column 13
    // stores its value at version 3 and does nothing at version 2.
    int version = 3;
    double tolerance = 2e-5;  // relative
};

// The display value is still compared with this zero, so a handler that filled one in for such a
// row would fail.
constexpr double none = 0.0;  // no display value: the caller's zero stands
namespace K = ModuleKinds;
constexpr int keyboard = K::keyboard, oscillator = K::oscillator, filter = K::filter, dualStereo = K::dualStereoFilter,
              envelope = K::envelope, vca = K::vca, lfo = K::lfo, miniMixer = K::miniMixer, ringMod = K::ringMod,
              bodShift = K::bodShift, mixer20 = K::mixer20, multiMode = K::multiModeFilter,
              levels = K::globalKernelLevels, sampleServer = K::sampleServerSettings, settings = K::globalKernelSettings,
              cvMod = K::cvModulator, stereo = K::stereoFilter, sampleOsc = K::sampleOscillator,
              karplus = K::karplusStrong, spring = K::springMass, topSpec = K::topSpec, repeater = K::beatRepeater,
              samplePlayer = K::samplePlayer;
namespace U = DisplayUnit;

// Expected smoothing coefficient for a slide of 106.25. It is 1 - e^c with c = -1 / 106.25, where
// the exponential is cut off after the cubic term, and comes to about 0.009368.
const double slideCoefficient = [] {
    const double c = -1.0 / 106.25;
    return 1.0 - (1.0 + c + c * c / 2 + c * c * c / 6);
}();
const double ratioTolerance = 1e-4;  // the narrow semitone table is built by repeated multiplication

// Builds the whole table. Raw 16256 is full scale, so 4064, 8128 and 12192 stand for 0.25, 0.5 and
// 0.75 wherever a column is continuous. Columns that hold a choice, a flag or a note take the raw
// number itself.
std::vector<SetCase> Cases()
{
    std::vector<SetCase> c;
    auto add = [&c] (SetCase entry) { c.push_back (std::move (entry)); };

    // Keyboard: slide time and the four key ranges.
    add ({ "keyboard trig state", keyboard, 5, 8128, {}, { F (8, 0.5) }, {}, none, 0 });
    // Two words change but only the time in word 6 is reported; the coefficient in word 7 is
    // derived from it. The display shows the normalised position 0.5, not the 106.25 that is
    // stored.
    add ({ "keyboard slide", keyboard, 7, 8128, {}, { F (6, 106.25), F (7, slideCoefficient) }, { 6 }, 0.5, U::milliseconds });
    // A slide of zero must give the coefficient 1, since the exponential law would divide by the
    // time.
    add ({ "keyboard slide 0", keyboard, 7, 0, {}, { F (6, 0), F (7, 1) }, { 6 }, 0, U::milliseconds });
    // One word packs a whole key range: minimum note in the low byte, maximum note in the next,
    // pivot in the third, then bit 24 for bend and bit 25 for the mode. The preset 0x02AABBCC
    // shows that the neighbours survive, and of raw 0x0134 only 0x34 may get in.
    add ({ "keyboard min note", keyboard, 8, 0x0134, { I (9, 0x02AABBCC) }, { I (9, 0x02AABB34) }, { 9 }, none, U::index });
    add ({ "keyboard max note", keyboard, 9, 0x0160, { I (9, 0x02AABBCC) }, { I (9, 0x02AA60CC) }, { 9 }, none, U::index });
    // Raw 60 is 0x3C and replaces only the third byte, so 0x02AABBCC becomes 0x023CBBCC.
    add ({ "keyboard pivot", keyboard, 10, 60, { I (9, 0x02AABBCC) }, { I (9, 0x023CBBCC) }, { 9 }, none, U::index });
    add ({ "keyboard slope, one slope", keyboard, 11, 12192, {}, { F (10, 0.75) }, { 10 }, 0.75, U::number });
    // Bit 25 changes the display but not the stored slope: 0.75 is shown as 2 * 0.75 - 1 = 0.5
    // when it is set, and as 0.75 when it is clear.
    add ({ "keyboard slope, two slopes", keyboard, 11, 12192, { I (9, 1 << 25) }, { F (10, 0.75) }, { 10 }, 0.5, U::number });
    // Raw 3 has two bits set but may only switch on bit 24; copying it in unmasked would also set
    // the mode in bit 25.
    add ({ "keyboard enable bend", keyboard, 12, 3, {}, { I (9, 1 << 24) }, { 9 }, none, U::index });
    // This column is accepted without effect: no word changes, nothing is reported and the unit
    // stays 0. It has a row so that it counts as covered.
    add ({ "keyboard bend range", keyboard, 13, 12, {}, {}, {}, none, 0 });
    // The low slope is shown on the two-sided scale even with bit 25 clear: 0.25 is stored and 2 *
    // 0.25 - 1 = -0.5 is shown.
    add ({ "keyboard low slope", keyboard, 14, 4064, {}, { F (11, 0.25) }, { 11 }, -0.5, U::number });
    add ({ "keyboard mode", keyboard, 15, 1, { I (9, 0x7F00) }, { I (9, 0x7F00 | (1 << 25)) }, { 9 }, none, U::index });
    add ({ "keyboard range 2 min note", keyboard, 16, 36, {}, { I (12, 36) }, { 12 }, none, U::index });
    add ({ "keyboard range 4 low slope", keyboard, 38, 16256, {}, { F (20, 1) }, { 20 }, 1, U::number });
    add ({ "keyboard range 4 mode", keyboard, 39, 1, {}, { I (18, 1 << 25) }, { 18 }, none, U::index });

    for (int range = 0; range < 4; ++range)
    {
        // A range takes eight columns but only three words: the packed notes and flags, the slope,
        // and the low slope. For the last range, index 3, that means columns 32 to 39 and words 18
        // to 20.
        const int column = 8 + 8 * range;
        const int notes = 9 + 3 * range;
        // The 0x0200 sits above the note byte and has to be dropped in every range. If it were
        // kept, it would end up in the maximum note.
        add ({ "keyboard ranges: min note", keyboard, column, 0x0200 + 40 + range, {}, { I (notes, 40 + range) }, { notes }, none,
               U::index });
        add ({ "keyboard ranges: max note", keyboard, column + 1, 100, {}, { I (notes, 100 << 8) }, { notes }, none, U::index });
        add ({ "keyboard ranges: pivot", keyboard, column + 2, 64, {}, { I (notes, 64 << 16) }, { notes }, none, U::index });
        add ({ "keyboard ranges: slope", keyboard, column + 3, 4064, {}, { F (notes + 1, 0.25) }, { notes + 1 }, 0.25, U::number });
        add ({ "keyboard ranges: enable bend", keyboard, column + 4, 1, {}, { I (notes, 1 << 24) }, { notes }, none, U::index });
        add ({ "keyboard ranges: bend range", keyboard, column + 5, 7, {}, {}, {}, none, 0 });
        add ({ "keyboard ranges: low slope", keyboard, column + 6, 12192, {}, { F (notes + 2, 0.75) }, { notes + 2 }, 0.5, U::number });
        add ({ "keyboard ranges: mode", keyboard, column + 7, 3, {}, { I (notes, 1 << 25) }, { notes }, none, U::index });
    }

    // Oscillator (record version 3 unless stated).
    add ({ "osc model", oscillator, 5, 3, {}, { I (6, 3) }, { 6 }, 3, U::choice });
    // Word 22 holds the product of 0.5946, the range as a ratio, the fine factor in word 9 and the
    // coarse factor in word 10. Both factors are preset to 1, because a zero in either would hide
    // the range. Raw 2 means 24 semitones here, a ratio of 4.
    add ({ "osc range model 0", oscillator, 7, 2, { F (9, 1), F (10, 1) }, { F (7, 24), F (22, 0.5946 * 4) }, { 7, 22 }, 2, U::index,
           3, ratioTolerance });
    add ({ "osc range low", oscillator, 7, -3, { F (9, 1), F (10, 1) }, { F (7, -36), F (22, 0.5946 / 8) }, { 7, 22 }, -3, U::index,
           3, ratioTolerance });
    // Model 2 looks the range up in a table instead of counting octaves, so raw 3 gives 19
    // semitones. The next two rows show the ends: raw 9 is held at 24 and raw -1 at 0, while the
    // display keeps the raw number.
    add ({ "osc range model 2", oscillator, 7, 3, { I (6, 2), F (9, 1), F (10, 1) }, { F (7, 19), F (22, 0.5946 * Ratio (19)) },
           { 7, 22 }, 3, U::index, 3, ratioTolerance });
    add ({ "osc range model 2 past the table", oscillator, 7, 9, { I (6, 2), F (9, 1), F (10, 1) }, { F (7, 24), F (22, 0.5946 * 4) },
           { 7, 22 }, 9, U::index, 3, ratioTolerance });
    add ({ "osc range model 2 below the table", oscillator, 7, -1, { I (6, 2), F (9, 1), F (10, 1) }, { F (7, 0), F (22, 0.5946) },
           { 7, 22 }, -1, U::index, 3, ratioTolerance });
    add ({ "osc width model 0", oscillator, 8, 8128, {}, { F (8, 0.5) }, { 8 }, 0.5, U::percent });
    // The width law depends on the model in word 6: the same raw 8128 gives 0.5 for model 0 and
    // 0.7 for model 2.
    add ({ "osc width model 2", oscillator, 8, 8128, { I (6, 2) }, { F (8, 0.7) }, { 8 }, 0.7, U::percent });
    // A quarter of the raw range falls halfway between 0.5164 and 0.61195 for model 7, which gives
    // about 0.5642.
    add ({ "osc width model 7", oscillator, 8, 4064, { I (6, 7) }, { F (8, 0.5164 + (0.61195 - 0.5164) * 0.5) }, { 8 },
           0.5164 + (0.61195 - 0.5164) * 0.5, U::percent });
    add ({ "osc fine centre", oscillator, 9, 8128, { F (10, 1) }, { F (9, 1), F (22, 0.5946) }, { 9, 22 }, 1, U::factor, 3,
           ratioTolerance });
    // The top of the fine range is one semitone up. With the range preset to 12 semitones, word 22
    // becomes 2^(1/12) * 0.5946 * 2, so the handler must read the other factors from the state
    // when it rebuilds the product.
    add ({ "osc fine top", oscillator, 9, 16256, { F (10, 1), F (7, 12) }, { F (9, Ratio (1)), F (22, Ratio (1) * 0.5946 * 2) },
           { 9, 22 }, Ratio (1), U::factor, 3, ratioTolerance });
    // The coarse column stores a ratio but shows semitones: full scale stores 4 and shows 24, the
    // bottom stores 0.25 and shows -24.
    add ({ "osc coarse top", oscillator, 10, 16256, { F (9, 1) }, { F (10, 4), F (22, 0.5946 * 4) }, { 10, 22 }, 24, U::semitones,
           3, ratioTolerance });
    add ({ "osc coarse bottom", oscillator, 10, 0, { F (9, 1) }, { F (10, 0.25), F (22, 0.5946 / 4) }, { 10, 22 }, -24,
           U::semitones, 3, ratioTolerance });
    add ({ "osc coarse centre", oscillator, 10, 8128, { F (9, 1) }, { F (10, 1), F (22, 0.5946) }, { 10, 22 }, 0, U::semitones, 3,
           ratioTolerance });
    add ({ "osc sync", oscillator, 11, 1, {}, { I (11, 1) }, { 11 }, none, 0 });
    add ({ "osc wave 1", oscillator, 12, 2, {}, { I (12, 2) }, { 12 }, none, 0 });
    // For model 3, raw 1, 8 and 9 all store waveform 1 and differ in the width they put in word 8:
    // 0.48, 0.29 and 0.17. The model must therefore be set before the waveform. Model 0 stores 8
    // as it stands and leaves the width alone.
    add ({ "osc wave 1 model 3 square", oscillator, 12, 1, { I (6, 3) }, { I (12, 1), F (8, 0.48) }, { 12, 8 }, none, 0 });
    add ({ "osc wave 1 model 3 wide", oscillator, 12, 8, { I (6, 3) }, { I (12, 1), F (8, 0.29) }, { 12, 8 }, none, 0 });
    add ({ "osc wave 1 model 3 narrow", oscillator, 12, 9, { I (6, 3) }, { I (12, 1), F (8, 0.17) }, { 12, 8 }, none, 0 });
    add ({ "osc wave 1 model 0 wide", oscillator, 12, 8, {}, { I (12, 8) }, { 12 }, none, 0 });
    add ({ "osc wave 2", oscillator, 13, 3, {}, { I (13, 3) }, { 13 }, none, 0 });
    // An older record must be left alone and nothing reported, although the same column is valid
    // at version 3.
    add ({ "osc wave 2 of an old record", oscillator, 13, 3, {}, {}, {}, none, 0, 2 });
    add ({ "osc wave 3", oscillator, 14, 11, {}, { I (14, 11) }, { 14 }, none, 0 });
    add ({ "osc wave 4 model 3", oscillator, 15, 9, { I (6, 3) }, { I (15, 1), F (8, 0.17) }, { 15, 8 }, none, 0 });
    add ({ "osc on", oscillator, 16, 1, {}, { I (16, 1) }, { 16 }, 1, U::onOff });
    add ({ "osc low freq", oscillator, 17, 1, {}, { I (23, 1) }, { 23 }, none, 0 });
    add ({ "osc pwm on", oscillator, 20, 1, {}, { I (24, 1) }, { 24 }, none, U::onOff });
    add ({ "osc pwm rate", oscillator, 21, 8128, {}, { F (25, 1.121076) }, { 25 }, 1.121076, U::hertz });
    add ({ "osc pwm amount", oscillator, 22, 4064, {}, { F (26, 0.25) }, { 26 }, 0.25, U::number });

    // Filter.
    add ({ "filter model 1", filter, 5, 1, { F (18, 0.33f) }, { I (6, 1), F (18, 0.2) }, { 6, 18 }, 1, U::choice });
    add ({ "filter model 7 type 4", filter, 5, 7, { I (11, 4) }, { I (6, 7), F (18, 0.1) }, { 6, 18 }, 7, U::choice });
    add ({ "filter model 7 type 2", filter, 5, 7, { I (11, 2), F (18, 0.33f) }, { I (6, 7) }, { 6, 18 }, 7, U::choice });
    add ({ "filter model 0", filter, 5, 0, { I (6, 3), F (18, 0.33f) }, { I (6, 0) }, { 6, 18 }, 0, U::choice });
    // Word 7 keeps the normalised position, not a frequency. The frequency appears only in the
    // display, through a table picked by the model in word 6 and, for model 7, also by the type in
    // word 11.
    add ({ "filter cutoff model 1", filter, 7, 1626, { I (6, 1) }, { F (7, X (1626)) }, { 7 }, Lerp (cutoffA, X (1626)), U::frequency });
    add ({ "filter cutoff model 0", filter, 7, 813, {}, { F (7, X (813)) }, { 7 }, Lerp (cutoffA, X (813)), U::frequency });
    add ({ "filter cutoff model 2", filter, 7, 5000, { I (6, 2) }, { F (7, X (5000)) }, { 7 }, Lerp (cutoffB, X (5000)), U::frequency });
    add ({ "filter cutoff model 3", filter, 7, 5000, { I (6, 3) }, { F (7, X (5000)) }, { 7 }, Lerp (stereoCutoff, X (5000)),
           U::frequency });
    add ({ "filter cutoff model 7 type 1", filter, 7, 16000, { I (6, 7), I (11, 1) }, { F (7, X (16000)) }, { 7 },
           Lerp (cutoffC, X (16000)), U::frequency });
    // This type uses a power law instead of a table: the midpoint shows 5 * 1.059^41, about 52.4.
    // The wider tolerance allows for rounding in the power.
    add ({ "filter cutoff model 7 type 4", filter, 7, 8128, { I (6, 7), I (11, 4) }, { F (7, 0.5) }, { 7 }, 5 * std::pow (1.059, 41),
           U::frequency, 3, 1e-4 });
    add ({ "filter cutoff model 7 type 6", filter, 7, 5000, { I (6, 7), I (11, 6) }, { F (7, X (5000)) }, { 7 }, Lerp (cutoffD, X (5000)),
           U::frequency });
    // Model 7 with type 2 has no frequency to show: the position is still stored and the display
    // is 0 with the frequency unit.
    add ({ "filter cutoff model 7 type 2", filter, 7, 5000, { I (6, 7), I (11, 2) }, { F (7, X (5000)) }, { 7 }, 0, U::frequency });
    // One resonance value drives three words: the position in word 8 and, depending on the model,
    // words 18 and 13. All three are reported even if word 18 keeps its value, as it does for
    // model 7 and for model 2 with type 1 and subtype 2.
    add ({ "filter resonance model 0", filter, 8, 8128, {}, { F (8, 0.5), F (18, 0.01), F (13, 0.5) }, { 8, 18, 13 }, 0.5, U::number });
    add ({ "filter resonance model 1", filter, 8, 8128, { I (6, 1) }, { F (8, 0.5), F (18, 0.02), F (13, 1.7) }, { 8, 18, 13 }, 0.5,
           U::number });
    add ({ "filter resonance model 2 subtype", filter, 8, 8128, { I (6, 2), I (11, 1), I (12, 2), F (18, 0.77f) },
           { F (8, 0.5), F (13, 1.6) }, { 8, 18, 13 }, 0.5, U::number });
    add ({ "filter resonance model 2 type 0", filter, 8, 8128, { I (6, 2) }, { F (8, 0.5), F (18, 0.04), F (13, 1.6) }, { 8, 18, 13 },
           0.5, U::number });
    add ({ "filter resonance model 3", filter, 8, 8128, { I (6, 3) }, { F (8, 0.5), F (18, -0.2), F (13, 0.8) }, { 8, 18, 13 }, 0.5,
           U::number });
    add ({ "filter resonance model 7", filter, 8, 8128, { I (6, 7), F (18, 0.77f) }, { F (8, 0.5), F (13, 0.5) }, { 8, 18, 13 }, 0.5,
           U::number });
    add ({ "filter resonance model 5", filter, 8, 8128, { I (6, 5) }, { F (8, 0.5), F (18, 0.01), F (13, 1) }, { 8, 18, 13 }, 0.5,
           U::number });
    add ({ "filter fine", filter, 9, 8128, {}, { F (9, 1.0) }, { 9 }, 1.0, U::factor });
    add ({ "filter notch", filter, 10, 4064, {}, { F (10, 0.25) }, { 10 }, 0.25, U::frequency });
    // Word 20 is derived from the type. Type 4 sets it to 4 and type 7 to 0, while the unknown
    // type 9 is stored but leaves word 20 at its old value.
    add ({ "filter type", filter, 11, 4, {}, { I (11, 4), I (20, 4) }, { 11, 20 }, 4, U::choice });
    add ({ "filter type 7", filter, 11, 7, { I (20, 3) }, { I (11, 7), I (20, 0) }, { 11, 20 }, 7, U::choice });
    // Model 3 stores 1 in words 11 and 20 for raw 4, yet the display still shows the requested 4.
    add ({ "filter type model 3", filter, 11, 4, { I (6, 3) }, { I (11, 1), I (20, 1) }, { 11, 20 }, 4, U::choice });
    add ({ "filter unknown type keeps the set", filter, 11, 9, { I (20, 3) }, { I (11, 9) }, { 11, 20 }, 9, U::choice });
    add ({ "filter model 2 type set", filter, 11, 2, { I (6, 2) }, { I (11, 2), I (20, 4) }, { 11, 20 }, 2, U::choice });
    // For model 2, word 20 comes from type and subtype together: type 3 with subtype 1 gives 5,
    // type 0 with subtype 1 gives 1. A change of subtype thus reports the type and word 20 as
    // well.
    add ({ "filter model 2 subtype", filter, 12, 1, { I (6, 2), I (11, 3) }, { I (12, 1), I (20, 5) }, { 12, 11, 20 }, 1, U::choice });
    add ({ "filter model 2 subtype, type 0", filter, 12, 1, { I (6, 2) }, { I (12, 1), I (20, 1) }, { 12, 11, 20 }, 1, U::choice });
    // Columns 13 to 17 only show what the state holds. Raw 999 must not be stored, and the display
    // comes from the preset word: 0.5 is shown as about -6.02 dB.
    add ({ "filter gain", filter, 13, 999, { F (13, 0.5) }, {}, { 13 }, Db (0.5), U::decibels });
    add ({ "filter pole", filter, 14, 999, { F (14, 0.25) }, {}, { 14 }, 0.25, U::choice });
    add ({ "filter bypass", filter, 15, 999, { I (15, 1) }, {}, { 15 }, 1, U::onOff });
    add ({ "filter init level", filter, 16, 999, { F (16, 440) }, {}, { 16 }, 440, U::frequency });
    add ({ "filter quality", filter, 17, 999, { I (17, 1) }, {}, { 17 }, 1, U::number });

    // Envelope.
    add ({ "env mode", envelope, 3, 2, {}, { I (6, 2) }, { 6 }, 2, U::choice });
    // Times follow the geometric table, scaled by a maximum in milliseconds. The midpoint is entry
    // 7 of 0 to 14, so the attack is 13800 * 0.05852766, about 808 ms.
    add ({ "env attack", envelope, 8, 8128, {}, { F (7, 13800 * geometric[7]) }, { 7 }, 13800 * geometric[7], U::milliseconds });
    add ({ "env attack type 3", envelope, 8, 8128, { I (6, 3) }, { F (7, 20000 * geometric[7]) }, { 7 }, 20000 * geometric[7],
           U::milliseconds });
    add ({ "env decay", envelope, 9, 16256, {}, { F (8, 13800) }, { 8 }, 13800, U::milliseconds });
    // With mode 3 in word 6 the maxima differ by stage: 20000 for attack, 41000 for decay and
    // 20500 for release, where the other modes shown use 13800.
    add ({ "env decay type 3", envelope, 9, 16256, { I (6, 3) }, { F (8, 41000) }, { 8 }, 41000, U::milliseconds });
    add ({ "env release", envelope, 10, 16256, {}, { F (9, 13800) }, { 9 }, 13800, U::milliseconds });
    add ({ "env release type 3", envelope, 10, 16256, { I (6, 3) }, { F (9, 20500) }, { 9 }, 20500, U::milliseconds });
    add ({ "env sustain", envelope, 11, 4064, {}, { F (10, 0.25) }, { 10 }, 0.25, U::number });
    add ({ "env attack slope", envelope, 12, 8128, {}, { F (11, 5) }, { 11 }, 5, U::milliseconds });
    // Slope times run linearly up to 10 but are held between 0.1 and 10: raw 0 gives 0.1, and raw
    // 20000, beyond full scale, gives 10.
    add ({ "env attack slope floor", envelope, 12, 0, {}, { F (11, 0.1) }, { 11 }, 0.1, U::milliseconds });
    add ({ "env attack slope ceiling", envelope, 12, 20000, {}, { F (11, 10) }, { 11 }, 10, U::milliseconds });
    add ({ "env pre-decay level", envelope, 13, 4064, {}, { F (12, 0.25) }, { 12 }, 0.25, U::number });
    // In mode 2 the pre-decay level and time become two-sided: a quarter of the range stores 2 *
    // 0.25 - 1 = -0.5, and the time column no longer uses the geometric table.
    add ({ "env pre-decay level bipolar", envelope, 13, 4064, { I (6, 2) }, { F (12, -0.5) }, { 12 }, -0.5, U::number });
    add ({ "env pre-decay time", envelope, 14, 8128, {}, { F (13, 13800 * geometric[7]) }, { 13 }, 13800 * geometric[7],
           U::milliseconds });
    add ({ "env pre-decay time bipolar", envelope, 14, 4064, { I (6, 2) }, { F (13, -0.5) }, { 13 }, -0.5, U::number });
    add ({ "env invert", envelope, 15, 1, {}, { I (14, 1) }, { 14 }, 1, U::onOff });
    add ({ "env release slope", envelope, 16, 8128, {}, { F (15, 5) }, { 15 }, 5, U::milliseconds });
    add ({ "env delay", envelope, 17, 8128, {}, { F (16, 1500 * geometric[7]) }, { 16 }, 1500 * geometric[7], U::milliseconds });
    add ({ "env no sustain", envelope, 18, 1, {}, { I (17, 1) }, { 17 }, 1, U::index });
    add ({ "env decay slope", envelope, 19, 1626, {}, { F (18, 10 * X (1626)) }, { 18 }, 10 * X (1626), U::milliseconds });

    // Amplifier.
    add ({ "vca pan", vca, 7, 12192, {}, { F (8, 0.25) }, { 8 }, 0.25, U::pan });
    add ({ "vca pan centre", vca, 7, 8128, { F (8, 0.3f) }, { F (8, 0) }, { 8 }, 0, U::pan });
    add ({ "vca level", vca, 8, 4064, {}, { F (7, 0.25) }, { 7 }, 0.25, U::number });
    // The gain is linear in decibels from -48 to 48 and is stored as a factor: the midpoint is 0
    // dB or 1, and the top is 10^(48 / 20) = 10^2.4, about 251.
    add ({ "vca out gain 0 dB", vca, 9, 8128, {}, { F (6, 1) }, { 6 }, 0, U::decibels });
    add ({ "vca out gain top", vca, 9, 16256, {}, { F (6, std::pow (10.0, 2.4)) }, { 6 }, 48, U::decibels });
    add ({ "vca out gain bottom", vca, 9, 0, {}, { F (6, std::pow (10.0, -2.4)) }, { 6 }, -48, U::decibels });
    add ({ "vca enable", vca, 224, 1, {}, { I (13, 1) }, { 13 }, 1, U::onOff });

    // LFO (44.1 kHz).
    add ({ "lfo mode", lfo, 3, 2, {}, { I (6, 2) }, { 6 }, 2, U::choice });
    // One raw value sets the free rate in word 7, a note value in word 8 and the period in samples
    // in word 16. The period is cut to a whole number: 44100 / 1.121076 gives 39337.
    add ({ "lfo rate", lfo, 8, 8128, {}, { F (7, 1.121076), F (8, 0.75), I (16, (int) (44100 / 1.121076)) }, { 7, 8, 16 }, 1.121076,
           U::hertz });
    // Sync in word 11 selects which value is shown, the note value instead of the rate. The three
    // stored words are the same as without sync.
    add ({ "lfo rate synced", lfo, 8, 8128, { F (11, 1) }, { F (7, 1.121076), F (8, 0.75), I (16, (int) (44100 / 1.121076)) },
           { 7, 8, 16 }, 0.75, U::syncedNote });
    // Mode 2 multiplies the rate by 1.824, and the period has to be taken from the multiplied
    // rate; the note value does not change.
    add ({ "lfo rate fast mode", lfo, 8, 8128, { I (6, 2) },
           { F (7, 1.121076 * 1.824), F (8, 0.75), I (16, (int) (44100 / (1.121076 * 1.824))) }, { 7, 8, 16 }, 1.121076 * 1.824,
           U::hertz });
    add ({ "lfo rate bottom", lfo, 8, 0, {}, { F (7, 0.04192169), F (8, 1.0 / 32), I (16, (int) (44100 / 0.04192169)) }, { 7, 8, 16 },
           0.04192169, U::hertz });
    add ({ "lfo rate top", lfo, 8, 16256, { F (11, 1) }, { F (7, 32.89474), F (8, 16), I (16, (int) (44100 / 32.89474)) },
           { 7, 8, 16 }, 16, U::syncedNote });
    // Pins the edge of the last note step. 16256 * 17 / 18 is 15352.9, so raw 15352 still gives 8
    // and raw 15353 already gives 16.
    add ({ "lfo rate just below 17/18", lfo, 8, 15352, { F (11, 1) },
           { F (7, Lerp (lfoRates, X (15352))), F (8, 8), I (16, (int) (44100 / Lerp (lfoRates, X (15352)))) }, { 7, 8, 16 }, 8,
           U::syncedNote });
    add ({ "lfo rate at 17/18", lfo, 8, 15353, { F (11, 1) },
           { F (7, Lerp (lfoRates, X (15353))), F (8, 16), I (16, (int) (44100 / Lerp (lfoRates, X (15353)))) }, { 7, 8, 16 }, 16,
           U::syncedNote });
    // The note value 1/32 belongs to raw 0 alone; raw 1 already gives 1/16.
    add ({ "lfo rate first step", lfo, 8, 1, { F (11, 1) },
           { F (7, Lerp (lfoRates, X (1))), F (8, 1.0 / 16), I (16, (int) (44100 / Lerp (lfoRates, X (1)))) }, { 7, 8, 16 }, 1.0 / 16,
           U::syncedNote });
    add ({ "lfo shape", lfo, 9, 3, {}, { I (9, 3) }, { 9 }, 3, U::choice });
    add ({ "lfo width", lfo, 10, 8128, {}, { F (10, 0.25) }, { 10 }, 0.25, U::percent });
    add ({ "lfo sync", lfo, 11, 1, {}, { F (11, 1) }, { 11 }, 1, U::onOff });
    // The rate and note value are reported again but not recalculated, so their presets 3.5 and
    // 0.25 must survive.
    add ({ "lfo rate range keeps the rate", lfo, 12, 8128, { F (7, 3.5f), F (8, 0.25f) }, { F (12, 0.5) }, { 12, 7, 8 }, 0.5,
           U::choice });
    add ({ "lfo delay", lfo, 13, 8128, {}, { F (13, 4195) }, { 13 }, 4195, U::milliseconds });
    // Raw 8806 is position 6.5 of 12, halfway down the falling segment, so the time is about 2548
    // and shorter than at raw 8128.
    add ({ "lfo delay between 4195 and 904", lfo, 13, 8806, {}, { F (13, Lerp (lfoTimes, X (8806))) }, { 13 },
           Lerp (lfoTimes, X (8806)), U::milliseconds });
    add ({ "lfo fade in", lfo, 14, 16256, {}, { F (14, 11173) }, { 14 }, 11173, U::milliseconds });

    // Mini mixer.
    add ({ "minimixer mode", miniMixer, 3, 1, {}, { I (6, 1) }, { 6 }, 1, U::choice });
    // Mixer channels store the plain position, and three quarters of the range is shown as 0 dB.
    // At raw 0 the display is the floor of -100.
    for (int channel = 0; channel < 5; ++channel)
        add ({ "minimixer gains", miniMixer, 7 + channel, 12192, {}, { F (7 + channel, 0.75) }, { 7 + channel }, 0, U::decibels });
    add ({ "minimixer gain 3", miniMixer, 9, 813, {}, { F (9, X (813)) }, { 9 }, MixerDb (X (813)), U::decibels, 3, 1e-4 });
    add ({ "minimixer gain 5", miniMixer, 11, 0, { F (11, 0.5f) }, { F (11, 0) }, { 11 }, -100, U::decibels });

    // Ring modulator.
    add ({ "ringmod dry wet", ringMod, 7, 8128, {}, { F (7, 0.5) }, { 7 }, 50, U::percent });
    add ({ "ringmod rate", ringMod, 13, 8128, {}, { F (8, 600) }, { 8 }, 600, U::frequency });

    // Frequency shifter.
    add ({ "bodshift range 1", bodShift, 9, 1, { F (7, 0.75f) }, { F (6, 1), F (8, 2.5) }, { 6, 8 }, 1, U::choice });
    add ({ "bodshift range 0", bodShift, 9, 0, { F (6, 2), F (7, 0.5f) }, { F (6, 0), F (8, 32) }, { 6, 8 }, 0, U::choice });
    add ({ "bodshift range 4", bodShift, 9, 4, { F (7, 0.75f) }, { F (6, 4), F (8, 2500) }, { 6, 8 }, 4, U::choice });
    // Range 7 must give a shift of 0; word 8 is preset to 3 so that this write is visible.
    add ({ "bodshift range 7", bodShift, 9, 7, { F (7, 0.75f), F (8, 3) }, { F (6, 7), F (8, 0) }, { 6, 8 }, 7, U::choice });
    // Here the range also decides the unit: range 1 shows its result in hertz, range 3 uses the
    // frequency unit.
    add ({ "bodshift freq range 1", bodShift, 10, 12192, { F (6, 1) }, { F (7, 0.75), F (8, 2.5) }, { 7, 8 }, 2.5, U::hertz });
    add ({ "bodshift freq range 3", bodShift, 10, 12192, { F (6, 3) }, { F (7, 0.75), F (8, 250) }, { 7, 8 }, 250, U::frequency });
    add ({ "bodshift mixture", bodShift, 11, 4064, {}, { F (9, 0.25) }, { 9 }, 0.25, U::number });

    // Mixer20.
    for (int input = 0; input < 20; ++input)
    {
        // An input takes four columns and four words, but the order differs: the columns run
        // level, mute, solo, output, the words level, solo, mute, output. Mute therefore goes to
        // word + 2 and solo to word + 1. Input index 19 ends at column 83 and word 86.
        const int column = 4 + 4 * input;
        const int word = 7 + 4 * input;
        add ({ "mixer inputs: level", mixer20, column, 16256, {}, { F (word, std::pow (10.0, 24.0 / 20)) }, { word }, 24,
               U::decibels });
        add ({ "mixer inputs: mute", mixer20, column + 1, 1, {}, { I (word + 2, 1) }, { word + 2 }, 1, U::onOff });
        add ({ "mixer inputs: solo", mixer20, column + 2, 1, {}, { I (word + 1, 1) }, { word + 1 }, 1, U::onOff });
        add ({ "mixer inputs: output", mixer20, column + 3, 16, {}, { I (word + 3, 16) }, { word + 3 }, 16, U::choice });
    }
    // The level is linear in decibels from -90 to 24, so the midpoint is -33. At raw 0 the stored
    // gain is exactly 0, not 10^(-90 / 20), while -90 is still shown.
    add ({ "mixer level", mixer20, 4, 8128, {}, { F (7, std::pow (10.0, -33.0 / 20)) }, { 7 }, -33, U::decibels });
    add ({ "mixer level 0", mixer20, 4, 0, { F (7, 1) }, { F (7, 0) }, { 7 }, -90, U::decibels });
    add ({ "mixer mute", mixer20, 5, 1, {}, { I (9, 1) }, { 9 }, 1, U::onOff });
    add ({ "mixer solo", mixer20, 6, 1, {}, { I (8, 1) }, { 8 }, 1, U::onOff });
    add ({ "mixer output", mixer20, 7, 5, {}, { I (10, 5) }, { 10 }, 5, U::choice });
    add ({ "mixer input 20 level", mixer20, 80, 16256, {}, { F (83, std::pow (10.0, 24.0 / 20)) }, { 83 }, 24, U::decibels });
    add ({ "mixer input 20 output", mixer20, 83, 3, {}, { I (86, 3) }, { 86 }, 3, U::choice });
    add ({ "mixer peaks on", mixer20, 84, 7, {}, { I (87, 1) }, { 87 }, 1, U::onOff });
    add ({ "mixer peaks off", mixer20, 84, 0, { I (87, 1) }, { I (87, 0) }, { 87 }, 0, U::onOff });

    // Multimode filter.
    add ({ "mmf band pass", multiMode, 3, 1, {}, { I (9, 1) }, { 9 }, 1, U::onOff });
    add ({ "mmf mode", multiMode, 4, 4064, {}, { F (8, 0.25) }, { 8 }, 0.25, U::factor });
    // Unlike the stereo filter, which stores the position, this filter stores the looked-up
    // frequency itself.
    add ({ "mmf cutoff", multiMode, 5, 8128, {}, { F (6, 917) }, { 6 }, 917, U::frequency });
    // The stored resonance stops at 0.9 while the display reaches 1.
    add ({ "mmf resonance", multiMode, 6, 16256, {}, { F (7, 0.9) }, { 7 }, 1, U::number });
    add ({ "mmf bypass", multiMode, 7, 1, {}, { I (10, 1) }, { 10 }, 1, U::onOff });

    // Global levels and settings.
    add ({ "levels audio in", levels, 4, 8128, {}, { F (6, geometric[7]) }, { 6 }, geometric[7], U::number });
    add ({ "levels master silent", levels, 5, 0, { F (7, 1) }, { F (7, 0) }, { 7 }, -90, U::decibels });
    // Full scale stores 1 but shows about 6.02 dB, which puts 0 dB at a stored 0.5. The sample
    // server gain uses the same scale with a floor of -120 instead of -90.
    add ({ "levels master top", levels, 5, 16256, {}, { F (7, 1) }, { 7 }, Db (2), U::decibels });
    add ({ "levels headphone", levels, 6, 16256, {}, { F (8, 1) }, { 8 }, 1, U::number });
    add ({ "settings tempo low", settings, 4, 0, {}, { F (6, 10) }, { 6 }, 10, U::bpm });
    add ({ "settings tempo high", settings, 4, 16256, {}, { F (6, 300) }, { 6 }, 300, U::bpm });
    // The raw value is ignored here; the stored 3 is reported and shown.
    add ({ "settings transpose shown only", settings, 5, 9000, { I (7, 3) }, {}, { 7 }, 3, U::semitones });
    add ({ "settings tune", settings, 6, 8128, {}, { F (8, 440) }, { 8 }, 440, U::hertz });
    add ({ "settings rate 0", settings, 7, 0, {}, { F (9, 44100) }, { 9 }, 44100, U::frequency });
    add ({ "settings rate 1", settings, 7, 1, {}, { F (9, 48000) }, { 9 }, 48000, U::frequency });
    add ({ "settings rate 2", settings, 7, 2, {}, { F (9, 96000) }, { 9 }, 96000, U::frequency });
    // Rate indices beyond 2 give 96000, the same as index 2.
    add ({ "settings rate 7", settings, 7, 7, {}, { F (9, 96000) }, { 9 }, 96000, U::frequency });
    add ({ "settings sync", settings, 8, 1, {}, { I (10, 1) }, { 10 }, 1, U::choice });
    add ({ "settings pattern change", settings, 9, 2, {}, { I (11, 2) }, { 11 }, 2, U::choice });
    // A choke column stores the raw number unscaled. The bits go up to 1 << 15 = 32768, beyond the
    // 16256 that is full scale elsewhere, so limiting raw values to that range would lose the last
    // track's bit. Negative numbers are kept too.
    for (int track = 0; track < 16; ++track)
        add ({ "settings chokes", settings, 10 + track, 1 << track, {}, { I (12 + track, 1 << track) }, { 12 + track }, (double) (1 << track),
               U::factor });
    add ({ "settings choke 1", settings, 10, 15, {}, { I (12, 15) }, { 12 }, 15, U::factor });
    add ({ "settings choke 16", settings, 25, -1, {}, { I (27, -1) }, { 27 }, -1, U::factor });

    // Sample server settings.
    add ({ "server reverse", sampleServer, 4, 1, {}, { I (6, 1) }, { 6 }, 1, U::choice });
    add ({ "server attack start", sampleServer, 5, 4064, {}, { F (7, 0.25) }, { 7 }, 0.25, U::milliseconds });
    for (int fade = 0; fade < 4; ++fade)
        add ({ "server fades", sampleServer, 5 + fade, 16256, {}, { F (7 + fade, 1) }, { 7 + fade }, 1, U::milliseconds });
    add ({ "server gain unity", sampleServer, 9, 8128, {}, { F (11, 0.5) }, { 11 }, 0, U::decibels });
    add ({ "server gain top", sampleServer, 9, 16256, {}, { F (11, 1) }, { 11 }, Db (2), U::decibels });
    add ({ "server gain 0", sampleServer, 9, 0, { F (11, 1) }, { F (11, 0) }, { 11 }, -120, U::decibels });

    // CV modulator.
    add ({ "cvmod gain", cvMod, 7, 12192, {}, { F (6, 0.75) }, { 6 }, 0, U::decibels });
    add ({ "cvmod dc", cvMod, 8, 12192, {}, { F (7, 0.75) }, { 7 }, 0.5, U::factor });
    add ({ "cvmod am", cvMod, 9, 4064, {}, { F (8, 0.25) }, { 8 }, -0.5, U::factor });

    // Stereo filter and the two parts of the dual stereo filter.
    add ({ "sfilter frequency", stereo, 7, 8128, {}, { F (6, 0.5) }, { 6 }, 917, U::frequency });
    // Resonance stores the position, and the type in word 8 sets the scale shown: the midpoint
    // reads 1.225 for type 0, 1.25 for type 1 and 1.05 for type 5.
    add ({ "sfilter resonance", stereo, 8, 8128, {}, { F (7, 0.5) }, { 7 }, 1.225, U::number });
    add ({ "sfilter resonance type 1 law", stereo, 8, 8128, { I (8, 1) }, { F (7, 0.5) }, { 7 }, 1.25, U::number });
    add ({ "sfilter resonance type 5 law", stereo, 8, 8128, { I (8, 5) }, { F (7, 0.5) }, { 7 }, 1.05, U::number });
    // The choice is limited to 0 to 2 and stored doubled: raw 7 is shown as 2 and stored as 4, and
    // raw -3 gives 0.
    add ({ "sfilter type 7", stereo, 9, 7, {}, { I (8, 4) }, { 8 }, 2, U::choice });
    add ({ "sfilter type 1", stereo, 9, 1, {}, { I (8, 2) }, { 8 }, 1, U::choice });
    add ({ "sfilter type negative", stereo, 9, -3, { I (8, 4) }, { I (8, 0) }, { 8 }, 0, U::choice });
    add ({ "sfilter drive", stereo, 10, 4064, {}, { F (10, 0.25) }, { 10 }, 0.25, U::number });
    // The flag is limited to 0 to 1, not tested for being nonzero: 5 gives 1 but -2 gives 0.
    add ({ "sfilter bypass", stereo, 11, 5, {}, { I (9, 1) }, { 9 }, 1, U::onOff });
    add ({ "sfilter bypass negative", stereo, 11, -2, { I (9, 1) }, { I (9, 0) }, { 9 }, 0, U::onOff });
    // Both parts follow the laws of the single stereo filter but have their own words: 12 to 16
    // for columns 7 to 11, and 24 to 28 for columns 14 to 18.
    add ({ "dsf 1 frequency", dualStereo, 7, 8128, {}, { F (12, 0.5) }, { 12 }, 917, U::frequency });
    add ({ "dsf 1 resonance", dualStereo, 8, 16256, {}, { F (13, 1) }, { 13 }, 2.45, U::number });
    add ({ "dsf 1 type", dualStereo, 9, 2, {}, { I (14, 4) }, { 14 }, 2, U::choice });
    add ({ "dsf 1 drive", dualStereo, 10, 4064, {}, { F (16, 0.25) }, { 16 }, 0.25, U::number });
    add ({ "dsf 1 bypass", dualStereo, 11, 1, {}, { I (15, 1) }, { 15 }, 1, U::onOff });
    add ({ "dsf 2 frequency", dualStereo, 14, 16256, {}, { F (24, 1) }, { 24 }, 30000, U::frequency });
    add ({ "dsf 2 resonance", dualStereo, 15, 8128, {}, { F (25, 0.5) }, { 25 }, 1.225, U::number });
    add ({ "dsf 2 type", dualStereo, 16, 1, {}, { I (26, 2) }, { 26 }, 1, U::choice });
    add ({ "dsf 2 drive", dualStereo, 17, 16256, {}, { F (28, 1) }, { 28 }, 1, U::number });
    add ({ "dsf 2 bypass", dualStereo, 18, 3, {}, { I (27, 1) }, { 27 }, 1, U::onOff });

    // Sample oscillator.
    add ({ "sosc pitch top", sampleOsc, 7, 16256, {}, { I (7, 24) }, { 7 }, 24, U::semitones });
    add ({ "sosc pitch bottom", sampleOsc, 7, 0, {}, { I (7, -24) }, { 7 }, -24, U::semitones });
    add ({ "sosc pitch centre", sampleOsc, 7, 8128, { I (7, 5) }, { I (7, 0) }, { 7 }, 0, U::semitones });
    add ({ "sosc play mode", sampleOsc, 10, 3, {}, { I (10, 3) }, { 10 }, 3, U::choice });
    // The index is stored from 0 and shown from 1. It is limited to 0 to 5, so raw 9 stores 5 and
    // shows 6, and raw -1 stores 0 and shows 1.
    add ({ "sosc nb 1", sampleOsc, 11, 2, {}, { I (11, 2) }, { 11 }, 3, U::choice });
    add ({ "sosc nb 2", sampleOsc, 12, 5, {}, { I (12, 5) }, { 12 }, 6, U::choice });
    add ({ "sosc column past the matrix", sampleOsc, 13, 9, {}, { I (13, 5) }, { 13 }, 6, U::choice });
    add ({ "sosc row negative", sampleOsc, 14, -1, { I (14, 3) }, { I (14, 0) }, { 14 }, 1, U::choice });

    // Plucked string.
    add ({ "ks damping high", karplus, 7, 12192, {}, { F (7, 1 - 0.01 * std::pow (50.0, 0.5)) }, { 7 },
           100 * (1 - 0.01 * std::pow (50.0, 0.5)), U::percent });
    add ({ "ks damping low", karplus, 7, 4064, {}, { F (7, 0.01 * std::pow (50.1, 0.5) - 0.01) }, { 7 },
           100 * (0.01 * std::pow (50.1, 0.5) - 0.01), U::percent });
    // The midpoint belongs to the lower curve and gives 0.491; the upper curve would give 0.5
    // there.
    add ({ "ks damping middle", karplus, 7, 8128, {}, { F (7, 0.01 * 50.1 - 0.01) }, { 7 }, 100 * (0.01 * 50.1 - 0.01), U::percent });
    // The midpoint of an exponential law is the square root of its span, here 0.001 * 2000^0.5 -
    // 0.001, about 0.0437. Subtracting 0.001 makes the bottom exactly 0, and a negative raw value
    // is held there.
    add ({ "ks noise", karplus, 8, 8128, {}, { F (6, 0.001 * std::sqrt (2000.0) - 0.001) }, { 6 }, 0.001 * std::sqrt (2000.0) - 0.001,
           U::factor });
    add ({ "ks noise below 0", karplus, 8, -100, { F (6, 1) }, { F (6, 0) }, { 6 }, 0, U::factor });
    add ({ "ks frequency bottom", karplus, 9, 0, {}, { F (8, 11.76) }, { 8 }, 11.76, U::frequency });
    add ({ "ks frequency top", karplus, 9, 16256, {}, { F (8, 11.76 * 1700.68) }, { 8 }, 11.76 * 1700.68, U::frequency });
    add ({ "ks poles", karplus, 10, 5, {}, { I (9, 2) }, { 9 }, 2, U::factor });
    add ({ "ks poles negative", karplus, 10, -1, { I (9, 1) }, { I (9, 0) }, { 9 }, 0, U::factor });

    // Spring-mass chain.
    const double k1 = 119.99999821, k2 = 49.99999925;
    add ({ "sm input index", spring, 7, 9, {}, { I (6, 4) }, { 6 }, 4, U::factor });
    add ({ "sm input index negative", spring, 7, -5, { I (6, 2) }, { I (6, 0) }, { 6 }, 0, U::factor });
    add ({ "sm output index", spring, 8, 2, {}, { I (7, 2) }, { 7 }, 2, U::factor });
    add ({ "sm mass", spring, 9, 8128, {}, { F (12, 0.1 * std::sqrt (k1)) }, { 12 }, 0.1 * std::sqrt (k1), U::factor });
    add ({ "sm stiffness", spring, 10, 8128, {}, { F (11, 1e6 * std::sqrt (500.0)) }, { 11 }, 1e6 * std::sqrt (500.0), U::factor });
    add ({ "sm damping", spring, 11, 8128, {}, { F (10, 0.0005 * std::sqrt (2000.0)) }, { 10 }, 0.0005 * std::sqrt (2000.0), U::factor });
    add ({ "sm in gain", spring, 12, 0, {}, { F (8, 1e7) }, { 8 }, 1e7, U::factor });
    add ({ "sm out gain", spring, 13, 4064, {}, { F (9, 0.25) }, { 9 }, 0.25, U::factor });
    add ({ "sm nonlinearity", spring, 14, 16256, {}, { F (13, 0.1) }, { 13 }, 0.1, U::factor, 3, 1e-4 });
    // Zero must switch the nonlinearity off completely, so the stored value is exactly 0.
    add ({ "sm nonlinearity 0", spring, 14, 0, { F (13, 1) }, { F (13, 0) }, { 13 }, 0, U::factor });
    for (int m = 0; m < 5; ++m)
        add ({ "sm masses", spring, 15 + m, 16256, {}, { F (20 + m, 0.1 * k1) }, { 20 + m }, 0.1 * k1, U::factor });
    for (int s = 0; s < 6; ++s)
    {
        // Stiffness and type alternate in the columns but sit in separate runs of words: for the
        // last spring, index 5, columns 30 and 31 go to words 30 and 19. Types above 2 are held at
        // 2.
        add ({ "sm spring stiffness", spring, 20 + 2 * s, 8128, {}, { F (25 + s, 0.1 * std::sqrt (k2)) }, { 25 + s },
               0.1 * std::sqrt (k2), U::factor });
        add ({ "sm spring type", spring, 21 + 2 * s, 7, {}, { I (14 + s, 2) }, { 14 + s }, 2, U::factor });
    }

    // Sample player, top spec, beat repeater.
    add ({ "splayer pitch", samplePlayer, 5, 16256, {}, { I (8, 24) }, { 8 }, 24, U::semitones });
    // A quarter of the range is 48 * 0.25 - 24 = -12 semitones.
    add ({ "splayer pitch low", samplePlayer, 5, 4064, {}, { I (8, -12) }, { 8 }, -12, U::semitones });
    add ({ "top shuffle", topSpec, 4, 4064, {}, { F (6, 0.25) }, { 6 }, 0.25, U::number });
    add ({ "top soft clip", topSpec, 24, 1, {}, { I (7, 1) }, { 7 }, 1, U::onOff });
    add ({ "repeater dry wet", repeater, 7, 8128, {}, { F (6, 0.5) }, { 6 }, 0.5, U::percent });
    add ({ "repeater action", repeater, 8, 3, {}, { I (7, 3) }, { 7 }, 3, U::choice });
    add ({ "repeater effect", repeater, 9, 4, {}, { I (8, 4) }, { 8 }, 4, U::choice });
    add ({ "repeater pattern", repeater, 10, 5, {}, { I (9, 5) }, { 9 }, 5, U::choice });
    add ({ "repeater bypass", repeater, 11, 1, {}, { I (10, 1) }, { 10 }, 1, U::onOff });
    return c;
}

// The table is built on first use and then shared, so both tests that read it see the same rows.
const std::vector<SetCase>& AllCases()
{
    static const std::vector<SetCase> cases = Cases();
    return cases;
}

// The tolerance is relative only above 1. Below that it is absolute: with 2e-5, an expected 41000
// may be off by 0.82 and an expected 0.25 by 0.00002. The added 1e-7 leaves some room if the
// relative part is zero.
void ExpectNear (double actual, double expected, double relative, const char* what)
{
    EXPECT_NEAR (actual, expected, relative * std::max (1.0, std::fabs (expected)) + 1e-7) << what;
}

/** Runs one SET and returns the report; `image` holds the state afterwards. */
ParameterReport RunSet (int kind, int column, int raw, StateImage& image)
{
    ParameterReport report;
    // Set takes the raw value before the column, the reverse of this helper; both are int, so a
    // swap would compile. The rate is fixed at 44100 because the expected LFO periods depend on
    // it.
    ModuleParameterHandlers::Set (kind, raw, column, report, image.View(), ModuleHandlerContext::ForRate (44100.0f));
    return report;
}

void Prepare (const SetCase& c, StateImage& image)
{
    image.SetVersion (c.version);
    for (const W& w : c.before)
    {
        // The table keeps integers as doubles. Going through long long keeps the conversion
        // defined for bit patterns that do not fit a signed 32-bit integer.
        if (w.integer)
            image.SetInt (w.word, (int32_t) (long long) w.value);
        else
            image.SetFloat (w.word, (float) w.value);
    }
}
} // namespace

// Runs each row on its own image, so no row depends on another. A failing row is named by its
// trace text.
TEST (ModuleParameterSet, EveryTabledColumnStoresShowsAndReportsAsItsLawSays)
{
    for (const SetCase& c : AllCases())
    {
        SCOPED_TRACE (c.what);
        StateImage image;
        Prepare (c, image);
        const StateImage before = image;

        const ParameterReport report = RunSet (c.kind, c.column, c.raw, image);

        // Walks the whole image, not just the listed words. Unlisted words are compared by bits,
        // so even a change too small for the tolerance fails.
        for (int word = 0; word < image.GetWordCount(); ++word)
        {
            const auto expected = std::find_if (c.after.begin(), c.after.end(), [word] (const W& w) { return w.word == word; });
            if (expected == c.after.end())
                EXPECT_EQ (image.Bits (word), before.Bits (word)) << "word " << word << " changed";
            else if (expected->integer)
                EXPECT_EQ (image.Int (word), (int32_t) (long long) expected->value) << "word " << word;
            else
                ExpectNear (image.Float (word), expected->value, c.tolerance, "stored value");
        }
        EXPECT_EQ (image.GetVersion(), c.version);

        // A fatal check, because the loop below indexes the expected list by the report's count. A
        // mismatch ends the whole test, and the rows after it are not run.
        ASSERT_EQ (report.GetCount(), (int) c.reported.size());
        for (int i = 0; i < report.GetCount(); ++i)
        {
            EXPECT_EQ (report.words[i], c.reported[(size_t) i]);
            EXPECT_EQ (report.values[i], image.Bits (report.words[i])) << "a reported value is the word after the handler";
        }
        // Unused report slots must stay zero, so a value written without raising the count is
        // caught.
        for (int i = report.GetCount(); i < ParameterReport::maxWords; ++i)
            EXPECT_EQ (report.values[i], 0u);
        ExpectNear (report.displayValue, c.display, c.tolerance, "display value");
        EXPECT_EQ (report.unit, c.unit);
    }
}

// A column counts as tabled only if some row uses it. A new handler column without a row fails
// here as soon as it has an effect on a probed column.
TEST (ModuleParameterSet, ColumnsOutsideTheTableChangeNothingAndReportNothing)
{
    std::set<std::pair<int, int>> tabled;
    std::set<int> kinds;
    for (const SetCase& c : AllCases())
    {
        tabled.insert ({ c.kind, c.column });
        kinds.insert (c.kind);
    }
    EXPECT_EQ (kinds.size(), 23u) << "the 21 sound kinds and the two global kernel kinds";

    for (int kind : kinds)
    {
        // Goes eight columns past the kind's word count, counted from column 3. The lower limit of
        // 0 keeps columns 3 to 11 in the probe even if the table gives a negative count.
        const int lastColumn = 3 + std::max (0, ModuleKindTable::GetWordCount (kind)) + 8;
        std::vector<int> columns { -1, 0, 1, 2, 224, 1000 };
        for (int column = 3; column <= lastColumn; ++column)
            columns.push_back (column);
        for (int column : columns)
        {
            if (tabled.count ({ kind, column }) != 0)
                continue;
            // Zero, one, a middle value, full scale and a negative value, so that a column which
            // reacts to only part of the range is still noticed.
            for (int raw : { 0, 1, 5000, 16256, -7 })
            {
                StateImage image;
                // These are the bits of the float 0.5, so a handler that writes zero or scales a
                // word changes the image visibly.
                image.Fill (0x3f000000u);
                // Version 3 leaves version-dependent columns active; an older version could hide a
                // handler that should have a row.
                image.SetVersion (3);
                const StateImage before = image;
                const ParameterReport report = RunSet (kind, column, raw, image);
                EXPECT_EQ (image.bytes, before.bytes) << "kind " << kind << " column " << column;
                EXPECT_EQ (report.GetCount(), 0) << "kind " << kind << " column " << column;
                EXPECT_EQ (report.displayValue, 0.0f);
                EXPECT_EQ (report.unit, 0);
            }
        }
    }
}

TEST (ModuleParameterSet, KindsWithoutHandlersAndUnknownCodesAreNoOps)
{
    for (int kind : { -1, 0, 1, 22, 45, 47, 84, 100, 103, 105, 4000 })
    {
        StateImage image;
        image.Fill (0x12345678u);
        const StateImage before = image;
        const ParameterReport report = RunSet (kind, 7, 8128, image);
        EXPECT_EQ (image.bytes, before.bytes) << kind;
        EXPECT_EQ (report.GetCount(), 0) << kind;
    }
    // Loading and setting are registered separately: kind 45 has a load handler but none for
    // setting, which is why it is among the kinds above.
    EXPECT_FALSE (ModuleParameterHandlers::HasSetHandler (45));
    EXPECT_TRUE (ModuleParameterHandlers::HasLoadHandler (45));
    EXPECT_FALSE (ModuleParameterHandlers::HasSetHandler (105));
}

TEST (ModuleParameterSet, HandlersStayInsideASmallState)
{
    // A state whose block ends early: words past it are neither read nor written.
    std::vector<uint8_t> bytes (24 + 4 * 4 + 8, 0xAB);
    ModuleStateWords small = ModuleStateWords::OfImage (bytes.data(), 24 + 4 * 4);
    ParameterReport report;
    // The arguments are kind, raw value and column, so this sets column 80 at full scale, far
    // beyond what the short block can hold.
    ModuleParameterHandlers::Set (33, 16256, 80, report, small, ModuleHandlerContext());
    ModuleParameterHandlers::Set (3, 16256, 10, report, small, ModuleHandlerContext());
    for (size_t i = 24 + 16; i < bytes.size(); ++i)
        EXPECT_EQ (bytes[i], 0xAB);
}
