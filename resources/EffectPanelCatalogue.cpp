/*
 * Holds a constant table of effect panels, each row pairing a numeric kind and its title data with
 * a span over a static array of control specs. Small constexpr builders fill in the size, range
 * and step that a family of controls shares, so a row states only what differs. The lookups search
 * the table by kind and give a position or the panel itself, with kind 22 as the fallback. Spans
 * and strings point at static data, so results stay valid throughout the program.
 */
#include "EffectPanelCatalogue.h"

#include <array>

namespace vexel_resources
{
namespace
{
using K = FxControlKind;

// Width and height 0 select the control's own size. The range is fixed at 0 to 1; a caller can
// change just the step, as the bit crusher does.
constexpr FxControlSpec Knob (const char* caption, int id, int x, int y, const char* printed, float step = 0.001f)
{
    return { K::knob, caption, id, x, y, 0, 0, 0.0f, 1.0f, step, printed };
}
// Has a fixed box of 50 by 35 and a fixed step. The lower end of the range can be raised, as the
// degrade panel's Level does with 0.1.
constexpr FxControlSpec WideKnob (const char* caption, int id, int x, int y, const char* printed, float minimum = 0.0f)
{
    return { K::knob, caption, id, x, y, 50, 35, minimum, 1.0f, 0.001f, printed };
}
// The step equals the whole range, which leaves the two values 0 and 1.
constexpr FxControlSpec Toggle (const char* caption, int id, int x, int y, const char* printed)
{
    return { K::toggle, caption, id, x, y, 17, 17, 0.0f, 1.0f, 1.0f, printed };
}
// The words in printed are separated by '|', and their number need not equal the number of
// positions: two-position switches below carry three words. The range 0 to 1 does not count
// positions either; the panel's FxSwitchLaw ties position and value together.
constexpr FxControlSpec Switch (K kind, int id, int x, int y, const char* printed, int width = 0, int height = 0)
{
    return { kind, "", id, x, y, width, height, 0.0f, 1.0f, 1.0f, printed };
}
// Faders share their top edge and size, so a row gives only its x. The caption serves as the
// printed word too.
constexpr FxControlSpec Fader (const char* caption, int id, int x)
{
    return { K::slider, caption, id, x, 11, 15, 113, 0.0f, 1.0f, 0.001f, caption };
}

// The number after the caption is the effect knob driven and is independent of the order in the
// array: Gain comes first but drives knob 6, Predelay Time comes last and drives knob 0.
constexpr FxControlSpec reverb2[] { Knob ("Gain", 6, 11, 60, "GAIN"),           Knob ("HF Damping", 5, 73, 38, "HF DAMPING"),
                                    Knob ("Brightness", 3, 73, 82, "BRIGHTNESS"), Knob ("Decay Time", 4, 166, 82, "DECAY TIME"),
                                    Knob ("Attack Diffusion", 1, 166, 38, "DIFFUSION"),
                                    Knob ("Predelay Feedback", 2, 259, 38, "FEEDBACK"), Knob ("Predelay Time", 0, 259, 82, "TIME") };
// Steps of 1/15 and 1/9 divide the range into 16 and 10 settings, both ends included.
constexpr FxControlSpec bitCrusher[] { Knob ("Bit Depth", 0, 104, 60, "BIT DEPTH", 1.0f / 15.0f),
                                       Knob ("Downsample", 1, 228, 60, "DOWNSAMPLE", 1.0f / 9.0f) };
constexpr FxControlSpec chorus[] { Knob ("Depth", 1, 104, 82, "DEPTH"),   Knob ("Rate", 0, 104, 38, "RATE"),
                                   Knob ("Spread", 3, 182, 82, "SPREAD"), Knob ("Delay", 4, 259, 60, "DELAY"),
                                   Knob ("FeedBack", 5, 182, 38, "FEEDBACK"), Switch (K::switch2Vertical, 2, 35, 57, "SINUS|NOISE|SHAPE"),
                                   Toggle ("Sync", 6, 82, 4, "TEMPO SYNC") };
constexpr FxControlSpec delay[] { Toggle ("Tempo Sync", 0, 82, 4, "TEMPO SYNC"), Toggle ("Left/Right Link", 1, 20, 67, "LINK"),
                                  Toggle ("Ping-Pong", 2, 191, 67, "PING-PONG"),  Knob ("Time1", 3, 73, 38, "TIME L"),
                                  Knob ("Feedback1", 4, 135, 38, "FEEDBACK L"),   Knob ("Damping", 5, 275, 60, "DAMPING"),
                                  Knob ("Time2", 6, 73, 82, "TIME R"),            Knob ("Feedback2", 7, 135, 82, "FEEDBACK R") };
constexpr FxControlSpec plate[] { Knob ("Size", 0, 11, 60, "SIZE"),       Knob ("Pre-Delay", 1, 73, 60, "PRE-DELAY"),
                                  Knob ("Stereo", 5, 135, 60, "STEREO"),  Knob ("Damping", 2, 197, 60, "DAMPING"),
                                  Knob ("Low Cut", 3, 259, 38, "LO CUT"), Knob ("High Cut", 4, 259, 82, "HI CUT") };
constexpr FxControlSpec distortion[] { Switch (K::switch3, 0, 73, 48, "CRUNCH 1|CRUNCH 2|TUBE"), Knob ("Drive", 1, 166, 52, "DRIVE"),
                                       Knob ("Out Gain", 2, 259, 52, "OUTPUT") };
// Captions are empty, so the printed words are the only labels in these rows. Knobs 2, 6 and 9
// have no control here.
constexpr FxControlSpec paramEq[] { Knob ("", 1, 11, 82, "LO GAIN"),  Knob ("", 0, 57, 38, "LO FREQ"),  Knob ("", 5, 104, 82, "MID GAIN"),
                                    Knob ("", 3, 150, 38, "MID FREQ"), Knob ("", 4, 197, 82, "WIDTH"),   Knob ("", 7, 243, 38, "HI FREQ"),
                                    Knob ("", 8, 290, 82, "HI GAIN") };
// The right half repeats the left 170 pixels further on, such as RATE at 11 and 181 or the
// switches at 59 and 229. Equal words are told apart by id: the left RATE drives knob 3, the right
// one knob 7.
constexpr FxControlSpec dualPhaser[] { Knob ("", 3, 11, 38, "RATE"),    Knob ("", 0, 58, 38, "FEEDBACK"), Knob ("", 1, 105, 38, "DEPTH"),
                                       Knob ("", 7, 181, 38, "RATE"),   Knob ("", 4, 228, 38, "FEEDBACK"), Knob ("", 5, 275, 38, "DEPTH"),
                                       Switch (K::switch2Horizontal, 2, 59, 91, "SINE|NOISE|SHAPE"),
                                       Switch (K::switch2Horizontal, 6, 229, 91, "SINE|NOISE|SHAPE"),
                                       Toggle ("Sync", 8, 82, 4, "TEMPO SYNC"), Toggle ("Dual Mode", 9, 152, 91, "DUAL MODE") };
constexpr FxControlSpec compressor[] { Knob ("Input Gain", 0, 42, 60, "INPUT GAIN"), Knob ("Threshold", 1, 120, 38, "THRESHOLD"),
                                       Knob ("Attack", 3, 120, 82, "ATTACK"),        Knob ("Release", 4, 197, 82, "RELEASE"),
                                       Knob ("Ratio", 2, 197, 38, "RATIO"),          Knob ("Makeup Gain", 5, 275, 60, "MAKEUP") };
constexpr FxControlSpec degrade[] { WideKnob ("Clip", 0, 9, 38, "CLIPPING"),           WideKnob ("Bits", 1, 114, 38, "BIT REDUCER"),
                                    WideKnob ("Non Linear", 4, 32, 82, "HARMONIC DIST."), WideKnob ("Rate", 2, 137, 82, "RESAMPLER"),
                                    WideKnob ("Post Filt", 3, 228, 58, "TONE"),        WideKnob ("Level", 5, 274, 59, "GAIN", 0.1f) };
constexpr FxControlSpec flanger[] { WideKnob ("Min Delay", 3, 22, 58, "DELAY TIME"), WideKnob ("Depth", 1, 96, 58, "DEPTH"),
                                    WideKnob ("Rate", 0, 176, 59, "RATE"),          WideKnob ("Feedback", 2, 252, 60, "FEEDBACK") };
constexpr FxControlSpec roundPanner[] { WideKnob ("Pan", 0, 67, 61, "PAN"), WideKnob ("deg/s", 1, 205, 61, "MOTION") };
// The switch gives its size explicitly; 50 by 65 is also the size of the four-position switch
// pictures in the picture catalogue, so the two have to change together.
constexpr FxControlSpec subBass[] { Switch (K::switch4, 0, 26, 36, "SUB OSC|SUBGRUNGE|-1 OCT|VINTAGE", 50, 65),
                                    WideKnob ("Release", 3, 141, 60, "RELEASE"), WideKnob ("Thresh", 2, 206, 60, "THRESHOLD"),
                                    WideKnob ("Tune", 1, 269, 60, "TUNE") };
constexpr FxControlSpec limiter[] { WideKnob ("threshold", 0, 21, 60, "THRESHOLD"), WideKnob ("Knee", 4, 78, 60, "KNEE"),
                                    WideKnob ("Attack", 2, 150, 60, "ATTACK"),       WideKnob ("Release", 3, 205, 60, "RELEASE"),
                                    WideKnob ("Trim", 1, 275, 60, "GAIN") };
constexpr FxControlSpec kestrel[] { Switch (K::switch3, 5, 25, 49, "3|2|1"),   Knob ("stereo width", 4, 92, 79, "WIDTH"),
                                    Knob ("stereo rate", 3, 118, 38, "RATE"),  Knob ("amount", 2, 200, 79, "AMOUNT"),
                                    Knob ("rate", 0, 239, 38, "RATE"),         Knob ("delay", 1, 278, 79, "DELAY") };
// Knob 3 has no control on this panel, so the ids skip from 2 to 4.
constexpr FxControlSpec dubDelay[] { Knob ("delay", 0, 38, 64, "TIME"),       Knob ("tone", 1, 119, 71, "TONE"),
                                     Knob ("feedback", 2, 171, 44, "AMOUNT"), Knob ("lfo_depth", 5, 226, 71, "DEPTH"),
                                     Knob ("rate", 4, 278, 44, "RATE") };
constexpr FxControlSpec detune[] { Knob ("detune", 2, 98, 75, "DETUNE"), Knob ("delay", 0, 121, 33, "DELAY"), Knob ("level", 3, 220, 53, "LEVEL") };
constexpr FxControlSpec leslie[] { Switch (K::switch3, 0, 13, 50, "FAST|SLOW|STOP"), Knob ("hi_depth", 1, 65, 38, "DEPTH"),
                                   Knob ("hi_width", 2, 92, 80, "WIDTH"),           Knob ("hi_shape", 3, 121, 38, "SHAPE"),
                                   Knob ("low_width", 4, 179, 80, "WIDTH"),         Knob ("low_shape", 5, 205, 38, "SHAPE"),
                                   Knob ("rate", 6, 273, 31, "RATE"),               Knob ("level", 7, 273, 79, "LEVEL") };
constexpr FxControlSpec vocalFilter[] { Knob ("LFO Rate", 1, 73, 38, "RATE"), Knob ("Q", 2, 123, 79, "RES"),
                                        Switch (K::switch2Vertical, 0, 25, 65, "ON|OFF|LFO") };
// Ten faders stand 33 pixels apart, from x = 10 to 10 + 9 * 33 = 307, with ids rising along with
// the frequency.
constexpr FxControlSpec paramEq10[] { Fader ("32Hz", 0, 10),  Fader ("63Hz", 1, 43),  Fader ("125Hz", 2, 76),  Fader ("250Hz", 3, 109),
                                      Fader ("500Hz", 4, 142), Fader ("1kHz", 5, 175), Fader ("2kHz", 6, 208), Fader ("4kHz", 7, 241),
                                      Fader ("8kHz", 8, 274), Fader ("16kHz", 9, 307) };

using L = FxSwitchLaw;
// Rows stay in ascending order of kind, and their positions matter: the picture catalogue numbers
// its panel pictures by them. Too many rows fail to compile, while too few would leave default
// rows of kind 22 at the end. Fields are filled by position, so a row without a law gets
// FxSwitchLaw::position, and the vocal filter spells out the law and bare only to reach vowelPad.
const std::array<FxPanelSpec, effectPanelCount> panels { {
    { 10, "Reverb 2", 23, 52, "REVERB", reverb2 },
    { 22, "None", 25, 114, "", {}, L::position, true },
    { 23, "Bit Crusher", 23, 84, "BIT CRUSHER", bitCrusher },
    { 24, "Chorus", 23, 56, "CHORUS", chorus, L::inverted },
    { 28, "Delay", 23, 44, "DELAY", delay },
    { 30, "Plate Reverb", 23, 94, "PLATE REVERB", plate },
    { 32, "Distortion", 23, 76, "DISTORTION", distortion, L::distortionChoice },
    { 34, "Param Eq", 23, 101, "PARAMETRIC EQ", paramEq },
    { 40, "Dual Phaser", 23, 56, "PHASER", dualPhaser },
    { 63, "Compressor", 23, 86, "COMPRESSOR", compressor },
    { 88, "MDA Degrade", 23, 84, "DESTROYER", degrade },
    { 89, "MDA Flanger", 23, 84, "FLANGER", flanger },
    { 90, "Round Pan", 23, 84, "SPACE PAN", roundPanner },
    { 91, "MDA SubBass", 23, 84, "SUB GENERATOR", subBass, L::subBassType },
    { 92, "MDA Limiter", 23, 84, "LIMITER", limiter },
    { 94, "Kestrel Modular Chorus", 23, 84, "ANALOG CHORUS", kestrel, L::rawChoice },
    { 95, "MDA Dub Delay", 23, 84, "ANALOG DELAY", dubDelay },
    { 96, "MDA Detune", 23, 84, "PITCH-SHIFT CHORUS", detune },
    { 97, "MDA LEslie", 23, 84, "LESLIE", leslie, L::rawChoice },
    { 98, "Vocal Filter", 23, 84, "VOCAL FILTER", vocalFilter, L::position, false, true },
    { 99, "Param Eq 10", 23, 84, "EQUALIZER", paramEq10 },
} };
} // namespace

std::span<const FxPanelSpec> EffectPanels() { return panels; }

// Kinds have gaps, so a kind cannot serve as an index and the table is searched: kind 28 gives 4,
// kind 29 gives -1.
int EffectPanelIndex (int kind)
{
    for (size_t i = 0; i < panels.size(); ++i)
        if (panels[i].kind == kind)
            return (int) i;
    return -1;
}

const FxPanelSpec& EffectPanelOf (int kind)
{
    const int index = EffectPanelIndex (kind);
    // Kind 22 must stay in the table. Without it the second lookup would give -1 as well, and the
    // cast to size_t would index far outside the array.
    return panels[(size_t) (index >= 0 ? index : EffectPanelIndex (22))];
}

} // namespace vexel_resources
