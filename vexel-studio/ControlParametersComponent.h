#pragma once

#include "ControlEditorRules.h"
#include "MIDIControlComboItem.h"
#include "MIDIControlName.h"
#include "MIDIControlRange.h"

namespace NORVELL_STUDIO
{
class FileBasedMidiControlTemplate;
class HWControl;
class TemplateRecord;

/** The page of one record in a control's editor: seven rows (name, message
    type, message number, MIDI channel, mode, "Action On" or "Acceleration",
    range) in columns of three. It keeps no copy: every edit goes straight
    into the record and marks the document changed, and every list change
    runs the rules of which rows the message type shows. Showing a record
    changes nothing. The kinds fill the lists and write their option bits. */
class ControlParametersComponent : public MIDIControlRangeListener, public MIDIControlComboItemListener, public juce::Component
{
public:
    static constexpr int pageWidth = 640;
    static constexpr int pageHeight = 180;
    static constexpr int firstColumnX = 5;
    static constexpr int rowGap = 2;
    static constexpr int rowsPerColumn = 3;

    ControlParametersComponent (const juce::String& componentName, FileBasedMidiControlTemplate& document, HWControl& control,
                                bool pressurePage = false);
    ~ControlParametersComponent() override;

    /** Shows `record` (not owned; it lives in the document). */
    void SetRecord (TemplateRecord* record);
    TemplateRecord* GetRecord() const noexcept { return record; }
    HWControl& GetControl() const noexcept { return control; }
    bool IsPressurePage() const noexcept { return pressurePage; }

    /** Shows the rows the record's message type uses, with the number texts it needs. */
    virtual void UpdateForMessageType();
    /** The kind fills the type list and selects the type and options, then
        this selects the range, name, channel and number. */
    virtual void ShowRecord();

    void ComboChanged (MIDIControlComboItem* row, int selectedId) override;
    void SetRangeMin (int value) override;
    void SetRangeMax (int value) override;

    juce::Component& GetRow (ControlEditorRules::Row row) noexcept;
    MIDIControlName& GetNameRow() noexcept { return nameRow; }
    MIDIControlComboItem& GetTypeRow() noexcept { return typeRow; }
    MIDIControlComboItem& GetNumberRow() noexcept { return numberRow; }
    MIDIControlComboItem& GetChannelRow() noexcept { return channelRow; }
    MIDIControlComboItem& GetModeRow() noexcept { return modeRow; }
    MIDIControlComboItem& GetThirdRow() noexcept { return thirdRow; }
    MIDIControlRange& GetRangeRow() noexcept { return rangeRow; }

    void resized() override;

protected:
    /** Ids 1.. for the texts. */
    static juce::Array<int> IdsFor (int count);
    /** The type list of this page's kind, ids code + 1. */
    void FillTypeList();

    FileBasedMidiControlTemplate& document;
    HWControl& control;
    const bool pressurePage;
    TemplateRecord* record = nullptr;

private:
    MIDIControlName nameRow;
    MIDIControlComboItem typeRow;
    MIDIControlComboItem numberRow;
    MIDIControlComboItem channelRow;
    MIDIControlComboItem modeRow;
    MIDIControlComboItem thirdRow;
    MIDIControlRange rangeRow;
};

} // namespace NORVELL_STUDIO
