#pragma once

#include "NJBubbleComponent.h"
#include "NJMidiSettingsContent.h"

namespace NORVELL_VEXEL
{
/** The MIDI learn bubble, for a controller (mode 0) or a note (mode 1):
    a 210 x 130 balloon left or right of its target around the learn content
    (180 x 100 of room, 174 x 94 for the content itself). While it is shown
    Escape closes it; hiding it ends a learn still waiting, so a hidden
    bubble never learns. */
class NJBubbleMidiSettings : public NJBubbleComponent
{
public:
    using MidiSettings = NJMidiSettingsContent;

    NJBubbleMidiSettings (NJGuiInterface* gui, int mode);

    MidiSettings& GetSettings() noexcept { return settings; }
    /** Binds the content (see MidiSettings::SetParameter). */
    void SetParameter (int id) { settings.SetParameter (id); }

    void visibilityChanged() override;

protected:
    juce::Point<int> GetContentSize() const override { return { MidiSettings::width, MidiSettings::height }; }

private:
    MidiSettings settings;
};

} // namespace NORVELL_VEXEL
