// SET and LOAD of the effect kinds and of the Effect container that nests
// them. Expected values are worked out here from the laws, in double precision.

#include "../handlers/HandlerTestSupport.h"

#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;
using vexel_test::MakeShortRecord;
using vexel_test::StateImage;
using namespace vexel_test::laws;

namespace
{
namespace U = DisplayUnit;
// The tests use one sample rate throughout. Laws that depend on it, such as delay times in
// milliseconds or the leslie speeds, are computed below with this same constant.
constexpr double fs = 44100.0;
constexpr double pi = 3.14159265358979323846;
// Built from the same rate as the expected values. If the two rates differed, the rate-dependent
// cases would fail although the handlers kept to their laws.
const ModuleHandlerContext context = ModuleHandlerContext::ForRate ((float) fs);

namespace K = ModuleKinds;
// Short names that let a table row fit on a line. Raw numbers appear further down where a packed
// word is tested: 24 there is the chorus.
constexpr int reverb2 = K::reverb2, crusher = K::bitCrusher, chorus = K::chorus, delay = K::delay, reverb = K::reverb,
              plate = K::plateReverb, distortion = K::distortion, paramEq = K::paramEq, phaser = K::analogDualPhaser,
              compressor = K::compressor, degrade = K::mdaDegrade, flanger = K::mdaFlanger, panner = K::mdaRoundPanner,
              subBass = K::mdaSubBass, limiter = K::mdaLimiter, kestrel = K::kestrelModularChorus,
              dubDelay = K::mdaDubDelay, detune = K::mdaDetune, leslie = K::mdaLeslie, vocal = K::vocalFilter,
              graphEq = K::paramEq10, container = K::effect;
// The container is left out, because what its columns mean depends on the kind nested in it. The
// loops over this list therefore cover plain kinds, and the container has tests of its own at the
// end.
const std::vector<int> effectKinds { reverb2, crusher, chorus, delay, reverb, plate, distortion, paramEq, phaser, compressor,
                                     degrade, flanger, panner, subBass, limiter, kestrel, dubDelay, detune, leslie, vocal,
                                     graphEq };

// Decibels to a linear factor: 20 dB gives 10, 0 dB gives 1, and -100 dB gives 0.00001, so the
// bottom of a fader is very small but not zero.
double Gain (double db) { return std::pow (10.0, db / 20.0); }
// Two straight lines that meet at 0 dB in the middle of the range. Raw 0 gives -20, raw 4064 gives
// 40 * 0.25 - 20 = -10, raw 8128 gives 0 and raw 16256 gives +10, so the lower half is twice as
// steep as the upper.
double EqDb (int raw) { return X (raw) < 0.5 ? 40 * X (raw) - 20 : (X (raw) - 0.5) * 20; }
// Cuts toward zero, as a cast to an integer does. The sub bass tune works out to about 56.9 and is
// expected to show 56, not 57.
double Trunc (double v) { return (double) (long long) v; }


// One row of the SET table: a state prepared in advance, one column edit, and what must follow in
// the state words, the report and the display. Columns index the 16-bit record and words index the
// 32-bit state, so the two numbers of one parameter usually differ.
struct SetCase
{
    const char* what;
    int kind;
    int column;
    // Most level rows use quarters of the full range 0 to 16256: 4064, 8128, 12192 and 16256.
    // Switches and choices take small integers.
    int raw;
    // Written into a zeroed image before the edit. It sets up the words a handler reads besides
    // the raw value, such as a midi sync switch.
    std::vector<W> before;
    // The words the edit may change, with their new values. A word that is missing here must keep
    // its bits, so a new side effect in a handler needs an entry here.
    std::vector<W> after;
    // Word numbers in the order the handler reports them. This is a separate list because the two
    // sets can differ: the leslie's speed 3 stores word 19 without reporting it, and the delay's
    // unlock reports words it leaves alone.
    std::vector<int> reported;
    // What the user is shown, which is often not the stored value: the plate's pre delay stores
    // 0.5 and shows 250 milliseconds.
    double display;
    int unit;
    double tolerance = 2e-5;  // relative
};

// Nine points over the fader, so raw 8128 falls on the fifth, 0.7. Raw 14300 lies at 0.8797 * 8 =
// 7.04 segments, just past the eighth point, which gives about 2.98 Hz.
const std::vector<double> chorusRates { 0.01, 0.03, 0.1, 0.4, 0.7, 1, 1.8, 2.9, 5 };
const std::vector<double> chorusSpreads { 0.0001, 0.0005, 0.001, 0.01, 0.02, 0.05, 0.1, 0.4, 1 };
const std::vector<double> chorusDelays { 300, 350, 400, 500, 600, 800, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 5000 };
// Half the stored delay time: the rows below double the interpolated value, so the middle point
// 3200 becomes 6400 samples and the first becomes 400.
const std::vector<double> delayTimes { 200, 400, 800, 1600, 3200, 6400, 12800, 17000, 22050 };
const std::vector<double> delayResonances { 0.01, 0.01, 0.01, 0.01, 0.5, 0.76, 0.99, 1.01, 1.03, 1, 1 };
const std::vector<double> distortionFeedback { 0, 0.003, 0.01, 0.05, 0.1, 0.2, 0.25, 0.5, 0.8, 0.9, 1 };
const std::vector<double> distortionFraction { 0, 0.003, 0.01, 0.05, 0.1, 0.2, 0.25, 0.5, 0.8, 0.9, 5 };
const std::vector<double> distortionDc { 0.001, 0.003, 0.01, 0.05, 0.1, 0.2, 0.25, 0.5, 0.8, 0.9, 1 };
const std::vector<double> phaserRates { 0.001, 0.02, 0.05, 0.1, 0.5, 1, 3.5, 5, 8, 10, 12 };

// Rises exponentially by a ratio close to a semitone, over 80 steps: 110 Hz at 0, about 1090 Hz at
// 0.5 and about 10.8 kHz at 1.
double Damping (double x) { return 110 * std::pow (1.059, 80 * x); }
// A per-sample factor that, multiplied up over `time` seconds, comes to one tenth. A time of zero
// gives 0 and avoids the division by zero.
double LeslieInertia (double time) { return time > 0 ? std::pow (10.0, -1 / (fs * time)) : 0.0; }
// Filter coefficient for a tone t from -1 to 1. The two halves are mapped separately, so the
// frequency jumps at t = 0, from about 28 kHz just below it to about 158 Hz.
double DubDelayTone (double t)
{
    // For t = 0.5 this is 0.125, hence about 579 Hz and a coefficient near 0.921. For t = -0.5 it
    // is 0.25, hence about 2113 Hz and a coefficient near 0.740.
    const double shifted = t >= 0 ? 0.25 * t : 0.5 * (t + 1);
    return std::exp (-2 * pi * std::pow (10.0, 4.5 * shifted + 2.2) / fs);
}

// Builds the whole table, grouped by kind. The rows do double duty: the SET test runs them, and
// the test of untabled columns takes each plain kind's column listed here as handled. A new column
// in a handler therefore needs a row here, or that second test fails.
std::vector<SetCase> Cases()
{
    std::vector<SetCase> c;
    // Captures the vector by reference so that the rows land in the one returned at the end.
    auto add = [&c] (SetCase entry) { c.push_back (std::move (entry)); };

    // Reverb2.
    add ({ "reverb2 dry wet", reverb2, 4, 8128, {}, { F (10, 0.5) }, { 10 }, 0.5, U::percent });
    add ({ "reverb2 gain", reverb2, 5, 4064, {}, { F (6, 0.25) }, { 6 }, 0.25, U::number });
    add ({ "reverb2 damping", reverb2, 6, 12192, {}, { F (7, 0.75) }, { 7 }, 0.75, U::number });
    add ({ "reverb2 bandwidth", reverb2, 7, 16256, {}, { F (8, 1) }, { 8 }, 1, U::number });
    // Stored and shown values part here: the middle of the fader stores 0.325 but shows its
    // position, 50 percent. The predelay time and the feed back below do the same with 0.25 and
    // 0.2025.
    add ({ "reverb2 decay", reverb2, 8, 8128, {}, { F (9, 0.325) }, { 9 }, 50, U::percent });
    add ({ "reverb2 predelay time", reverb2, 9, 8128, {}, { F (13, 0.25) }, { 13 }, 25, U::percent });
    add ({ "reverb2 feed forward", reverb2, 10, 8128, {}, { F (12, 0.25) }, { 12 }, 0.25, U::number });
    add ({ "reverb2 feed back", reverb2, 11, 8128, {}, { F (11, 0.2025) }, { 11 }, 50, U::percent });

    // BitCrusher.
    add ({ "crusher dry wet", crusher, 7, 8128, {}, { F (8, 0.5) }, { 8 }, 0.5, U::percent });
    add ({ "crusher out gain", crusher, 8, 16256, {}, { F (11, 1) }, { 11 }, 1, U::percent });
    // The stored depth is one more than the raw choice, 7 giving 8. The downsample choice in the
    // next row is stored as it comes.
    add ({ "crusher bit depth", crusher, 9, 7, {}, { I (6, 8) }, { 6 }, 8, U::choice });
    add ({ "crusher downsample", crusher, 10, 3, {}, { I (7, 3) }, { 7 }, 3, U::choice });
    add ({ "crusher stereo", crusher, 11, 1, {}, { I (9, 1) }, { 9 }, 1, U::percent });

    // Chorus: the rate in Hz, or its synced code when midi sync is on.
    add ({ "chorus dry wet", chorus, 7, 8128, {}, { F (19, 0.5) }, { 19 }, 0.5, U::percent });
    // An edit stores both forms of the rate, Hz in word 8 and the synced code in word 9, whichever
    // is in use. Switching midi sync later therefore finds the right word already there.
    add ({ "chorus rate", chorus, 9, 8128, {}, { F (8, 0.7), F (9, -7) }, { 8, 9 }, 0.7, U::hertz });
    // Same edit as the row above with the sync switch, word 22, turned on. The stored words are
    // identical and just the display value and its unit change.
    add ({ "chorus rate synced", chorus, 9, 8128, { I (22, 1) }, { F (8, 0.7), F (9, -7) }, { 8, 9 }, -7, U::syncedNote });
    // The synced codes go by sixteenths of the range, 1016 raw units each. The first sixteenth is
    // -15, and the ninth, where 8128 / 1016 = 8, is -7.
    add ({ "chorus rate bottom", chorus, 9, 0, {}, { F (8, 0.01), F (9, -15) }, { 8, 9 }, 0.01, U::hertz });
    // 14300 / 1016 is 14.07, so the edit falls in the fifteenth sixteenth. Counting on from -15
    // would give -1, but the code there is 1: the row pins the jump from negative to positive
    // codes.
    add ({ "chorus rate 14/16", chorus, 9, 14300, {}, { F (8, Lerp (chorusRates, X (14300))), F (9, 1) }, { 8, 9 },
           Lerp (chorusRates, X (14300)), U::hertz });
    // The very end of the range must stay on the last code, 2, and on the last table point, 5 Hz,
    // although 16256 / 1016 = 16 is one step past the sixteen.
    add ({ "chorus rate top", chorus, 9, 16256, {}, { F (8, 5), F (9, 2) }, { 8, 9 }, 5, U::hertz });
    // Full scale is 0.75 for this parameter, not 1.
    add ({ "chorus depth", chorus, 10, 16256, {}, { F (10, 0.75) }, { 10 }, 0.75, U::number });
    add ({ "chorus shape", chorus, 11, 1, {}, { I (11, 1) }, { 11 }, 1, U::choice });
    add ({ "chorus spread", chorus, 12, 8128, {}, { F (14, 0.02) }, { 14 }, 0.02, U::number });
    add ({ "chorus delay", chorus, 13, 8128, {}, { F (21, 0.5 * 1250 + 80) }, { 21 }, 705, U::milliseconds });
    add ({ "chorus feedback", chorus, 14, 4064, {}, { F (12, 0.25) }, { 12 }, 0.25, U::number });
    add ({ "chorus midi sync", chorus, 15, 1, {}, { I (22, 1) }, { 22 }, 1, U::onOff });

    // Delay: times in samples, shown in milliseconds or as the synced value.
    add ({ "delay dry wet", delay, 7, 8128, {}, { F (20, 0.5) }, { 20 }, 0.5, U::onOff });
    // Sync is off, so the display is the time itself: 6400 samples at 44100 Hz are about 145.1 ms.
    // The synced value 1.5 is stored in word 8 all the same.
    add ({ "delay time 1", delay, 9, 8128, {}, { F (6, 6400), F (8, 1.5) }, { 6, 8 }, 6400 / fs * 1000, U::milliseconds });
    // The delay keeps its sync switch as a float in word 18, unlike the chorus, whose switch is an
    // integer. Prepared as an integer 1, it would be a tiny float and not the value that SET
    // stores.
    add ({ "delay time 2 synced", delay, 10, 0, { F (18, 1) }, { F (7, 400), F (9, 32) }, { 7, 9 }, 32, U::syncedNote });
    // 16000 / 1016 is 15.7, which is the last sixteenth, with synced value 0.25. The sample time
    // still moves smoothly inside the step, here to about 42828.
    add ({ "delay time 2 last sixteenth", delay, 10, 16000, { F (18, 1) },
           { F (7, 2 * Lerp (delayTimes, X (16000))), F (9, 0.25) }, { 7, 9 }, 0.25, U::syncedNote });
    // 8700 / 1016 is 8.56, so the synced value is the same 1.5 as for raw 8128, while the time in
    // samples has moved on from 6400.
    add ({ "delay time 1 in the ninth sixteenth", delay, 9, 8700, { F (18, 1) },
           { F (6, 2 * Lerp (delayTimes, X (8700))), F (8, 1.5) }, { 6, 8 }, 1.5, U::syncedNote });
    add ({ "delay feedback 1", delay, 11, 4064, {}, { F (10, 0.25) }, { 10 }, 0.25, U::number });
    add ({ "delay feedback 2", delay, 12, 8128, {}, { F (11, 0.5) }, { 11 }, 0.5, U::number });
    add ({ "delay cross 1", delay, 13, 12192, {}, { F (12, 0.75) }, { 12 }, 0.75, U::number });
    add ({ "delay cross 2", delay, 14, 16256, {}, { F (13, 1) }, { 13 }, 1, U::number });
    add ({ "delay filter type", delay, 15, 2, {}, { I (14, 2) }, { 14 }, 2, U::choice });
    add ({ "delay filter cutoff", delay, 16, 8128, {}, { F (15, 0.5) }, { 15 }, 50, U::percent });
    add ({ "delay filter res", delay, 17, 8128, {}, { F (16, 0.76) }, { 16 }, 0.76, U::number });
    // Words 6, 10 and 12 are channel 1's time, feedback and cross level, and 7, 11 and 13 are
    // channel 2's. All six differ, so a copy in the wrong direction or from the wrong word shows
    // up.
    const std::vector<W> channels { F (6, 1000), F (10, 0.3), F (12, 0.2), F (7, 5), F (11, 0.9), F (13, 0.8) };
    // Turning the lock on overwrites channel 2 at once and reports the copied words, so whoever
    // reads the report learns of the change to parameters that were not edited.
    add ({ "delay lock copies channel 1", delay, 18, 1, channels, { I (17, 1), F (7, 1000), F (11, 0.3), F (13, 0.2) },
           { 17, 7, 11, 13 }, 1, U::onOff });
    // Unlocking leaves channel 2 as it is: words 7, 11 and 13 are not in the expected list, so
    // their bits must not change. The report still names them, in the same order as for the lock.
    add ({ "delay unlock keeps channel 2", delay, 18, 0, channels, { I (17, 0) }, { 17, 7, 11, 13 }, 0, U::onOff });
    add ({ "delay midi sync", delay, 19, 1, {}, { F (18, 1) }, { 18 }, 1, U::onOff });
    add ({ "delay ping pong", delay, 20, 1, {}, { F (19, 1) }, { 19 }, 1, U::onOff });

    // Reverb: feedback x 0.95, and the out gain by the mixer law.
    add ({ "reverb dry wet", reverb, 7, 8128, {}, { F (12, 0.5) }, { 12 }, 0.5, U::percent });
    // Three quarters of the fader is 0 dB, a factor of exactly 1. The next two rows pin the ends,
    // +12 dB and -100 dB.
    add ({ "reverb out gain 0 dB", reverb, 8, 12192, {}, { F (13, Gain (MixerDb (0.75))) }, { 13 }, 0, U::decibels });
    add ({ "reverb out gain top", reverb, 8, 16256, {}, { F (13, Gain (12)) }, { 13 }, 12, U::decibels });
    add ({ "reverb out gain bottom", reverb, 8, 0, {}, { F (13, Gain (-100)) }, { 13 }, -100, U::decibels });
    // The factor 0.95 keeps this word below 1 even at full scale. Here the display shows the
    // scaled value, not the position of the fader.
    add ({ "reverb feedback 1", reverb, 9, 16256, {}, { F (6, 0.95) }, { 6 }, 0.95, U::number });
    add ({ "reverb feedback 2", reverb, 10, 8128, {}, { F (7, 0.475) }, { 7 }, 0.475, U::number });
    add ({ "reverb damping 1", reverb, 11, 8128, {}, { F (8, Damping (0.5)) }, { 8 }, Damping (0.5), U::frequency, 1e-4 });
    add ({ "reverb damping 2", reverb, 12, 0, {}, { F (9, 110) }, { 9 }, 110, U::frequency });
    add ({ "reverb damping low", reverb, 13, 8128, {}, { F (10, 1250) }, { 10 }, 1250, U::hertz });
    add ({ "reverb predelay", reverb, 14, 8128, {}, { F (11, 87.5) }, { 11 }, 87.5, U::milliseconds });
    add ({ "reverb stereo", reverb, 15, 0, { I (14, 1) }, { I (14, 0) }, { 14 }, 0, U::onOff });

    // PlateReverb.
    add ({ "plate room", plate, 7, 8128, {}, { F (6, 0.5) }, { 6 }, 50, U::percent });
    add ({ "plate pre delay", plate, 8, 8128, {}, { F (7, 0.5) }, { 7 }, 250, U::milliseconds });
    add ({ "plate damp", plate, 9, 4064, {}, { F (8, 0.25) }, { 8 }, 25, U::percent });
    add ({ "plate low cut", plate, 10, 12192, {}, { F (9, 0.75) }, { 9 }, 75, U::percent });
    // The display runs against the stored value: 0.25 is stored and 100 * (1 - 0.25) = 75 is
    // shown. The low cut in the row above runs the same way as its word.
    add ({ "plate high cut", plate, 11, 4064, {}, { F (10, 0.25) }, { 10 }, 75, U::percent });
    add ({ "plate stereo", plate, 12, 16256, {}, { F (11, 1) }, { 11 }, 100, U::percent });
    add ({ "plate wet", plate, 13, 8128, {}, { F (13, 0.5) }, { 13 }, 50, U::percent });
    add ({ "plate dry", plate, 14, 4064, {}, { F (12, 0.25) }, { 12 }, 25, U::percent });

    // Distortion: the norm factor follows the function, whatever the column holds.
    add ({ "distortion dry wet", distortion, 7, 8128, {}, { F (14, 0.5) }, { 14 }, 0.5, U::percent });
    // The middle of the fader is -6 dB, a factor of about 0.501, while 0 dB sits at three
    // quarters.
    add ({ "distortion out gain", distortion, 8, 8128, {}, { F (17, Gain (-6)) }, { 17 }, -6, U::decibels });
    add ({ "distortion feedback", distortion, 9, 8128, {}, { F (6, 0.2) }, { 6 }, 0.2, U::number });
    add ({ "distortion drive", distortion, 10, 4064, {}, { F (7, 0.25) }, { 7 }, 0.25, U::number });
    add ({ "distortion function", distortion, 11, 3, {}, { I (9, 3) }, { 9 }, 3, U::choice });
    add ({ "distortion out vol", distortion, 12, 12192, {}, { F (10, 0.75) }, { 10 }, 0.75, U::number });
    add ({ "distortion feedback fraction", distortion, 13, 16256, {}, { F (11, 5) }, { 11 }, 5, U::number });
    add ({ "distortion oversample", distortion, 14, 1, {}, { I (12, 1) }, { 12 }, 1, U::choice });
    add ({ "distortion mono stereo", distortion, 15, 1, {}, { I (13, 1) }, { 13 }, 1, U::onOff });
    add ({ "distortion dc offset", distortion, 16, 0, {}, { F (15, 0.001) }, { 15 }, 0.001, U::number });
    // The raw value at full scale, then 77, then 0 in the rows below show that it has no
    // influence: function 0 gives 0.3, function 1 gives 0.000001 and function 4 gives 1. The
    // column must therefore be handled after the function in column 11 has been stored.
    add ({ "distortion norm of function 0", distortion, 17, 16256, { I (9, 0) }, { F (16, 0.3) }, { 16 }, 0.3, U::number });
    add ({ "distortion norm of function 1", distortion, 17, 77, { I (9, 1) }, { F (16, 1e-6) }, { 16 }, 1e-6, U::number });
    add ({ "distortion norm of function 4", distortion, 17, 0, { I (9, 4) }, { F (16, 1) }, { 16 }, 1, U::number });

    // ParamEQ: cutoffs 20 x 1000^x, gains -20 dB .. +10 dB, switches 0 or 1.
    const double cutoff = 20 * std::pow (1000.0, 0.5);
    // The middle of the range is the geometric mean of 20 and 20000, about 632.5 Hz, not the
    // arithmetic one.
    add ({ "eq low shelf cutoff", paramEq, 9, 8128, {}, { F (6, cutoff) }, { 6 }, cutoff, U::frequency, 1e-4 });
    add ({ "eq peak 1 cutoff", paramEq, 11, 0, {}, { F (8, 20) }, { 8 }, 20, U::frequency });
    add ({ "eq peak 2 cutoff", paramEq, 14, 16256, {}, { F (11, 20000) }, { 11 }, 20000, U::frequency, 1e-4 });
    add ({ "eq high shelf cutoff", paramEq, 17, 8128, {}, { F (14, cutoff) }, { 14 }, cutoff, U::frequency, 1e-4 });
    add ({ "eq low shelf gain", paramEq, 10, 8128, {}, { F (7, 1) }, { 7 }, 0, U::decibels });
    add ({ "eq peak 1 gain", paramEq, 12, 0, {}, { F (9, 0.1) }, { 9 }, -20, U::decibels });
    add ({ "eq peak 2 gain", paramEq, 15, 16256, {}, { F (12, Gain (10)) }, { 12 }, 10, U::decibels });
    add ({ "eq high shelf gain", paramEq, 18, 4064, {}, { F (15, Gain (EqDb (4064))) }, { 15 }, EqDb (4064), U::decibels });
    // The bandwidth is exponential as well, and 5.7142858 is 4 / 0.7: the middle is 0.7 * sqrt
    // (5.714), about 1.673, and the top in the next row is 4.
    add ({ "eq peak 1 bandwidth", paramEq, 13, 8128, {}, { F (10, 0.7 * std::sqrt (5.7142858)) }, { 10 },
           0.7 * std::sqrt (5.7142858), U::number });
    add ({ "eq peak 2 bandwidth", paramEq, 16, 16256, {}, { F (13, 4) }, { 13 }, 4, U::number });
    // The switches store whether the raw value is positive rather than the value itself: 5 becomes
    // 1 here, and -3 becomes 0 in the next row.
    add ({ "eq low shelf on", paramEq, 19, 5, {}, { I (18, 1) }, { 18 }, 1, U::frequency });
    add ({ "eq peak 1 on", paramEq, 20, -3, { I (19, 1) }, { I (19, 0) }, { 19 }, 0, U::frequency });
    add ({ "eq peak 2 on", paramEq, 21, 1, {}, { I (20, 1) }, { 20 }, 1, U::frequency });
    add ({ "eq high shelf on", paramEq, 22, 0, { I (21, 1) }, { I (21, 0) }, { 21 }, 0, U::frequency });

    // AnalogDualPhaser.
    add ({ "phaser dry wet", phaser, 7, 8128, {}, { F (25, 0.5) }, { 25 }, 0.5, U::number });
    add ({ "phaser feedback 1", phaser, 10, 4064, {}, { F (7, 0.25) }, { 7 }, 0.25, U::number });
    add ({ "phaser lfo amount 1", phaser, 12, 8128, {}, { F (9, 0.5) }, { 9 }, 0.5, U::number });
    add ({ "phaser lfo shape 1", phaser, 13, 1, {}, { I (10, 1) }, { 10 }, 1, U::choice });
    add ({ "phaser lfo rate 1", phaser, 14, 8128, {}, { F (11, 1), F (12, -7) }, { 11, 12 }, 1, U::hertz });
    // As with the chorus, both rate words are stored, and the sync switch, word 21 for this kind,
    // selects which of them is shown. The switch serves LFO 1 here; the unsynced LFO 2 row further
    // down stores its own pair.
    add ({ "phaser lfo rate 1 synced", phaser, 14, 16256, { I (21, 1) }, { F (11, 12), F (12, 2) }, { 11, 12 }, 2,
           U::syncedNote });
    add ({ "phaser feedback 2", phaser, 15, 12192, {}, { F (13, 0.75) }, { 13 }, 0.75, U::number });
    add ({ "phaser lfo amount 2", phaser, 17, 16256, {}, { F (15, 1) }, { 15 }, 1, U::number });
    add ({ "phaser lfo shape 2", phaser, 18, 1, {}, { I (16, 1) }, { 16 }, 1, U::number });
    add ({ "phaser lfo rate 2", phaser, 19, 0, {}, { F (17, 0.001), F (18, -15) }, { 17, 18 }, 0.001, U::hertz });
    add ({ "phaser midi sync", phaser, 22, 1, {}, { I (21, 1) }, { 21 }, 1, U::onOff });
    add ({ "phaser routing", phaser, 23, 1, {}, { I (22, 1) }, { 22 }, 1, U::onOff });
    add ({ "phaser in stage out mix", phaser, 25, 4064, {}, { F (23, 0.25) }, { 23 }, 0.25, U::number });
    add ({ "phaser output drive", phaser, 26, 8128, {}, { F (24, 0.5) }, { 24 }, 0.5, U::number });
    add ({ "phaser stereo", phaser, 27, 12192, {}, { F (26, 0.75) }, { 26 }, 0.75, U::number });
    add ({ "phaser oversample", phaser, 28, 1, {}, { I (27, 1) }, { 27 }, 1, U::onOff });

    // Compressor.
    add ({ "compressor in gain", compressor, 8, 8128, {}, { F (10, 1) }, { 10 }, 0, U::decibels });
    add ({ "compressor threshold", compressor, 9, 8128, {}, { F (6, -25) }, { 6 }, -25, U::decibels });
    // The position enters as a cube, 0.5 * 0.5 * 0.5 = 0.125, which gives 19 * 0.125 + 1 = 3.375
    // and leaves most of the fader to the low ratios.
    add ({ "compressor ratio", compressor, 10, 8128, {}, { F (9, 19 * 0.125 + 1) }, { 9 }, 3.375, U::choice });
    add ({ "compressor out gain", compressor, 11, 8128, {}, { F (11, Gain (12)) }, { 11 }, 12, U::decibels });
    // The cube again, now in seconds: 0.9999 * 0.125 + 0.0001 is about 0.1251 s, shown as 125.1
    // ms.
    add ({ "compressor attack", compressor, 12, 8128, {}, { F (7, 0.9999 * 0.125 + 0.0001) }, { 7 },
           1000 * (0.9999 * 0.125 + 0.0001), U::milliseconds });
    add ({ "compressor release", compressor, 13, 16256, {}, { F (8, 2) }, { 8 }, 2000, U::milliseconds });

    // The mda kinds keep the normalised value and show it by their own laws.
    add ({ "degrade clipping", degrade, 7, 8128, {}, { F (6, 0.5) }, { 6 }, -15, U::decibels });
    add ({ "degrade bit reducer", degrade, 8, 8128, {}, { F (7, 0.5) }, { 7 }, 10, U::choice });
    // An exception to keeping the plain position: the square, 0.25, is stored. The display still
    // works from the 0.5 of the fader and comes to about 490 Hz.
    add ({ "degrade resampler", degrade, 9, 8128, {}, { F (8, 0.25) }, { 8 }, fs / std::exp (4.5), U::hertz, 1e-4 });
    add ({ "degrade tone", degrade, 10, 8128, {}, { F (9, 0.5) }, { 9 }, std::pow (10, 3.30104), U::hertz, 1e-4 });
    add ({ "degrade harm disto", degrade, 11, 8128, {}, { F (10, 0.5) }, { 10 }, 50, U::percent });
    add ({ "degrade gain", degrade, 12, 12192, {}, { F (11, 0.75) }, { 11 }, 10, U::decibels });
    add ({ "flanger rate", flanger, 7, 8128, {}, { F (6, 0.5) }, { 6 }, 1000 * std::pow (10, 0.5), U::milliseconds, 1e-4 });
    add ({ "flanger depth", flanger, 8, 4064, {}, { F (7, 0.25) }, { 7 }, 0.25, U::number });
    // Shown as a bipolar percentage, so a quarter of the range is -50 and the middle is 0.
    add ({ "flanger feedback", flanger, 9, 4064, {}, { F (8, 0.25) }, { 8 }, -50, U::percent });
    add ({ "flanger delay", flanger, 10, 12192, {}, { F (9, 0.75) }, { 9 }, 75, U::percent });
    add ({ "panner pan", panner, 7, 12192, {}, { F (6, 0.75) }, { 6 }, 32, U::number });
    // The motion is signed around the middle of the fader. The three rows pin both directions,
    // about +516 and -516 degrees, and the standstill at 0.5, where a wrong sign or offset would
    // show first.
    add ({ "panner motion up", panner, 8, 16256, {}, { F (7, 1) }, { 7 }, 57.296 * 9, U::degrees, 1e-4 });
    add ({ "panner motion still", panner, 8, 8128, {}, { F (7, 0.5) }, { 7 }, 0, U::degrees });
    add ({ "panner motion down", panner, 8, 0, {}, { F (7, 0) }, { 7 }, -57.296 * 9, U::degrees, 1e-4 });
    add ({ "sub bass type", subBass, 7, 16256, {}, { F (6, 1) }, { 6 }, 4, U::choice });
    add ({ "sub bass tune", subBass, 8, 8128, {}, { F (7, 0.5) }, { 7 }, Trunc (std::pow (10, -1.75) * 0.0726 * fs), U::hertz });
    add ({ "sub bass threshold", subBass, 9, 8128, {}, { F (8, 0.5) }, { 8 }, -30, U::decibels });
    // The argument of the logarithm is about 0.99968. So close to 1, single precision keeps few
    // digits of the difference that matters, hence the wider tolerance of 0.002 on a result of
    // about 49.7 ms.
    add ({ "sub bass release", subBass, 10, 8128, {}, { F (9, 0.5) }, { 9 },
           -301.03 / (fs * std::log10 (1 - std::pow (10, -3.5))), U::milliseconds, 2e-3 });
    add ({ "limiter threshold", limiter, 7, 8128, {}, { F (6, 0.5) }, { 6 }, -20, U::decibels });
    add ({ "limiter gain", limiter, 8, 12192, {}, { F (7, 0.75) }, { 7 }, 10, U::decibels });
    add ({ "limiter attack", limiter, 9, 8128, {}, { F (8, 0.5) }, { 8 }, -301030.1 / (fs * std::log10 (1 - 0.1)),
           U::milliseconds, 1e-4 });
    // Same curve as the sub bass release, with the same loss of digits near 1 and the same wider
    // tolerance.
    add ({ "limiter release", limiter, 10, 8128, {}, { F (9, 0.5) }, { 9 },
           -301.0301 / (fs * std::log10 (1 - std::pow (10, -3.5))), U::milliseconds, 2e-3 });
    add ({ "limiter knee", limiter, 11, 12192, {}, { F (10, 0.75) }, { 10 }, 75, U::percent });

    // KestrelModularChorus, columns 3 to 9.
    add ({ "a.chorus type", kestrel, 3, 2, {}, { I (6, 2) }, { 6 }, 2, U::choice });
    add ({ "a.chorus lfo rate", kestrel, 4, 8128, {}, { F (7, 4.27) }, { 7 }, 4.27, U::hertz });
    // The word holds a scaled depth, 0.2, while the display shows the fader's 0.5.
    add ({ "a.chorus lfo depth", kestrel, 5, 8128, {}, { F (8, 0.2) }, { 8 }, 0.5, U::number });
    add ({ "a.chorus stereo rate", kestrel, 6, 8128, {}, { F (9, 0.75) }, { 9 }, 0.75, U::hertz });
    add ({ "a.chorus stereo depth", kestrel, 7, 4064, {}, { F (10, 0.25) }, { 10 }, 0.25, U::number });
    // Stored in seconds and shown in milliseconds, so the two differ by a factor of 1000. The dub
    // delay's time below follows the same rule with 0.506 and 506.
    add ({ "a.chorus delay", kestrel, 8, 8128, {}, { F (11, 0.0125) }, { 11 }, 12.5, U::milliseconds });
    add ({ "a.chorus output", kestrel, 9, 8128, {}, { F (12, 0.5) }, { 12 }, -20, U::decibels });

    // MDADubDelay, columns 3 to 9.
    add ({ "a.delay out gain", dubDelay, 3, 16256, {}, { F (6, 1) }, { 6 }, 0, U::decibels });
    add ({ "a.delay time", dubDelay, 4, 8128, {}, { F (7, 0.506) }, { 7 }, 506, U::milliseconds });
    // The feedback edit also sets word 13, which depends on the value: 0.9997 for a positive
    // feedback, 0.8 at zero.
    add ({ "a.delay feedback", dubDelay, 5, 8128, {}, { F (8, 0.5), F (13, 0.9997) }, { 8, 13 }, 0.5, U::number });
    add ({ "a.delay feedback 0", dubDelay, 5, 0, {}, { F (8, 0), F (13, 0.8) }, { 8, 13 }, 0, U::number });
    // A negative raw value keeps its magnitude, -4064 giving 0.25 in word 8. Its sign survives in
    // word 13 alone, which takes 0.8 as it does at zero.
    add ({ "a.delay feedback negative", dubDelay, 5, -4064, {}, { F (8, 0.25), F (13, 0.8) }, { 8, 13 }, 0.25, U::number });
    // Raw 12192 is a tone of +0.5, shown as 50. One edit sets the coefficient in word 9 and the
    // two factors in words 14 and 15, and the three belong together.
    add ({ "a.delay bright tone", dubDelay, 6, 12192, {}, { F (14, 1), F (15, -0.25), F (9, DubDelayTone (0.5)) },
           { 9, 14, 15 }, 50, U::number, 1e-4 });
    // The dark side, a tone of -0.5, uses another pair of factors, 0.5 and 0.5, and the other
    // branch of the coefficient's law.
    add ({ "a.delay dark tone", dubDelay, 6, 4064, {}, { F (14, 0.5), F (15, 0.5), F (9, DubDelayTone (-0.5)) },
           { 9, 14, 15 }, -50, U::number, 1e-4 });
    add ({ "a.delay lfo depth", dubDelay, 7, 8128, {}, { F (10, 0.5) }, { 10 }, 0.5, U::number });
    add ({ "a.delay lfo rate", dubDelay, 8, 8128, {}, { F (11, 5.25) }, { 11 }, 5.25, U::hertz });
    add ({ "a.delay dry wet", dubDelay, 9, 4064, {}, { F (12, 0.25) }, { 12 }, 0.25, U::number });

    // MDADetune, columns 3 to 6.
    add ({ "detune detune", detune, 3, 8128, {}, { F (6, std::pow (2.0, 0.125)) }, { 6 }, 150, U::number });
    add ({ "detune mix", detune, 4, 8128, {}, { F (7, 0.5) }, { 7 }, 0.5, U::number });
    add ({ "detune output", detune, 5, 12192, {}, { F (8, 0.75) }, { 8 }, 10, U::decibels });
    add ({ "detune latency", detune, 6, 4064, {}, { F (9, 0.25) }, { 9 }, 0.25, U::number });

    // MDALeslie: speed words from the discrete and the continuous speed.
    const double speed = 4 * pi * 0.5 / fs;
    // The discrete speed, word 19, scales the continuous one in word 18: the two target speeds
    // become 5.31 and 6.4 times 0.001. The inertia words 9 and 10 change with it.
    add ({ "leslie fast", leslie, 3, 0, { F (18, 0.001) },
           { I (19, 0), F (7, 5.31 * 0.001), F (8, 6.4 * 0.001), F (9, LeslieInertia (0.14)), F (10, LeslieInertia (0.09)) },
           { 7, 8, 9, 10 }, 0, U::choice });
    // Stopping sets both target speeds to zero but keeps real inertia times, 0.12 and 0.1 seconds.
    add ({ "leslie stop", leslie, 3, 2, { F (18, 0.001) },
           { I (19, 2), F (7, 0), F (8, 0), F (9, LeslieInertia (0.12)), F (10, LeslieInertia (0.1)) }, { 7, 8, 9, 10 }, 2,
           U::choice });
    // The four words start at 1 so that the zeros must really be written. In a fresh image they
    // would be zero already and the row would prove nothing about them.
    add ({ "leslie speed 3", leslie, 3, 3, { F (18, 0.001), F (7, 1), F (8, 1), F (9, 1), F (10, 1) },
           { I (19, 3), F (7, 0), F (8, 0), F (9, 0), F (10, 0) }, { 7, 8, 9, 10 }, 3, U::choice });
    // The reverse path: a change of the continuous speed recomputes the same four words from the
    // discrete speed held in word 19. The inertia words are stored too, but the report names just
    // the two speeds.
    add ({ "leslie continuous speed", leslie, 4, 8128, { I (19, 1) },
           { F (18, speed), F (7, 0.49 * speed), F (8, 0.66 * speed), F (9, LeslieInertia (0.27)), F (10, LeslieInertia (0.18)) },
           { 7, 8 }, 0.5, U::number });
    // The width is squared before it is stored, 0.5 giving 0.25, and the display shows the square.
    // The high width below turns 0.25 into 0.0625.
    add ({ "leslie low width", leslie, 5, 8128, {}, { F (12, 0.25) }, { 12 }, 0.25, U::number });
    add ({ "leslie high width", leslie, 7, 4064, {}, { F (13, 0.0625) }, { 13 }, 0.0625, U::number });
    // Word 20 keeps the throb on its own, 0.9 * 0.5 * 0.5 = 0.225, and word 14 holds it times the
    // output level, 0.225 * 2 = 0.45. Keeping the unscaled value is what lets a later output edit
    // rescale it.
    add ({ "leslie low throb", leslie, 6, 8128, { F (11, 2) }, { F (20, 0.225), F (14, 0.45) }, { 14 }, 0.45, U::number });
    add ({ "leslie high throb", leslie, 9, 16256, { F (11, 0.5) }, { F (21, 0.9), F (15, 0.45) }, { 15 }, 0.45, U::number });
    // A quarter, the square of the fader's 0.5, scaled by the sample rate: 0.25 * 44100 / 760 is
    // about 14.5.
    add ({ "leslie high depth", leslie, 8, 8128, {}, { F (16, 0.25 * fs / 760) }, { 16 }, 0.25 * fs / 760, U::number });
    add ({ "leslie crossover", leslie, 10, 8128, {}, { F (6, 1 - std::pow (10, -0.92)) }, { 6 }, 1 - std::pow (10, -0.92),
           U::number });
    // The output level rescales both throb words from their unscaled copies, 0.5 * 0.4 = 0.2 and
    // 0.25 * 0.4 = 0.1. Throb and output can therefore be edited in either order with the same
    // result.
    add ({ "leslie output", leslie, 11, 8128, { F (20, 0.5), F (21, 0.25) }, { F (11, 0.4), F (14, 0.2), F (15, 0.1) },
           { 11, 14, 15 }, 0.4, U::decibels });

    // VocalFilter, columns 3 to 23.
    add ({ "vocal dry wet", vocal, 3, 8128, {}, { F (6, 0.5) }, { 6 }, 0.5, U::number });
    add ({ "vocal resonance", vocal, 4, 4064, {}, { F (7, 0.25) }, { 7 }, 0.25, U::factor });
    add ({ "vocal lfo on", vocal, 5, 1, {}, { I (8, 1) }, { 8 }, 1, U::onOff });
    // Words 10 and 11 are the cosine and sine of the angle the LFO turns in 32 samples, about
    // 0.0228 radians at 5.005 Hz. They must change together, or they would no longer describe one
    // rotation.
    add ({ "vocal lfo rate", vocal, 6, 8128, {},
           { F (9, 0.5), F (10, std::cos (2 * pi * 5.005 * 32 / fs)), F (11, std::sin (2 * pi * 5.005 * 32 / fs)) }, { 9, 10, 11 },
           5.005, U::hertz, 1e-4 });
    // Both position edits also add one to word 29, here from 5 to 6, and report it. The reload
    // test below has to allow for this counter.
    add ({ "vocal current x", vocal, 7, 8128, { I (29, 5) }, { F (12, 0.5), I (29, 6) }, { 12, 29 }, 0.5, U::factor });
    add ({ "vocal current y", vocal, 8, 4064, { I (29, 6) }, { F (13, 0.25), I (29, 7) }, { 13, 29 }, 0.25, U::factor });
    // The five vowels lie three columns and three words apart: switch, x and y. Vowel 4 ends at
    // column 23 and word 28, just before the position counter in word 29.
    for (int vowel = 0; vowel < 5; ++vowel)
    {
        add ({ "vocal vowel is", vocal, 9 + 3 * vowel, 1, {}, { I (14 + 3 * vowel, 1) }, { 14 + 3 * vowel }, 1, U::onOff });
        add ({ "vocal vowel x", vocal, 10 + 3 * vowel, 12192, {}, { F (15 + 3 * vowel, 0.75) }, { 15 + 3 * vowel }, 0.75,
               U::factor });
        add ({ "vocal vowel y", vocal, 11 + 3 * vowel, 4064, {}, { F (16 + 3 * vowel, 0.25) }, { 16 + 3 * vowel }, 0.25,
               U::factor });
    }

    // ParamEq10: gains of -40 to +40 dB, the gain shown (to the nearest decibel) the one stored.
    add ({ "graph eq dry wet", graphEq, 3, 8128, {}, { F (16, 0.5) }, { 16 }, 0.5, U::number });
    add ({ "graph eq out gain", graphEq, 4, 8128, {}, { F (17, 1) }, { 17 }, 0, U::decibels });
    add ({ "graph eq low shelf", graphEq, 5, 4064, {}, { F (6, 0.1) }, { 6 }, -20, U::decibels });
    add ({ "graph eq high shelf", graphEq, 6, 16256, {}, { F (15, 100) }, { 15 }, 40, U::decibels });
    // Raw 100 is 80 * 100 / 16256 - 40, about -39.51 dB. The display rounds that to -40, where
    // cutting off the fraction would give -39, while the stored factor keeps the exact gain.
    add ({ "graph eq band 1", graphEq, 7, 100, {}, { F (7, std::pow (10.0, (80.0 * 100 / 16256.0 - 40.0) / 20.0)) }, { 7 }, -40,
           U::decibels });
    // Bands 2 to 8 lie in columns 8 to 14, and their words have the same numbers. At 12192 the
    // gain is 80 * 0.75 - 40 = 20 dB, a factor of 10.
    for (int band = 1; band < 8; ++band)
        add ({ "graph eq bands", graphEq, 7 + band, 12192, {}, { F (7 + band, 10) }, { 7 + band }, 20, U::decibels });

    // The container: its own two columns, and a nested chorus from column 10 on.
    add ({ "container bypass", container, 7, 1, { I (6, 24) }, { I (6, 24 | 1 << 8) }, { 6 }, 1, U::onOff });
    add ({ "container mix", container, 9, 8128, {}, { F (7, 0.5) }, { 7 }, 50, U::percent });
    // Both column and words are shifted by 10: column 19 is the chorus's column 9, and its words 8
    // and 9 become 18 and 19. The low byte of word 6, here 24, says which kind's handler gets the
    // edit.
    add ({ "container nested chorus rate", container, 19, 8128, { I (6, 24) }, { F (18, 0.7), F (19, -7) }, { 18, 19 }, 0.7,
           U::hertz });
    // The nested handler must read its sync switch through the same shift, from word 22 + 10 = 32.
    // Read without the shift, the display would show 0.7 Hz.
    add ({ "container nested chorus synced", container, 19, 8128, { I (6, 24), I (32, 1) }, { F (18, 0.7), F (19, -7) },
           { 18, 19 }, -7, U::syncedNote });
    // The bypass bit is set next to the kind here. It must be masked off when the kind is looked
    // up, and a bypassed container must still store edits of its nested effect.
    add ({ "container nested bit depth", container, 19, 3, { I (6, 23 | 1 << 8) }, { I (16, 4) }, { 16 }, 4, U::choice });
    return c;
}

// Built on first use and then shared by both tests that walk the table.
const std::vector<SetCase>& AllCases()
{
    static const std::vector<SetCase> cases = Cases();
    return cases;
}

void ExpectNear (double actual, double expected, double relative, const char* what)
{
    // The margin is relative for large values and absolute below 1. An expected 20000 at a
    // tolerance of 0.0001 may be off by 2, while an expected 0 at the default may be off by about
    // 0.00002.
    EXPECT_NEAR (actual, expected, relative * std::max (1.0, std::fabs (expected)) + 1e-7) << what;
}

// Runs one SET at the shared sample rate. The handler takes the raw value before the column, the
// other way round from this helper, and two swapped integers would still compile.
ParameterReport RunSet (int kind, int column, int raw, StateImage& image)
{
    ParameterReport report;
    ModuleParameterHandlers::Set (kind, raw, column, report, image.View(), context);
    return report;
}

// Integer and float words differ in their bits, so a word must be prepared in the form the handler
// will read it in.
void Prepare (const std::vector<W>& words, StateImage& image)
{
    for (const W& w : words)
    {
        if (w.integer)
            image.SetInt (w.word, (int32_t) (long long) w.value);
        else
            image.SetFloat (w.word, (float) w.value);
    }
}

/** A short record of `kind` holding every column, as the effect slot stores it. */
std::vector<int16_t> RecordOf (int kind, const std::map<int, int>& fixed, int seed)
{
    std::vector<int16_t> record = MakeShortRecord (kind, 1, ModuleKindTable::GetWordCount (kind), 3, 0);
    // The first three columns are the record's header and stay as they were made.
    for (int column = 3; column < (int) record.size(); ++column)
    {
        const auto found = fixed.find (column);
        // A fixed pseudo-random pattern whose remainder keeps the values in the legal range 0 to
        // 16256. For column 3 and seed 3 it gives 8193 + 2931 + 311 = 11435. Being repeatable, it
        // lets a failure be reproduced exactly.
        record[(size_t) column] = (int16_t) (found != fixed.end() ? found->second : (column * 2731 + seed * 977 + 311) % 16257);
    }
    return record;
}

/** Integer columns whose raw values are switches, types and counts rather than levels. */
std::map<int, int> SwitchesOf (int kind, int variant)
{
    // The two variants flip most of the switches, so that both branches of a law are loaded, for
    // instance with midi sync off and then on. Values outside 0 and 1 are included on purpose,
    // such as the 2 in the equaliser's column 22.
    switch (kind)
    {
        case crusher: return { { 9, 3 + variant }, { 10, 2 }, { 11, variant } };
        case chorus: return { { 11, variant }, { 15, variant } };
        case delay: return { { 15, 1 + variant }, { 18, variant }, { 19, variant }, { 20, 1 - variant } };
        case reverb: return { { 15, variant } };
        case distortion: return { { 11, variant * 4 }, { 14, 1 }, { 15, variant } };
        case paramEq: return { { 19, 1 }, { 20, variant }, { 21, 1 - variant }, { 22, 2 } };
        case phaser: return { { 13, variant }, { 18, 1 }, { 22, variant }, { 23, 1 }, { 28, variant } };
        case kestrel: return { { 3, 1 + variant } };
        case leslie: return { { 3, variant } };
        case vocal: return { { 5, variant }, { 9, 1 }, { 12, variant }, { 15, 0 }, { 18, 1 }, { 21, variant } };
        // The remaining kinds take all their columns from the number pattern.
        default: return {};
    }
}
} // namespace

