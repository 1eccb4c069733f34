#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NorvellPreset;

/** A section of the controller panel: a transparent container of buttons
    and knobs that keeps the kit preset and refreshes itself from the
    parameters. Only its children take clicks. Children are members of the
    sections (they go with them). */
class VXDSection : public juce::Component
{
public:
    explicit VXDSection (const juce::String& name);

    /** Keeps the preset and refreshes. */
    void SetKitPreset (NorvellPreset* preset);
    NorvellPreset* GetKitPreset() const noexcept { return kitPreset; }

    virtual void Refresh() = 0;

private:
    NorvellPreset* kitPreset = nullptr;
};

} // namespace NORVELL_VEXEL
