/*
 * Shows a switch record's type, mode and release flag in the rows and writes the mode and flag the
 * user picks back to the record. Row ids are the stored values plus one, so both directions shift
 * by one.
 */
#include "SwitchParametersComponent.h"

#include "TemplateRecord.h"

namespace NORVELL_STUDIO
{
SwitchParametersComponent::SwitchParametersComponent (FileBasedMidiControlTemplate& templateDocument, HWControl& shownControl,
                                                      const juce::String& componentName, bool pressure)
    : ControlParametersComponent (componentName, templateDocument, shownControl, pressure)
{
}

void SwitchParametersComponent::ShowRecord()
{
    if (record == nullptr)
        return;
    // The types have to be listed before one of them can be selected.
    FillTypeList();
    GetTypeRow().SelectId (record->messageType + 1);
    GetModeRow().SelectId (record->GetMode() + 1);
    GetThirdRow().SelectId (record->GetActionOnRelease() ? 2 : 1);
    ControlParametersComponent::ShowRecord();
}

void SwitchParametersComponent::ComboChanged (MIDIControlComboItem* row, int id)
{
    // Id 2 gives (2 - 1) & 3 = 1; the mask keeps the mode within its two bits.
    if (record != nullptr && row == &GetModeRow())
        record->SetMode ((id - 1) & 3);
    else if (record != nullptr && row == &GetThirdRow())
        record->SetActionOnRelease (((id - 1) & 1) != 0);
    // The base is called for each row, after the record has taken the new value.
    ControlParametersComponent::ComboChanged (row, id);
}

} // namespace NORVELL_STUDIO