TEST (EffectParameterSet, EveryEffectColumnStoresShowsAndReportsAsItsLawSays)
{
    for (const SetCase& c : AllCases())
    {
        SCOPED_TRACE (c.what);
        StateImage image;
        Prepare (c.before, image);
        // Copied after the preparation, so the comparison below finds what the handler did and not
        // what the row set up.
        const StateImage before = image;

        const ParameterReport report = RunSet (c.kind, c.column, c.raw, image);

        // Goes through the whole image and not just the listed words, so that a write to a wrong
        // word is caught too.
        for (int word = 0; word < image.GetWordCount(); ++word)
        {
            const auto expected = std::find_if (c.after.begin(), c.after.end(), [word] (const W& w) { return w.word == word; });
            if (expected == c.after.end())
                EXPECT_EQ (image.Bits (word), before.Bits (word)) << "word " << word << " changed";
            else if (expected->integer)
                EXPECT_EQ (image.Int (word), (int32_t) (long long) expected->value) << "word " << word;
            else
                ExpectNear (image.Float (word), expected->value, c.tolerance, ("word " + std::to_string (word)).c_str());
        }
        // Stops the test on a wrong count, because the loop below indexes the expected list by the
        // report's length and could otherwise read past its end.
        ASSERT_EQ (report.GetCount(), (int) c.reported.size());
        for (int i = 0; i < report.GetCount(); ++i)
        {
            EXPECT_EQ (report.words[i], c.reported[(size_t) i]);
            EXPECT_EQ (report.values[i], image.Bits (report.words[i])) << "a reported value is the word after the handler";
        }
        // The display may depend on words the edit does not touch, such as a sync switch, so it is
        // checked separately from the stored words.
        ExpectNear (report.displayValue, c.display, c.tolerance, "display value");
        EXPECT_EQ (report.unit, c.unit);
    }
}

