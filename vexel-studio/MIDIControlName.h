#pragma once

#include "MIDIControlItemComponent.h"
#include "MIDIControlLabel.h"

namespace NORVELL_STUDIO
{
/** The row that names the control shown; display only. */
class MIDIControlName final : public MIDIControlItemComponent
{
public:
    MIDIControlName();

    void SetText (const juce::String& text);
    juce::String GetText() const { return value.getText(); }

private:
    MIDIControlLabel title;
    MIDIControlLabel value;
};

} // namespace NORVELL_STUDIO
