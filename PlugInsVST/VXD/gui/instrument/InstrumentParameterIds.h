#pragma once

namespace NORVELL_VEXEL
{
/** The parameters the instrument editors read and write for instrument n
    (0 to 15), each with the motion parameter through which the engine shows
    what its automation lane plays. */
namespace InstrumentParameterIds
{
    inline constexpr int instrumentCount = 16;
    inline constexpr int knobCount = 6;
    inline constexpr int layerCount = 6;

    inline constexpr int selectedDrum = 3116;
    inline constexpr int selectedVolume = 3117;
    inline constexpr int selectedPan = 3118;
    inline constexpr int selectedCutoff = 3119;
    inline constexpr int selectedResonance = 3120;
    inline constexpr int soundDesignerMode = 3828;
    inline constexpr int selectedLayer = 3867;
    inline constexpr int browserSampleFlag = 3870;

    inline constexpr int noMotion = -1;
    /** A motion value that means "the lane has no automation". */
    inline constexpr float noAutomation = -2.0f;

    /** Knobs 0-2 from 143, knobs 3-5 from 287 (the host's numbering leaves a gap). */
    constexpr int Knob (int k, int n) noexcept { return (k < 3 ? 143 : 239) + 16 * k + n; }
    constexpr int KnobMotion (int k, int n) noexcept { return 3283 + 16 * k + n; }
    constexpr int Cutoff (int n) noexcept { return 191 + n; }
    constexpr int CutoffMotion (int n) noexcept { return 3187 + n; }
    constexpr int Resonance (int n) noexcept { return 207 + n; }
    constexpr int ResonanceMotion (int n) noexcept { return 3203 + n; }
    constexpr int FilterType (int n) noexcept { return 223 + n; }
    constexpr int Volume (int n) noexcept { return 39 + n; }
    constexpr int VolumeMotion (int n) noexcept { return 3219 + n; }
    constexpr int Pan (int n) noexcept { return 57 + n; }
    constexpr int PanMotion (int n) noexcept { return 3235 + n; }
    constexpr int Mute (int n) noexcept { return 7 + n; }
    constexpr int Solo (int n) noexcept { return 23 + n; }
    constexpr int ChokeGroup (int n) noexcept { return 2375 + n; }
    constexpr int FirstRecordedCount (int n) noexcept { return 1602 + n; }
    constexpr int SecondRecordedCount (int n) noexcept { return 1618 + n; }
    constexpr int LayerGain (int n, int layer) noexcept { return 1506 + 6 * n + layer; }
    constexpr int InstrumentType (int n) noexcept { return 3080 + n; }
    constexpr int Generator (int n) noexcept { return 3096 + n; }

    /** The raw generator numbers of parameter 3096 + n. */
    inline constexpr int analogGenerator = 1;
    inline constexpr int physicalGenerator = 2;
    inline constexpr int sampleGenerator = 3;
} // namespace InstrumentParameterIds

} // namespace NORVELL_VEXEL