TEST (EffectParameterSet, ColumnsOutsideTheTableChangeNothingAndReportNothing)
{
    // Collected from the SET table, so the two tests together cover the columns from both sides: a
    // column either has a row or must do nothing.
    std::set<std::pair<int, int>> tabled;
    for (const SetCase& c : AllCases())
        if (c.kind != container)
            tabled.insert ({ c.kind, c.column });

    for (const int kind : effectKinds)
    {
        // Goes some way past the last column of the kind, to catch a handler that treats the
        // columns following its own as parameters.
        const int lastColumn = 3 + ModuleKindTable::GetWordCount (kind) + 8;
        // Negative numbers, the three header columns and two numbers far beyond the record, none
        // of which is a parameter.
        std::vector<int> columns { -1, 0, 1, 2, 224, 1000 };
        for (int column = 3; column <= lastColumn; ++column)
            columns.push_back (column);
        for (int column : columns)
        {
            if (tabled.count ({ kind, column }) != 0)
                continue;
            for (int raw : { 0, 1, 8128, 16256, -7 })
            {
                StateImage image;
                // The pattern is 0.5 as a float and non-zero as an integer. On a zeroed image a
                // stray write of zero would go unnoticed.
                image.Fill (0x3f000000u);
                const StateImage before = image;
                const ParameterReport report = RunSet (kind, column, raw, image);
                EXPECT_EQ (image.bytes, before.bytes) << "kind " << kind << " column " << column;
                EXPECT_EQ (report.GetCount(), 0) << "kind " << kind << " column " << column;
                EXPECT_EQ (report.unit, 0);
            }
        }
    }
}

