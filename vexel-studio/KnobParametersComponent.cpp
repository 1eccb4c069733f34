/*
 * Fills a knob page's rows from its record and writes mode and acceleration choices back, passing
 * each change on to ControlParametersComponent.
 */
#include "KnobParametersComponent.h"

#include "TemplateRecord.h"

namespace NORVELL_STUDIO
{
KnobParametersComponent::KnobParametersComponent (FileBasedMidiControlTemplate& templateDocument, HWControl& shownControl)
    : ControlParametersComponent ("Knob", templateDocument, shownControl)
{
}

void KnobParametersComponent::ShowRecord()
{
    if (record == nullptr)
        return;
    FillTypeList();
    // Row ids are the stored values plus one, so type 0 selects id 1; the list must be filled
    // before an id can be selected.
    GetTypeRow().SelectId (record->messageType + 1);
    GetModeRow().SelectId (record->GetMode() + 1);
    GetThirdRow().SelectId (record->GetAcceleration() + 1);
    ControlParametersComponent::ShowRecord();
}

void KnobParametersComponent::ComboChanged (MIDIControlComboItem* row, int id)
{
    // Undoes the offset: id 3 stores 2, and the mask keeps the result within 0 to 3.
    if (record != nullptr && row == &GetModeRow())
        record->SetMode ((id - 1) & 3);
    else if (record != nullptr && row == &GetThirdRow())
        record->SetAcceleration ((id - 1) & 3);
    ControlParametersComponent::ComboChanged (row, id);
}

} // namespace NORVELL_STUDIO
