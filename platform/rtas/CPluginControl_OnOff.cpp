/*
 * Implements the on/off control's start value and its conversions between text and value. Parsing
 * accepts more spellings than GetValueString writes, and both words it writes read back as the
 * same state.
 */
#include "CPluginControl_OnOff.h"

#include <cctype>
#include <cstring>
#include <string>

namespace platform
{
CPluginControl_OnOff::CPluginControl_OnOff (OSType controlId, const char* controlNames, int32_t defaultOn,
                                            int32_t isAutomatable, int32_t controlPriority, int32_t controlOrientation)
    : id (controlId),
      names (controlNames != nullptr ? controlNames : ""),
      defaultValue (defaultOn > 0 ? 1 : 0),
      automatable (isAutomatable),
      priority (controlPriority),
      orientation (controlOrientation)
{
    // The base class starts at 0, so a control that defaults to on needs this.
    SetValue (defaultValue);
}

bool CPluginControl_OnOff::GetValueFromText (const char* text, int32_t& value) const
{
    if (text == nullptr)
        return false;

    // Whitespace is dropped anywhere and case is folded, so " O N " reads as on; other text leaves
    // value untouched.
    std::string word;
    for (const char* c = text; *c != 0; ++c)
        if (! std::isspace ((unsigned char) *c))
            word += char (std::tolower ((unsigned char) *c));

    if (word == "on" || word == "1" || word == "true")
        value = 1;
    else if (word == "off" || word == "0" || word == "false")
        value = 0;
    else
        return false;
    return true;
}

void CPluginControl_OnOff::GetNameOfLength (char* name, int32_t maxLength) const
{
    // The extra 1 is the terminator, which maxLength does not count.
    CopyText (PickNameOfLength (names, maxLength), name, maxLength + 1);
}

void CPluginControl_OnOff::GetValueString (char* text, int32_t maxLength, int32_t value) const
{
    CopyText (value > 0 ? "on" : "off", text, maxLength + 1);
}

} // namespace platform
