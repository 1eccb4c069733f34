#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace NORVELL_MINI
{
/** What the item editor decides, without a display: the entries of its
    lists, which modes an item allows, which option list a mode shows, and
    how each option list packs its choice into the mode option (parameter 6)
    and reads it back. One packing per list, the same in both directions:
    the switch and hold lists send index x 64, the encoding list its index
    (0 to 3), the NRPN/RPN list index x 16. */
class ItemEditorRules
{
public:
    struct Entry
    {
        int id;
        juce::String text;
    };

    enum OptionRow
    {
        noOption = 0,
        encodingRow = 1,
        nrpnRow = 2,
        switchRow = 3,
        holdRow = 4
    };
    static constexpr int optionRowCount = 5;

    static constexpr int channelCount = 20;
    static constexpr int valueCount = 128;
    static constexpr const char* noItemText = "<Click a Control>";

    /** The mode list: id = mode + 1. */
    static const std::vector<Entry>& GetModeEntries();
    /** The entries of one option list (none for noOption). */
    static const std::vector<Entry>& GetOptionEntries (OptionRow row);
    static juce::StringArray GetChannelTexts();
    /** "n - name" for the controller numbers 0 to 127. */
    static juce::String GetNumberText (int number);

    /** The modes (ids 1 to 15 of the mode list) that item `id` may take: bit i = mode entry id i + 1. */
    static int GetModeMask (int id) noexcept;
    static bool IsModeAllowed (int id, int entryId) noexcept;
    /** The option row of a mode; a negative mode gives -1 (nothing changes). */
    static int GetOptionRow (int mode, bool knob) noexcept;

    /** The value parameter 6 carries for choice `index` (0-based) of the row's list. */
    static int PackOption (OptionRow row, int index) noexcept;
    /** The choice (0-based) a stored option shows in the row's list, -1 for none. */
    static int UnpackOption (OptionRow row, int option) noexcept;

    ItemEditorRules() = delete;
};

} // namespace NORVELL_MINI
