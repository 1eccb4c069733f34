#pragma once

#include "PreferenceRows.h"

#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/NJListenerRegistration.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class NorvellPresetManager;

/** The preferences page's panel of six sections: every row reads its
    parameter through the editor interface when it is built, writes it when
    the user changes it and follows its echoes. The page enables the rows
    whose meaning depends on the controller and on other rows, and a choice
    of controller picture sets the editor's model. */
class VXDPreferencesComp : public juce::PropertyPanel, private NJParameterListener
{
public:
    /** Whether a MIDI input of that name is there. */
    using PortQuery = std::function<bool (const juce::String&)>;

    /** `presetManager` may be null; without `portExists` the MIDI input hub is asked. */
    VXDPreferencesComp (NJGuiInterface* gui, NorvellPresetManager* presetManager, PortQuery portExists = {});

    /** The row of a label, or null. */
    juce::PropertyComponent* FindRow (const juce::String& label) const;
    void UpdateEnabledRows();

private:
    void parameterChanged (int id, float value) override;
    juce::PropertyComponent* MakeRow (const PreferenceRows::Row& row, NorvellPresetManager* presetManager,
                                      const PortQuery& portExists);

    NJGuiInterface* gui;
    std::vector<std::pair<juce::String, juce::PropertyComponent*>> rows; // owned by the panel
    std::vector<NJListenerRegistration> registrations;
};

} // namespace NORVELL_VEXEL
