/*
 * Shows one template record as seven rows and writes edits back into it at once. SetRecord() leads
 * to ShowRecord(), which loads the values and then has UpdateForMessageType() hide rows and choose
 * the number texts; a list edit changes the record and runs that same update. The virtual calls
 * let each kind of control add its own part. List ids are the stored value plus one throughout, so
 * filling, selecting and reading back must keep the same offset. With no record set, showing and
 * editing do nothing.
 */
#include "ControlParametersComponent.h"

#include "ControllerNameList.h"
#include "FileBasedMidiControlTemplate.h"
#include "HWControl.h"
#include "NoteNameList.h"

namespace NORVELL_STUDIO
{
namespace
{
juce::StringArray Counting (int from, int count)
{
    juce::StringArray texts;
    for (int i = 0; i < count; ++i)
        texts.add (juce::String (from + i));
    return texts;
}
} // namespace

ControlParametersComponent::ControlParametersComponent (const juce::String& componentName, FileBasedMidiControlTemplate& templateDocument,
                                                        HWControl& shownControl, bool pressure)
    : juce::Component (componentName),
      document (templateDocument),
      control (shownControl),
      pressurePage (pressure),
      typeRow (*this, "Message Type", false),
      numberRow (*this, "Message Number", true),
      channelRow (*this, "MIDI Channel", false),
      modeRow (*this, "Mode", false),
      thirdRow (*this, "Acceleration", true),
      rangeRow (*this)
{
    // Rows are added through GetRow(), so its mapping must cover each row of the enum.
    for (auto* row : { &GetRow (ControlEditorRules::nameRow), &GetRow (ControlEditorRules::typeRow), &GetRow (ControlEditorRules::numberRow),
                       &GetRow (ControlEditorRules::channelRow), &GetRow (ControlEditorRules::modeRow), &GetRow (ControlEditorRules::thirdRow),
                       &GetRow (ControlEditorRules::rangeRow) })
        addAndMakeVisible (row);
    // Ids that let a number be selected before the list gets its texts.
    numberRow.SetItems (IdsFor (128), Counting (1, 128));
    channelRow.SetItems (IdsFor (16), Counting (1, 16));

    const int kind = control.GetKind();
    modeRow.SetItems (IdsFor (ControlEditorRules::GetModeTexts (kind).size()), ControlEditorRules::GetModeTexts (kind));
    thirdRow.SetItems (IdsFor (ControlEditorRules::GetThirdTexts (kind).size()), ControlEditorRules::GetThirdTexts (kind));
    // A kind without third texts keeps the title given in the initialiser list.
    if (ControlEditorRules::GetThirdTexts (kind).size() > 0)
        thirdRow.SetTitle (ControlEditorRules::GetThirdTitle (kind));
    // Comes last, because the size change calls resized(), which places the rows.
    setSize (pageWidth, pageHeight);
}

ControlParametersComponent::~ControlParametersComponent() = default;

// Ids start at 1 because JUCE combo boxes use 0 for no selection.
juce::Array<int> ControlParametersComponent::IdsFor (int count)
{
    juce::Array<int> ids;
    for (int i = 1; i <= count; ++i)
        ids.add (i);
    return ids;
}

juce::Component& ControlParametersComponent::GetRow (ControlEditorRules::Row row) noexcept
{
    switch (row)
    {
        case ControlEditorRules::typeRow: return typeRow;
        case ControlEditorRules::numberRow: return numberRow;
        case ControlEditorRules::channelRow: return channelRow;
        case ControlEditorRules::modeRow: return modeRow;
        case ControlEditorRules::thirdRow: return thirdRow;
        case ControlEditorRules::rangeRow: return rangeRow;
        case ControlEditorRules::nameRow:
        // A value outside the seven rows, rowCount included, also gives the name row, so the
        // reference is valid for any input.
        default: return nameRow;
    }
}

// A null record stops later edits, but the rows go on showing the former values.
void ControlParametersComponent::SetRecord (TemplateRecord* shown)
{
    record = shown;
    ShowRecord();
}

void ControlParametersComponent::FillTypeList()
{
    juce::Array<int> ids;
    juce::StringArray texts;
    for (const int code : ControlEditorRules::GetTypeCodes (control.GetKind(), pressurePage))
    {
        // Type codes have gaps, so the id comes from the code and not from the position: a knob's
        // codes 0, 2, 8 get ids 1, 3, 9.
        ids.add (code + 1);
        texts.add (ControlEditorRules::GetTypeText (code));
    }
    typeRow.SetItems (ids, texts);
}

void ControlParametersComponent::ShowRecord()
{
    if (record == nullptr)
        return;
    // Only the range, name, channel and number are loaded here; an override fills and selects the
    // type and options itself.
    rangeRow.GetMinimum().SetValue (record->GetMinimum());
    rangeRow.GetMaximum().SetValue (record->GetMaximum());
    nameRow.SetText (document.GetControlName (control));
    // Stored channels count from 0, so channel 9 selects id 10, which reads "10".
    channelRow.SelectId (record->channel + 1);
    numberRow.SelectId (record->GetNumber() + 1);
    UpdateForMessageType();
}

void ControlParametersComponent::UpdateForMessageType()
{
    if (record == nullptr)
        return;
    // Taken from the record and not from the lists, so the record must hold the new type before
    // this runs.
    const uint32_t hidden = ControlEditorRules::GetHiddenRows (control.GetKind(), pressurePage, record->messageType, record->optionWord);
    for (int row = 0; row < ControlEditorRules::rowCount; ++row)
        GetRow ((ControlEditorRules::Row) row).setVisible (! ControlEditorRules::IsHidden (hidden, (ControlEditorRules::Row) row));

    juce::StringArray numbers;
    switch (ControlEditorRules::GetNumberTexts (record->messageType))
    {
        case ControlEditorRules::NumberTexts::notes: NoteNameList::Fill (numbers); break;
        case ControlEditorRules::NumberTexts::controllers: ControllerNameList::Fill (numbers); break;
        // Plain numbers count from 0, so id 1 now reads "0" where the constructor's placeholder
        // read "1".
        case ControlEditorRules::NumberTexts::plain: numbers = Counting (0, 128); break;
    }
    // The ids stay 1 to 128 under each set of texts, so id 61 means number 60 whether it reads as
    // a note or a controller.
    numberRow.SetItems (IdsFor (128), numbers);
}

void ControlParametersComponent::ComboChanged (MIDIControlComboItem* row, int id)
{
    if (record == nullptr)
        return;
    // Marked for any row, even when the chosen id leaves the record as it was. The mode and third
    // rows match no branch below; their option bits are left to the kinds.
    document.changed();
    // The offset is undone and the value masked to its field: number id 128 gives 127, and channel
    // id 16 gives 15.
    if (row == &numberRow)
        record->SetNumber ((id - 1) & 0x7f);
    else if (row == &typeRow)
        record->messageType = (uint8_t) ((id - 1) & 0xf);
    else if (row == &channelRow)
        record->channel = (uint8_t) ((id - 1) & 0xf);
    // Run after the write, since a new type can change both the visible rows and the number texts.
    UpdateForMessageType();
}

void ControlParametersComponent::SetRangeMin (int value)
{
    if (record == nullptr)
        return;
    document.changed();
    // The mask wraps and does not clamp: 127 stays 127, but 128 would become 0.
    record->SetMinimum (value & 0x7f);
}

void ControlParametersComponent::SetRangeMax (int value)
{
    if (record == nullptr)
        return;
    document.changed();
    record->SetMaximum (value & 0x7f);
}

void ControlParametersComponent::resized()
{
    // Columns of three rows; hidden rows keep their places.
    int x = firstColumnX, y = 0;
    for (int row = 0; row < ControlEditorRules::rowCount; ++row)
    {
        auto& component = GetRow ((ControlEditorRules::Row) row);
        component.setTopLeftPosition (x, y);
        // Each step uses the row's own height, so rows of different heights do not overlap.
        y += component.getHeight() + rowGap;
        // True for rows 2 and 5, giving columns of rows 0 to 2, 3 to 5 and 6 alone. The next
        // column starts after the width of the row just placed, so a wider row higher up in the
        // column would not be allowed for.
        if (row % rowsPerColumn == rowsPerColumn - 1)
        {
            y = 0;
            x += component.getWidth() + rowGap;
        }
    }
}

} // namespace NORVELL_STUDIO