TEST (EffectParameterLoad, LoadIsTheSetOfEveryColumnInColumnOrder)
{
    // A project loaded back is the state its edits made: no effect law differs
    // between SET and LOAD. (Delay filter type and resonance, the reverb's
    // feedback, stereo switch and out gain, the phaser's shapes, mix and
    // oversampling, the dub delay's time and rate, the leslie's speed and
    // widths and the vocal filter's vowel switches all load as they are set.)
    for (const int kind : effectKinds)
        for (int variant = 0; variant < 2; ++variant)
        {
            SCOPED_TRACE ("kind " + std::to_string (kind) + " variant " + std::to_string (variant));
            // The seed differs between the kinds and variants, so neighbouring runs do not share
            // the same raw values.
            const std::vector<int16_t> record = RecordOf (kind, SwitchesOf (kind, variant), kind + variant);

            StateImage loaded;
            ASSERT_TRUE (ModuleParameterHandlers::Load (kind, record.data(), (int) record.size(), loaded.View(), context));
            StateImage set;
            // The order matters where one column builds on another. The delay's lock in column 18
            // copies what columns 9 to 14 stored, the distortion's norm in column 17 reads the
            // function from column 11, and the leslie's output in column 11 rescales the throb of
            // columns 6 and 9.
            for (int column = 3; column < (int) record.size(); ++column)
            {
                ParameterReport report;
                ModuleParameterHandlers::Set (kind, record[(size_t) column], column, report, set.View(), context);
            }
            // Starts at word 6 because the words before it are the header, which LOAD fills and
            // SET does not. The bits are compared exactly: both paths must do the same arithmetic,
            // not merely come close.
            for (int word = 6; word < loaded.GetWordCount(); ++word)
                EXPECT_EQ (loaded.Bits (word), set.Bits (word)) << "word " << word << ": " << loaded.Float (word) << " / "
                                                              << set.Float (word);
            // A kind whose state outgrew the nested area would write past it when loaded inside a
            // container.
            EXPECT_LE (ModuleParameterHandlers::GetStateWordCount (kind), EffectSlotRecord::nestedWords)
                << "fits the container's nested area";

            // Loading the same record again, as a reload does, changes nothing.
            StateImage again = loaded;
            ASSERT_TRUE (ModuleParameterHandlers::Load (kind, record.data(), (int) record.size(), again.View(), context));
            for (int word = 6; word < loaded.GetWordCount(); ++word)
            {
                // The columns for x and y add one each, so a first load leaves 2 in this word and
                // a second leaves 4. The other words must match bit for bit.
                const bool counter = kind == vocal && word == 29;  // the position counter counts every load
                EXPECT_TRUE (counter || again.Bits (word) == loaded.Bits (word)) << "word " << word << " on the second load";
            }
        }
}

