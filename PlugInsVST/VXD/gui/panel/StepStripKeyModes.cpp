/*
 * Turns the small controller's mode parameters into decisions about its step keys. Read takes one
 * snapshot of the parameters, and the click, light and caption functions decide from that snapshot
 * alone, so they keep nothing between calls. Tune mode overrides the stored key mode in all of
 * these decisions. TrackOf and SongKeys don't use the snapshot and work from their arguments only.
 */
#include "StepStripKeyModes.h"

#include "VXD/parameters/ParameterId.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

StepStripKeyModes::State StepStripKeyModes::Read (const std::function<float (int)>& parameter)
{
    State s;
    s.keyMode = (int) parameter (P::stepKeyMode);
    s.tune = parameter (P::tuneMode) != 0.0f;
    s.padMode = (int) parameter (P::shift);
    s.currentBank = (int) parameter (P::currentBank);
    s.currentPattern = (int) parameter (P::currentPattern);
    s.bankSelection = (int) parameter (P::nextBankSelection);
    s.erase = (int) parameter (P::erase);
    s.tuneOffset = (int) parameter (P::tuneOffset);
    return s;
}

std::optional<StepStripKeyModes::Click> StepStripKeyModes::SmallClick (int key, const State& s) noexcept
{
    Click click;
    click.key = key;
    // The kind is still stepKey here, so tune mode and pad mode 1 send the plain key number even
    // while bank or pattern mode is stored.
    if (s.keyMode == stepMode || s.tune || s.padMode == 1)
        return click;
    if (s.keyMode == bankMode)
    {
        if (key < 0 || key >= bankCount)
            return std::nullopt;
        click.kind = Click::Kind::selectBank;
        click.bank = key;
        click.pattern = s.currentPattern;
        return click;
    }
    if (s.keyMode == patternMode)
    {
        click.kind = Click::Kind::selectPattern;
        click.pattern = key;
        // A selection still pending names no bank of the store: the current one does.
        click.bank = s.bankSelection > 3 ? s.currentBank : s.bankSelection;
        return click;
    }
    // No such key mode: the keys are dark and do nothing.
    return std::nullopt;
}

bool StepStripKeyModes::SmallKeyOn (int key, const State& s) noexcept
{
    if (s.tune)
        return false;
    if (s.keyMode == bankMode)
        return key == s.currentBank || (s.erase != 0 && key < bankCount);
    if (s.keyMode == patternMode)
        return key == s.currentPattern || s.erase != 0;
    return false;
}

int StepStripKeyModes::SmallLightKey (int light, const State& s) noexcept
{
    if (s.tune)
        return -1;
    switch (s.keyMode)
    {
        // Each mode listens to its own block of lights: light 33 is key 1 in bank mode and shows
        // nowhere in the other two.
        case stepMode: return LightKey (light);
        case bankMode: return light >= 32 && light < 32 + bankCount ? light - 32 : -1;
        case patternMode: return light >= 16 && light < 32 ? light - 16 : -1;
        default: return -1;
    }
}

juce::String StepStripKeyModes::BankLetter (int bank)
{
    return bank >= 0 && bank < bankCount ? juce::String::charToString ((juce::juce_wchar) ('A' + bank)) : juce::String();
}

juce::String StepStripKeyModes::SmallCaption (int key, const State& s)
{
    if (s.tune)
    {
        // Key 8 is the centre: with offset 0, keys 0 to 15 read -8 to +7. Only the plus sign has
        // to be added by hand.
        const int v = key - 8 + s.tuneOffset;
        return v > 0 ? "+" + juce::String (v) : juce::String (v);
    }
    if (s.keyMode == bankMode)
        return key < bankCount ? BankLetter (key) : juce::String();
    if (s.keyMode == patternMode)
        return BankLetter (s.currentBank) + juce::String (key + 1);
    return {};
}

int StepStripKeyModes::TrackOf (float selectedDrum) noexcept
{
    // Converting NaN or infinity to int is undefined, so these values must leave before the cast.
    if (! std::isfinite (selectedDrum))
        return -1;
    // Rounds to the nearest track: 0.2 gives 3.5, cut to track 3.
    const int track = (int) (selectedDrum * 15.0f + 0.5f);
    return track >= 0 && track < 16 ? track : -1;
}

std::array<StepStripKeyModes::SongKey, 16> StepStripKeyModes::SongKeys (int page, int chainLength, int playStep) noexcept
{
    std::array<SongKey, 16> keys {};
    // The low four bits alone would mark a key on every page. Step 37 marks key 5 on page 2 only,
    // which covers steps 32 to 47.
    const bool onPage = playStep >= page * 16 && playStep < page * 16 + 16;
    for (int i = 0; i < 16; ++i)
    {
        keys[(size_t) i].enabled = page * 16 + i < chainLength;
        keys[(size_t) i].marker = onPage && i == (playStep & 15);
    }
    return keys;
}

} // namespace NORVELL_VEXEL
