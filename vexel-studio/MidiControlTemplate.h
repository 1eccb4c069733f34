#pragma once

#include "ContextSelectorRecord.h"
#include "ControlContext.h"
#include "ControlTables.h"
#include "HWKnob.h"
#include "HWPad.h"
#include "HWSwitch.h"
#include "HWTouchPad.h"
#include "PadSelectRecord.h"
#include "TemplateHeader.h"

#include <array>

namespace NORVELL_STUDIO
{
/** A MIDI control template of the full-size controller: every physical
    control (55 switches, 36 knobs, 8 pads, the touch pad) with the records of
    its contexts, and the three contexts that move controls between their
    records. Every record is made once with the template and none is ever
    added or removed; the controls point into the template's own record
    store, so a template is neither copied nor moved. */
class MidiControlTemplate
{
public:
    static constexpr int assignmentCount = 165;

    MidiControlTemplate();
    virtual ~MidiControlTemplate() = default;

    MidiControlTemplate (const MidiControlTemplate&) = delete;
    MidiControlTemplate& operator= (const MidiControlTemplate&) = delete;

    /** Kind 0 switches 0..54, 1 knobs 0..35, 2 pads 0..7, 3 the touch pad
        (index ignored); null for anything else. */
    HWControl* GetControl (int kind, int index) noexcept;
    HWSwitch& GetSwitch (int id) noexcept { return switches[(size_t) id]; }
    HWKnob& GetKnob (int id) noexcept { return knobs[(size_t) id]; }
    HWPad& GetPad (int id) noexcept { return pads[(size_t) id]; }
    HWTouchPad& GetTouchPad() noexcept { return touchPad; }

    ControlContext& GetPadContext() noexcept { return padContext; }
    ControlContext& GetTrackContext() noexcept { return trackContext; }
    ControlContext& GetTouchPadContext() noexcept { return touchPadContext; }

    TemplateHeader& GetHeader() noexcept { return header; }
    const TemplateHeader& GetHeader() const noexcept { return header; }

    /** The control's 8-character name; empty here, the document knows them. */
    virtual juce::String GetControlName (const HWControl&) const { return {}; }

private:
    void MakeRecords();
    void BindContexts();

    std::array<HWSwitch, ControlTables::switchCount> switches;
    std::array<HWKnob, ControlTables::knobCount> knobs;
    std::array<HWPad, ControlTables::padCount> pads;
    HWTouchPad touchPad;

    std::array<TemplateRecord, assignmentCount> assignments;
    std::array<PadSelectRecord, ControlTables::padCount> padSelects;
    std::array<ContextSelectorRecord, 6> selectors;

    ControlContext padContext { ControlTables::padCount };
    ControlContext trackContext { ControlTables::trackKnobCount };
    ControlContext touchPadContext { 1 };

    TemplateHeader header;
};

} // namespace NORVELL_STUDIO
