/*
 * Turns item ids, modes and stored option numbers into list entries and back, by fixed tables and
 * small arithmetic. A mode goes through GetOptionRow to find its option list, and that row then
 * selects both the entries and the scale that PackOption and UnpackOption share. The functions
 * keep no state besides constant tables, so they can be called in any order.
 */
#include "ItemEditorRules.h"

#include "VexelMiniItems.h"

namespace NORVELL_MINI
{
namespace
{
constexpr int switchStep = 64;
constexpr int nrpnStep = 16;
// Indexed by mode, giving an OptionRow number: mode 4 (NRPN/RPN) gives 2, mode 9 (MIDI Note) gives
// 3, mode 12 (Pitch Bend) gives 4. Continuous, mode 1, stands as 0 because its row also depends on
// the item being a knob.
constexpr int rowOfMode[16] = { 0, 0, 1, 2, 2, 0, 0, 0, 3, 3, 3, 0, 4, 0, 4, 0 };
constexpr int continuousMode = 1;

// Returns null for numbers without an entry, such as 3 or 16, which GetNumberText then words
// itself.
const char* NumberName (int n)
{
    static const std::pair<int, const char*> names[] = {
        { 0, "Bank Select MSB" },        { 1, "Modulation Wheel" },        { 2, "Breath Controller" },
        { 4, "Foot Controller" },        { 5, "Portamento Time" },         { 6, "Data Entry MSB" },
        { 7, "Channel Volume" },         { 8, "Balance" },                 { 10, "Pan" },
        { 11, "Expression Controller" }, { 12, "Effect Control 1" },       { 13, "Effect Control 2" },
        { 32, "Bank Select LSB" },       { 33, "Modulation Wheel LSB" },   { 34, "Breath Controller LSB" },
        { 36, "Foot Controller LSB" },   { 37, "Portamento Time LSB" },    { 38, "Data Entry LSB" },
        { 39, "Channel Volume LSB" },    { 40, "Balance LSB" },            { 42, "Pan LSB" },
        { 43, "Expression Controller LSB" }, { 44, "Effect Control 1 LSB" }, { 45, "Effect Control 2 LSB" },
        { 64, "Sustain" },               { 65, "Portamento On/Off" },      { 66, "Sostenuto On/Off" },
        { 67, "Soft Pedal On/Off" },     { 68, "Legato Footswitch" },      { 69, "Hold 2" },
        { 70, "Sound Variation" },       { 71, "Timbre/Harmonic Intens." }, { 72, "Release Time" },
        { 73, "Attack Time" },           { 74, "Brightness" },             { 75, "Decay Time" },
        { 76, "Vibrato Rate" },          { 77, "Vibrato Depth" },          { 78, "Vibrato Delay" },
        { 79, "Sound Controller 10" },   { 84, "Portamento Control" },     { 91, "Reverb Send Level" },
        { 92, "Tremolo Depth" },         { 93, "Chorus Send Level" },      { 94, "Celeste Depth" },
        { 95, "Phaser Depth" },          { 96, "Data Increment" },         { 97, "Data Decrement" },
        { 98, "NRPN - LSB" },            { 99, "NRPN - MSB" },             { 100, "RPN - LSB" },
        { 101, "RPN - MSB" },            { 120, "All Sound Off" },         { 121, "Reset All Controllers" },
        { 122, "Local Control On/Off" }, { 123, "All Notes Off" },         { 124, "Omni Mode Off" },
        { 125, "Omni Mode On" },         { 126, "Mono Mode On" },          { 127, "Poly Mode On" },
    };
    for (const auto& [number, name] : names)
        if (number == n)
            return name;
    return nullptr;
}
} // namespace

// The ids have gaps (3, 4, 6, 7, 11 and 14 are absent), so a position in this vector must not be
// taken for a mode.
const std::vector<ItemEditorRules::Entry>& ItemEditorRules::GetModeEntries()
{
    static const std::vector<Entry> entries = { { 1, "Off-Disabled" }, { 2, "Continuous" }, { 5, "NRPN/RPN" },
                                                { 8, "MMC" },          { 9, "Switchted" },  { 10, "MIDI Note" },
                                                { 12, "Patch Change" }, { 13, "Pitch Bend" }, { 15, "Channel Aftertouch" } };
    return entries;
}

const std::vector<ItemEditorRules::Entry>& ItemEditorRules::GetOptionEntries (OptionRow row)
{
    static const std::vector<Entry> none;
    static const std::vector<Entry> encoding = { { 1, "Absolute" }, { 2, "Rleative #1" }, { 3, "Rleative #2" }, { 4, "Rleative #3" } };
    static const std::vector<Entry> nrpn = { { 1, "NRPN" }, { 2, "RPN" } };
    static const std::vector<Entry> switches = { { 1, "Toggle" }, { 2, "Gate" } };
    static const std::vector<Entry> hold = { { 1, "Standard" }, { 2, "Hold" } };
    switch (row)
    {
        case encodingRow: return encoding;
        case nrpnRow: return nrpn;
        case switchRow: return switches;
        case holdRow: return hold;
        case noOption: break;
    }
    return none;
}

// Sixteen numbers and four names make 20 texts, which has to agree with channelCount.
juce::StringArray ItemEditorRules::GetChannelTexts()
{
    juce::StringArray texts;
    for (int i = 1; i <= 16; ++i)
        texts.add (juce::String (i));
    texts.addArray ({ "Lower", "Upper", "Panel", "All" });
    return texts;
}

// A name from the table wins; the numbered ranges come next. The offsets continue one count: 19
// gives controller 4 and 80 gives controller 5, while 48 gives "1 LSB".
juce::String ItemEditorRules::GetNumberText (int number)
{
    const juce::String prefix = juce::String (number) + " - ";
    if (const char* name = NumberName (number))
        return prefix + name;
    if (number >= 16 && number <= 19)
        return prefix + "General Purpose Controller " + juce::String (number - 15);
    if (number >= 48 && number <= 51)
        return prefix + "General Purpose Controller " + juce::String (number - 47) + " LSB";
    if (number >= 80 && number <= 83)
        return prefix + "General Purpose Controller " + juce::String (number - 75);
    return prefix + "Undefined";
}

// Bits may be set for ids the mode list lacks. For a knob, 0x1E sets bits 1 to 4, so of the listed
// entries it allows 2 (Continuous) and 5 (NRPN/RPN).
int ItemEditorRules::GetModeMask (int id) noexcept
{
    // An empty mask leaves these items only the Off entry, which IsModeAllowed accepts without the
    // mask.
    if ((id >= 41 && id <= 46) || (id >= 68 && id <= 75))
        return 0;
    if (VexelMiniItems::IsKnob (id))
        return 0x1E;
    if (id == VexelMiniItems::touchPadY || id == VexelMiniItems::touchPadX)
        return 0x581A;
    return 0xF82;
}

bool ItemEditorRules::IsModeAllowed (int id, int entryId) noexcept
{
    // The range test comes before the shift, so an id of 0 or less is refused and never gives a
    // negative shift count. On a knob, entry 9 means bit 8, which 0x1E lacks.
    const int bit = entryId - 1;
    return bit == 0 || (bit > 0 && bit < 15 && (GetModeMask (id) & (1 << bit)) != 0);
}

int ItemEditorRules::GetOptionRow (int mode, bool knob) noexcept
{
    if (mode < 0)
        return -1;
    if (mode == continuousMode && knob)
        return encodingRow;
    // Modes past the table's 16 entries have no option list.
    return mode < 16 ? rowOfMode[mode] : noOption;
}

// The index is not checked against the list, so the caller must pass a valid one. Index 1 becomes
// 64 for switch and hold, 16 for NRPN/RPN and 1 for encoding.
int ItemEditorRules::PackOption (OptionRow row, int index) noexcept
{
    switch (row)
    {
        case switchRow:
        case holdRow: return index * switchStep;
        case nrpnRow: return index * nrpnStep;
        case encodingRow: return index;
        case noOption: break;
    }
    return 0;
}

// Division lets values between two steps show the lower choice: a switch option of 100 reads as
// index 1. 128 gives index 2, past the two entries, and so returns -1.
int ItemEditorRules::UnpackOption (OptionRow row, int option) noexcept
{
    if (option < 0)
        return -1;
    int index = -1;
    switch (row)
    {
        case switchRow:
        case holdRow: index = option / switchStep; break;
        case nrpnRow: index = option / nrpnStep; break;
        case encodingRow: index = option; break;
        case noOption: return -1;
    }
    return index < (int) GetOptionEntries (row).size() ? index : -1;
}

} // namespace NORVELL_MINI
