/*
 * Shows a touch pad record by refilling the type list, selecting its message type and then running
 * the base class's ShowRecord.
 */
#include "TouchPadComponent.h"

#include "TemplateRecord.h"

namespace NORVELL_STUDIO
{
TouchPadComponent::TouchPadComponent (FileBasedMidiControlTemplate& templateDocument, HWControl& shownControl)
    : ControlParametersComponent ("Pad", templateDocument, shownControl)
{
}

void TouchPadComponent::ShowRecord()
{
    if (record == nullptr)
        return;
    FillTypeList();
    // Ids are one above the message types, so type 0 selects id 1.
    GetTypeRow().SelectId (record->messageType + 1);
    ControlParametersComponent::ShowRecord();
}

} // namespace NORVELL_STUDIO
