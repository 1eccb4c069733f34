#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <functional>
#include <optional>

namespace NORVELL_VEXEL
{
/** What the panel's step keys mean: the controller's step keys in general,
    and on the small controller also its bank, pattern and tune keys (key
    mode 3844: 0 steps, 1 banks, 2 patterns; 3836 tune). Plain decisions of
    the strip: what a click does, which keys are on, which light shows on
    which key, the texts printed over the keys, and what the keys show of
    the song chain in song mode. */
class StepStripKeyModes
{
public:
    static constexpr int stepMode = 0, bankMode = 1, patternMode = 2;
    static constexpr int bankCount = 4;

    /** The parameters a small-model decision reads. */
    struct State
    {
        int keyMode = stepMode; // 3844
        bool tune = false;      // 3836
        int padMode = 0;        // 3124
        int currentBank = 0;    // 3133
        int currentPattern = 0; // 3134
        int bankSelection = 0;  // 3135
        int erase = 0;          // 3781
        int tuneOffset = 0;     // 3837
    };

    struct Click
    {
        enum class Kind
        {
            stepKey,      // 3764 = key
            selectBank,   // 3135 = bank, then select (pattern, bank)
            selectPattern // select (pattern, bank)
        };
        Kind kind = Kind::stepKey;
        int key = 0;
        int pattern = 0;
        int bank = 0;
    };

    static State Read (const std::function<float (int)>& parameter);

    /** A click on key `key` of the small controller; nothing for a bank key past D. */
    static std::optional<Click> SmallClick (int key, const State& state) noexcept;
    /** Whether small-model key `key` is on outside step mode. */
    static bool SmallKeyOn (int key, const State& state) noexcept;
    /** Whether the keys show steps (the sequencer row's own refresh). */
    static bool ShowsSteps (const State& state) noexcept { return state.keyMode == stepMode && ! state.tune; }
    /** The key a light lights on the small controller (-1: none). */
    static int SmallLightKey (int light, const State& state) noexcept;
    /** The key a light lights on the full-size controller (-1: none). */
    static int LightKey (int light) noexcept { return light >= 0 && light < 16 ? light : -1; }
    /** The text over key `key` outside step mode (empty: none). */
    static juce::String SmallCaption (int key, const State& state);
    static juce::String BankLetter (int bank);

    /** The followed track for a selected-drum value (3116), or -1 when it names none. */
    static int TrackOf (float selectedDrum) noexcept;

    /** What key i shows in song mode: enabled while a bar of the chain lies under it, the
        marker on the play position's key while it is on the shown page. */
    struct SongKey
    {
        bool enabled = false;
        bool marker = false;
    };
    static std::array<SongKey, 16> SongKeys (int page, int chainLength, int playStep) noexcept;

    StepStripKeyModes() = delete;
};

} // namespace NORVELL_VEXEL
