/*
 * Decides what a control's editor page offers and hides, purely from the control's kind, the
 * message type and the option word. It keeps no state, so the answers can be asked for in any
 * order. Rows travel as bits of one mask, built first from the message type and then widened by
 * what the kind itself rules out. A kind without a mode or third list gets an empty one, which
 * callers must expect.
 */
#include "ControlEditorRules.h"

#include "ControlKind.h"
#include "ControlTables.h"
#include "TemplateRecord.h"

namespace NORVELL_STUDIO
{
namespace
{
constexpr uint32_t Bit (ControlEditorRules::Row row) noexcept
{
    // The row's place in the enum is its bit: numberRow is 2, so its bit is 4.
    return 1u << row;
}
} // namespace

juce::String ControlEditorRules::GetTypeText (int code)
{
    static const char* const texts[] = { "Off", "Note", "Control Change", "Start", "Stop", "Continue",
                                         "Channel Pressure", "Aftertouch", "Program Change" };
    // The bound 9 must follow the length of the table; a code outside it gives an empty text.
    return code >= 0 && code < 9 ? juce::String (texts[code]) : juce::String();
}

std::vector<int> ControlEditorRules::GetTypeCodes (int kind, bool pressure)
{
    switch (kind)
    {
        case switchKind: return { 0, 1, 2, 3, 4, 5 };
        // A pad's two pages share Off and Control Change, but only the pressure page offers types
        // 6 and 7.
        case padKind: return pressure ? std::vector<int> { 0, 2, 6, 7 } : std::vector<int> { 0, 1, 2, 3, 4, 5 };
        case knobKind: return { 0, 2, 8 };
        case touchPadKind: return { 0, 2 };
        default: return {};
    }
}

juce::StringArray ControlEditorRules::GetModeTexts (int kind)
{
    if (kind == switchKind || kind == padKind)
        return { "Toggle", "Gate" };
    if (kind == knobKind)
        return { "Absolute", "Relative1", "Relative2", "Relative3" };
    return {};
}

juce::StringArray ControlEditorRules::GetThirdTexts (int kind)
{
    if (kind == switchKind || kind == padKind)
        return { "Push", "Release" };
    if (kind == knobKind)
        return { "None", "Slow", "Fast" };
    return {};
}

juce::String ControlEditorRules::GetThirdTitle (int kind)
{
    // The touch pad also gets "Acceleration" although its list is empty, so check GetThirdTexts()
    // before using the title.
    return (kind == switchKind || kind == padKind) ? "Action On" : "Acceleration";
}

ControlEditorRules::NumberTexts ControlEditorRules::GetNumberTexts (int type) noexcept
{
    if (type == noteType)
        return NumberTexts::notes;
    if (type == controlChangeType)
        return NumberTexts::controllers;
    return NumberTexts::plain;
}

// For example, a Control Change (2) on a knob in mode 1 hides nothing by type, then gains the
// range bit, giving 64. Type 0 gives 4 + 8 + 16 + 32 + 64 = 124, which leaves only the name and
// type rows.
uint32_t ControlEditorRules::GetHiddenRows (int kind, bool pressure, int type, uint16_t optionWord) noexcept
{
    uint32_t hidden = 0;
    switch (type)
    {
        case 0: hidden = Bit (numberRow) | Bit (channelRow) | Bit (modeRow) | Bit (thirdRow) | Bit (rangeRow); break;
        // The masked mode is compared without a shift, so the mode must stay in the lowest bits of
        // the option word.
        case 1: hidden = (optionWord & TemplateRecord::modeMask) == gateMode ? Bit (thirdRow) : 0; break;
        case 3:
        case 4:
        // Transport messages keep the third row, so a switch or pad can still choose between push
        // and release.
        case 5: hidden = Bit (numberRow) | Bit (channelRow) | Bit (modeRow) | Bit (rangeRow); break;
        case 6: hidden = Bit (numberRow) | Bit (modeRow) | Bit (thirdRow); break;
        case 7: hidden = Bit (modeRow) | Bit (thirdRow); break;
        default: break; // controllers, program changes and unknown codes hide nothing
    }
    // A relative knob has no range; a pad's pressure has no mode and no action.
    if (kind == knobKind && (optionWord & TemplateRecord::modeMask) != absoluteMode)
        hidden |= Bit (rangeRow);
    // Added to the type's bits, not put in their place: pressure type 6 already hides 4 + 16 + 32
    // = 52 and stays at 52.
    if (kind == padKind && pressure)
        hidden |= Bit (modeRow) | Bit (thirdRow);
    return hidden;
}

juce::StringArray ControlEditorRules::GetTabNames (int kind, int id, int recordCount)
{
    juce::StringArray names;
    switch (kind)
    {
        case switchKind:
            for (int i = 0; i < recordCount; ++i)
                names.add ("Switch");
            break;
        case knobKind:
            // Track numbers start at 1, so three records give "Track 1" to "Track 3"; other knobs
            // repeat the same name.
            for (int i = 0; i < recordCount; ++i)
                names.add (ControlTables::IsTrackKnob (id) ? "Track " + juce::String (i + 1) : juce::String ("Knob"));
            break;
        case padKind:
            // The four contexts and the select record, each with the pad's number.
            for (int i = 0; i <= recordCount; ++i)
                names.add (ControlTables::GetPadContextName (i) + " " + juce::String (id + 1));
            break;
        case touchPadKind:
            // Rounded down to whole pairs: five records give 2 * (5 / 2) = 4 tabs.
            for (int i = 0; i < 2 * (recordCount / 2); ++i)
                names.add (ControlTables::GetTouchPadRecordName (i));
            break;
        default:
            break;
    }
    return names;
}

} // namespace NORVELL_STUDIO