TEST (EffectParameterLoad, TheWordsWhoseLawsOnceDifferedLoadAsTheyAreSet)
{
    // Complements the comparison above, which would still pass if LOAD and SET shared the same
    // wrong law. Here LOAD is held against plain numbers.
    struct Case
    {
        const char* what;
        int kind;
        // Just the columns the case is about. The rest of the record is filled from the number
        // pattern, so the expected words must not depend on columns missing here.
        std::map<int, int> columns;
        std::vector<W> expected;
    };
    const Case cases[] {
        { "delay filter type and resonance", delay, { { 15, 2 }, { 17, 8128 } }, { I (14, 2), F (16, 0.76) } },
        { "reverb feedback x 0.95", reverb, { { 9, 16256 }, { 10, 8128 } }, { F (6, 0.95), F (7, 0.475) } },
        { "reverb stereo as stored", reverb, { { 15, 0 } }, { I (14, 0) } },
        { "reverb out gain from its column", reverb, { { 8, 12192 } }, { F (13, 1) } },
        { "phaser shapes raw", phaser, { { 13, 1 }, { 18, 1 } }, { I (10, 1), I (16, 1) } },
        { "phaser mix, drive, oversampling", phaser, { { 25, 4064 }, { 26, 8128 }, { 28, 1 } },
          { F (23, 0.25), F (24, 0.5), I (27, 1) } },
        { "dub delay time and lfo rate", dubDelay, { { 4, 0 }, { 8, 16256 } }, { F (7, 0.012), F (11, 10) } },
        { "leslie slow speed and squared widths", leslie, { { 3, 1 }, { 5, 8128 }, { 7, 4064 } },
          { I (19, 1), F (12, 0.25), F (13, 0.0625) } },
        { "vocal vowel switch raw", vocal, { { 9, 1 }, { 12, 1 } }, { I (14, 1), I (17, 1) } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The same seed serves all the cases, so the columns a case leaves out hold known values.
        const std::vector<int16_t> record = RecordOf (c.kind, c.columns, 3);
        StateImage state;
        ASSERT_TRUE (ModuleParameterHandlers::Load (c.kind, record.data(), (int) record.size(), state.View(), context));
        for (const W& w : c.expected)
        {
            if (w.integer)
                EXPECT_EQ (state.Int (w.word), (int32_t) w.value) << "word " << w.word;
            else
                ExpectNear (state.Float (w.word), w.value, 1e-5, ("word " + std::to_string (w.word)).c_str());
        }
    }
}

TEST (EffectParameterLoad, RecordsWithoutAShortHeaderAreRefused)
{
    for (const int kind : effectKinds)
    {
        StateImage state;
        // A pattern that makes any write visible. The comparison at the end proves that a refused
        // record leaves the state untouched, header included.
        state.Fill (0x12345678u);
        const StateImage before = state;
        const std::vector<int16_t> record = RecordOf (kind, {}, 1);
        // Two words are less than the three-word header, so the length given must be checked
        // before the header is read.
        EXPECT_FALSE (ModuleParameterHandlers::Load (kind, record.data(), 2, state.View(), context)) << kind;
        std::vector<int16_t> longForm = record;
        // The top bit of the first word marks the long form, which this LOAD refuses even though
        // the length and the rest of the record are in order.
        longForm[0] = (int16_t) (longForm[0] | 0x8000);
        EXPECT_FALSE (ModuleParameterHandlers::Load (kind, longForm.data(), (int) longForm.size(), state.View(), context));
        EXPECT_EQ (state.bytes, before.bytes);
    }
}

//==============================================================================
namespace
{
/** A container record for `channel`'s slot (level and number from the slot) holding `kind`'s default record. */
std::vector<int16_t> ContainerRecord (int kind, int level, int number)
{
    std::vector<int16_t> record ((size_t) EffectSlotRecord::lengthWords, 0);
    // A function that returns a value cannot use the ASSERT macros, so a failed Init is recorded
    // here and the test goes on with the record as it is.
    EXPECT_TRUE (EffectSlotRecord::Init (record, number, kind, level));
    record[7] = 1;      // bypassed
    record[9] = 12192;  // mix 0.75
    return record;
}
} // namespace

TEST (EffectContainer, LoadFillsHeaderMixAndTheNestedKindsState)
{
    // A track's second insert (level 1, number 1) holding a chorus: its nested state from word 10.
    std::vector<int16_t> record = ContainerRecord (chorus, 1, 1);
    // The nested record starts at column 10, so its own column numbers are added to that.
    record[10 + 9] = 8128;  // the chorus rate
    record[10 + 15] = 1;    // midi sync
    StateImage state;
    ASSERT_TRUE (ModuleParameterHandlers::Load (container, record.data(), (int) record.size(), state.View(), context));
    // Three fields share the word: the kind in the low byte, the bypass in bit 8 and the number
    // from bit 16 up, here 24 + 256 + 65536 = 65816.
    EXPECT_EQ (state.Bits (6), 24u | 1u << 8 | 1u << 16) << "kind, bypass, the container's number";
    EXPECT_FLOAT_EQ (state.Float (7), 0.75f);
    EXPECT_FLOAT_EQ (state.Float (18), 0.7f);
    EXPECT_FLOAT_EQ (state.Float (19), -7.0f);
    EXPECT_EQ (state.Int (32), 1);
    // Word 10 of the state starts at byte 40. The nested kind's header begins there, and its
    // parameters follow from word 16.
    const uint8_t* nestedHeader = state.bytes.data() + 40;
    EXPECT_EQ (nestedHeader[10], chorus);
    EXPECT_EQ (nestedHeader[11], ModuleKindTable::GetVersion (chorus));
    // The number takes two bytes, low byte first, and is the same as the container's.
    EXPECT_EQ (nestedHeader[12] | nestedHeader[13] << 8, 1);
    EXPECT_EQ (nestedHeader[15], 3) << "nested";
}

TEST (EffectContainer, LoadWithANestedBypassFillsOnlyHeaderAndMix)
{
    const std::vector<int16_t> record = ContainerRecord (22, 1, 0);
    StateImage state;
    // Filled with a pattern so that an untouched word can be told from one that was written with
    // zero.
    state.Fill (0x40404040u);
    const StateImage before = state;
    ASSERT_TRUE (ModuleParameterHandlers::Load (container, record.data(), (int) record.size(), state.View(), context));
    EXPECT_EQ (state.Bits (6), 22u | 1u << 8);
    EXPECT_FLOAT_EQ (state.Float (7), 0.75f);
    for (int word = 8; word < state.GetWordCount(); ++word)
    {
        // The nested header may be filled even for an empty slot. Words 8 and 9 and everything
        // from word 16 on must keep the pattern.
        const bool nestedHeader = word >= 10 && word <= 15;
        EXPECT_TRUE (nestedHeader || state.Bits (word) == before.Bits (word)) << "word " << word;
    }
}

TEST (EffectContainer, ANestedKindTheSlotDoesNotOfferLoadsAsAnEmptySlot)
{
    // The kind is checked against the slot before it reaches any table: a chorus
    // is a track insert only, a reverb2 never one; kinds that are no effects, and
    // codes past the kind tables, are refused the same way.
    struct Case { const char* what; int kind; int level; int number; bool offered; };
    const Case cases[] {
        { "chorus on a track", chorus, 1, 1, true },       { "chorus on a return", chorus, 2, 2, false },
        { "chorus on the master", chorus, 2, 0, false },   { "reverb2 on a return", reverb2, 2, 3, true },
        { "reverb2 on a track", reverb2, 1, 0, false },    { "compressor on the master", compressor, 2, 1, true },
        { "compressor on a return", compressor, 2, 2, false }, { "the program-only reverb", reverb, 1, 0, false },
        { "a filter", 4, 1, 0, false },                    { "a container", container, 2, 0, false },
        { "kind 105", 105, 1, 0, false },                  { "kind 255", 255, 2, 0, false },
        { "a track's third slot", chorus, 1, 2, false },   { "a fifth project effect", reverb2, 2, 4, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Starts from a record Init accepts for that slot and swaps the kind afterwards. The
        // refusal must therefore come from LOAD itself and not from the building of the record.
        std::vector<int16_t> record = ContainerRecord (compressor, c.level, c.number);
        // From column 13, the first parameter column of the nested kind, the raw values are
        // non-zero, so a nested LOAD that runs leaves a visible trace.
        for (int column = 13; column < (int) record.size(); ++column)
            record[(size_t) column] = 8000;
        // The kind goes in the high byte and the number in the low one: a chorus with number 1 is
        // 24 * 256 + 1 = 6145. Codes from 128 up make the 16-bit word negative, so the reader has
        // to take the byte as unsigned.
        record[11] = (int16_t) (uint16_t) (c.kind << 8 | (c.number & 0xff));  // the nested kind
        StateImage state;
        ASSERT_TRUE (ModuleParameterHandlers::Load (container, record.data(), (int) record.size(), state.View(), context));
        // A refused kind is replaced by 22, the empty slot, in the container's word and in the
        // nested header alike. LOAD still succeeds, so one bad slot does not make the whole record
        // fail.
        EXPECT_EQ ((int) (state.Bits (6) & 0xff), c.offered ? c.kind : 22);
        EXPECT_EQ (state.bytes[40 + 10], c.offered ? c.kind : 22);
        bool nestedWritten = false;
        // Word 16 is the first parameter word of the nested kind. The words before it are headers
        // and the container's own, which are filled in either case.
        for (int word = 16; word < state.GetWordCount(); ++word)
            nestedWritten = nestedWritten || state.Bits (word) != 0;
        EXPECT_EQ (nestedWritten, c.offered) << "only an offered kind's LOAD runs";
    }
}

TEST (EffectContainer, ShortAndOddRecordsLoadWithinTheirLength)
{
    // A record cut before its nested kind is an empty slot; a nested length word
    // shorter than the rest of the record is honoured.
    std::vector<int16_t> record = ContainerRecord (chorus, 1, 0);
    StateImage state;
    // With a length of 10 the record ends right before the nested header, so the kind in column 11
    // must not be read although the memory behind it holds one.
    ASSERT_TRUE (ModuleParameterHandlers::Load (container, record.data(), 10, state.View(), context));
    EXPECT_EQ (state.Bits (6) & 0xff, 22u);
    EXPECT_FALSE (ModuleParameterHandlers::Load (container, record.data(), 2, state.View(), context));

    record[10 + 2] = 10;  // the nested chorus claims 10 words: columns 10 and up are not its
    // The chorus's spread column holds 8128, which would give 0.02 if it were read. The claimed
    // length of 10 covers columns 0 to 9, so column 12 must count as 0, and the spread then takes
    // its lowest value, 0.0001.
    record[10 + 12] = 8128;
    StateImage cut;
    ASSERT_TRUE (ModuleParameterHandlers::Load (container, record.data(), (int) record.size(), cut.View(), context));
    EXPECT_FLOAT_EQ (cut.Float (10 + 14), 0.0001f) << "spread from a column read as 0";
}

TEST (EffectContainer, SetOnColumnsThatReachNoHandlerChangesNothing)
{
    // `packed` is the value of the container's word 6. SET takes the nested kind from there and
    // not from the nested header.
    struct Case { const char* what; uint32_t packed; int column; };
    const Case cases[] {
        { "the nested header's length word", 24, 12 }, { "the nested header's kind word", 24, 11 },
        { "the container's own unnamed columns", 24, 8 }, { "column 3", 24, 3 },
        { "a nested kind that is no effect", 4, 19 }, { "a nested code past the tables", 200, 19 },
        { "a nested bypass", 22, 15 }, { "past the nested kind's columns", 24, 10 + 16 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        StateImage image;
        // A non-zero pattern, 0.25 as a float, so that a stray write of zero would show. Word 6 is
        // then set by hand because the pattern does not hold a usable kind there.
        image.Fill (0x3e800000u);
        image.SetBits (6, c.packed);
        const StateImage before = image;
        // Raw 8128 is a valid level, so it is the column or the kind that must stop the edit and
        // not the value.
        const ParameterReport report = RunSet (container, c.column, 8128, image);
        EXPECT_EQ (image.bytes, before.bytes);
        EXPECT_EQ (report.GetCount(), 0);
    }
}
