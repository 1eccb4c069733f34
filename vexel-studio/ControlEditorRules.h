#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace NORVELL_STUDIO
{
/** What the control editors decide, without a display: which message types
    a page offers, what its "Mode" and third rows list, which rows a message
    type hides, which texts the "Message Number" row shows, and the tabs of
    each kind of control. */
class ControlEditorRules
{
public:
    /** The seven rows of a page, in order. */
    enum Row : int
    {
        nameRow,
        typeRow,
        numberRow,
        channelRow,
        modeRow,
        thirdRow, // "Action On" for switches and pads, "Acceleration" for knobs
        rangeRow,
        rowCount
    };

    /** The texts of the "Message Number" row. */
    enum class NumberTexts
    {
        plain, // "0" to "127"
        notes,
        controllers,
    };

    static constexpr int noteType = 1;
    static constexpr int controlChangeType = 2;
    static constexpr int gateMode = 1;
    static constexpr int absoluteMode = 0;

    /** The message type's text: "Off", "Note", ... "Program Change"; empty for no type. */
    static juce::String GetTypeText (int code);
    /** The codes a page offers: switches and pads (but their "Press" page) the
        notes, controllers and transport; "Press" controllers and pressures;
        knobs controllers and program changes; the touch pad controllers. */
    static std::vector<int> GetTypeCodes (int kind, bool pressurePage);

    static juce::StringArray GetModeTexts (int kind);
    static juce::StringArray GetThirdTexts (int kind);
    static juce::String GetThirdTitle (int kind);

    static NumberTexts GetNumberTexts (int type) noexcept;
    /** Bit r set: row r is hidden, for a record of `type` with `optionWord`. */
    static uint32_t GetHiddenRows (int kind, bool pressurePage, int type, uint16_t optionWord) noexcept;
    static bool IsHidden (uint32_t hidden, Row row) noexcept { return (hidden & (1u << row)) != 0; }

    /** The tabs of a control of `kind` and `id` with `recordCount` records. */
    static juce::StringArray GetTabNames (int kind, int id, int recordCount);
    /** The pad's second page, its pressure, is edited with the pressure rules. */
    static constexpr int pressurePage = 1;

    ControlEditorRules() = delete;
};

} // namespace NORVELL_STUDIO
