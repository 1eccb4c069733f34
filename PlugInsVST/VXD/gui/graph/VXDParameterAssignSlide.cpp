/*
 * Lets the user choose what one unit of a knob drives and writes the choice straight into the
 * unit's words in the program. Fill reads the stored words into the controls once, at
 * construction; after that, edits flow from the combo boxes through comboBoxChanged and SetTarget,
 * and from the sliders through sliderValueChanged. The module box decides what the parameter box
 * lists, so a module is chosen before its parameter. Without a program the words are null and the
 * controls store nothing.
 */
#include "VXDParameterAssignSlide.h"

#include "AssignParamList.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleRecordDefaults.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/AssignmentSlot.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDProgramPreset.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
using S = AssignmentSlot;
namespace K = ModuleKinds;
// Modules are offered from instances 0 to 45 and from the zone groups, instances 1144 to 1151.
constexpr int lastGraphInstance = 45, firstZoneGroup = 1144, zoneGroupCount = 8, progSpecInstance = 55;
// Range words hold a slider fraction times this scale, so 0.25 is stored as 4064.
constexpr float fullScale = 16256.0f;
constexpr int sampleParameterMaximum = 5;

bool IsZoneGroup (int instance) noexcept { return instance >= firstZoneGroup && instance < firstZoneGroup + zoneGroupCount; }
} // namespace

VXDParameterAssignSlide::VXDParameterAssignSlide (const ModuleEditContext& c, int n, int k, int u)
    : context (c), instrument (n), knob (k), unit (u)
{
    // The listeners are attached before Fill runs, so the selections and values Fill sets must be
    // made without notification, or they would be written back as user edits.
    JUCE_ASSERT_MESSAGE_THREAD
    for (auto* slider : { &minimum, &maximum })
    {
        slider->setSliderStyle (juce::Slider::LinearBar);
        slider->setTextBoxStyle (juce::Slider::TextBoxLeft, false, 60, 20);
        slider->addListener (this);
        addAndMakeVisible (*slider);
    }
    for (auto* box : { &mode, &module, &param })
    {
        box->addListener (this);
        addAndMakeVisible (*box);
    }
    Fill();
    changes = NJListenerRegistration::GuiMessage (context.gui, NJGuiMessageType::moduleGraphChanged, this);
}

VXDParameterAssignSlide::~VXDParameterAssignSlide() { JUCE_ASSERT_MESSAGE_THREAD }

// Looked up again on each use instead of being kept, because the pointer leads into the current
// program's record and there may be no program.
int16_t* VXDParameterAssignSlide::Words() const noexcept
{
    VXDProgramPreset* program = context.GetProgram();
    return program != nullptr ? program->SlotWords (knob, unit) : nullptr;
}

void VXDParameterAssignSlide::resized()
{
    mode.setBounds (0, 0, 80, 20);
    module.setBounds (90, 0, 60, 20);
    param.setBounds (160, 0, 60, 20);
    minimum.setBounds (230, 0, 60, 20);
    maximum.setBounds (300, 0, 60, 20);
}

void VXDParameterAssignSlide::SetSliders (bool enabled, bool visible, double low, double high, double minValue, double maxValue)
{
    for (auto* slider : { &minimum, &maximum })
    {
        slider->setEnabled (enabled);
        slider->setVisible (visible);
        // The range is set before the values because a slider limits a value to its current range.
        // An empty range (low equal to high) gets interval 0 instead of 0.001.
        slider->setRange (low, high, low == high ? 0.0 : 0.001);
    }
    minimum.setValue (minValue, juce::dontSendNotification);
    maximum.setValue (maxValue, juce::dontSendNotification);
}

void VXDParameterAssignSlide::Fill()
{
    mode.addItem ("Absolute", 1);
    mode.addItem ("Relative", 2);
    // Combo ids are the instance number plus one, since JUCE reserves id 0 for "nothing selected".
    // Instance 0 gets id 1, zone group 0 gets id 1145, and "None" takes -1.
    module.addItem ("None", -1);
    VXDProgramPreset* program = context.GetProgram();
    const auto* chunks = context.chunks;
    if (program != nullptr)
    {
        for (int i = 0; i <= lastGraphInstance; ++i)
        {
            int length = 0;
            const int16_t* record = program->GetRecord (i, length);
            // The length is tested before the header is examined, so a record shorter than a long
            // header is left out of the list.
            if (record != nullptr && length >= ModuleRecordHeader::longHeaderWords && ModuleRecordHeader::IsValid (record))
                module.addItem (chunks != nullptr ? chunks->GetModuleInstanceDisplayName (i) : juce::String (i), i + 1);
        }
        for (int j = 0; j < zoneGroupCount; ++j)
        {
            int length = 0;
            const int16_t* record = program->GetRecord (firstZoneGroup + j, length);
            if (record != nullptr && length >= ModuleRecordHeader::longHeaderWords && ModuleRecordHeader::IsValid (record))
                module.addItem ("SampleGroup " + juce::String (j), firstZoneGroup + j + 1);
        }
    }
    const int16_t* w = Words();
    if (w == nullptr)
    {
        SetSliders (false, true, 0, 1, 0, 0);
        return;
    }
    mode.setSelectedId (w[S::mode] + 1, juce::dontSendNotification);
    // The stored level, kind and number are turned back into an instance. A negative result means
    // no such module, and the unit is then shown as unassigned with disabled sliders.
    const int m = ModuleInstanceTable::FindInstance (w[S::moduleLevel], w[S::moduleKind], w[S::moduleInstance]);
    if (w[S::type] == S::moduleParameterType && m >= 0)
    {
        module.setSelectedId (m + 1, juce::dontSendNotification);
        BuildParamList (m);
        param.setSelectedId (w[S::parameterId], juce::dontSendNotification);
        // Read after BuildParamList, which may have reset the unit's words.
        const int p = w[S::parameterId];
        // These parameters have no adjustable range, so their sliders are hidden.
        const bool fixed = (m == 41 && (p == 13 || p == 14)) || (IsZoneGroup (m) && (p == 1 || p == 2));
        if (fixed)
            SetSliders (true, false, w[S::start] / fullScale, w[S::start] / fullScale, w[S::start] / fullScale, w[S::end] / fullScale);
        else
            SetSliders (true, true, 0, 1, w[S::start] / fullScale, w[S::end] / fullScale);
    }
    else if (w[S::type] == S::connectionAmountType && m >= 0)
    {
        const int o = ModuleInstanceTable::FindInstance (w[S::destinationLevel], w[S::destinationKind], w[S::destinationInstance]);
        module.setSelectedId (m + 1, juce::dontSendNotification);
        BuildParamList (m);
        // The parameter box identifies a connection by a key of both ends, so the item is found by
        // rebuilding that key from the stored source and destination words.
        param.setSelectedId (AssignParamList::ConnectionItemId (ConnectionWord::MakeKey (m, w[S::sourceOutputPort], 0, o, w[S::destinationInputPort])),
                             juce::dontSendNotification);
        // Connection amounts are signed, hence -1 to 1 where module parameters use 0 to 1.
        SetSliders (true, true, -1, 1, w[S::start] / fullScale, w[S::end] / fullScale);
    }
    else
        SetSliders (false, true, 0, 1, 0, 0);
}

void VXDParameterAssignSlide::ResetUnit()
{
    if (int16_t* w = Words())
        ModuleRecordDefaults::InitAssignmentSlot (std::span<int16_t> (w, S::words));
}

// Refills the parameter box for instance d, where a negative d stands for "None". When the list
// builder reports the instance as not known, the unit's words are reset and the box is disabled,
// so callers that store words for the module must do so after this call.
void VXDParameterAssignSlide::BuildParamList (int d)
{
    param.clear (juce::dontSendNotification);
    param.setEnabled (true);
    bool known = true;
    const auto items = AssignParamList::Build (d, context.chunks != nullptr ? context.chunks->GetTrackConnectionManager (context.track) : nullptr,
                                               context.chunks, known);
    for (const auto& item : items)
    {
        if (item.heading)
            param.addSectionHeading (item.text);
        else
            param.addItem (item.text, item.id);
    }
    // Only the enabled state changes here; visibility, range and values are passed back as they
    // are.
    if (d < 0)
        SetSliders (false, minimum.isVisible(), minimum.getMinimum(), minimum.getMaximum(), minimum.getValue(), maximum.getValue());
    if (! known)
    {
        ResetUnit();
        param.setEnabled (false);
    }
}

void VXDParameterAssignSlide::UpdateValue()
{
    if (VXDProgramPreset* program = context.GetProgram())
        program->UpdateAssignmentValue (knob, unit);
}

// Stores the chosen parameter or connection with its full default range, then has the program
// recompute the assignment. The kind test below relies on the module words that comboBoxChanged
// stored when the module was picked.
void VXDParameterAssignSlide::SetTarget (int id)
{
    int16_t* w = Words();
    VXDProgramPreset* program = context.GetProgram();
    if (w == nullptr || program == nullptr)
        return;
    // Word 3 of instance 55's record is cleared before any target word changes.
    if (int16_t* validWord = program->GetRecordWord (progSpecInstance, 3))
        *validWord = 0;
    // Writes level, kind and number to three neighbouring words, so the slot layout must keep them
    // adjacent and in this order for both the module and the destination.
    const auto triple = [w] (int instance, int first) {
        w[first] = (int16_t) ModuleInstanceTable::GetLevel (instance);
        w[first + 1] = (int16_t) ModuleInstanceTable::GetKind (instance);
        w[first + 2] = (int16_t) ModuleInstanceTable::GetNumber (instance);
    };
    if (AssignParamList::IsConnectionItem (id))
    {
        // The key holds the source port in bits 0 to 3, the source instance in bits 4 to 10, the
        // destination port in bits 16 to 19 and the destination instance in bits 20 to 26. For
        // example, 0x00520031 is instance 3 port 1 into instance 5 port 2.
        const uint32_t key = AssignParamList::KeyOf (id);
        w[S::type] = S::connectionAmountType;
        triple ((int) ((key >> 4) & 0x7fu), S::moduleLevel);
        triple ((int) ((key >> 20) & 0x7fu), S::destinationLevel);
        w[S::sourceOutputPort] = (int16_t) (key & 0xfu);
        w[S::destinationInputPort] = (int16_t) ((key >> 16) & 0xfu);
        w[S::start] = -16256;
        w[S::end] = 16256;
        SetSliders (true, true, -1, 1, -1, 1);
    }
    else if (w[S::moduleKind] == K::sampleOscillator && (id == 13 || id == 14))
    {
        w[S::parameterId] = (int16_t) id;
        w[S::type] = S::moduleParameterType;
        // This range is stored as plain 0 to 5, not as scaled fractions, so the sliders, which
        // write scaled values, are hidden.
        w[S::start] = 0;
        w[S::end] = sampleParameterMaximum;
        minimum.setVisible (false);
        maximum.setVisible (false);
    }
    else
    {
        w[S::type] = S::moduleParameterType;
        w[S::parameterId] = (int16_t) id;
        w[S::start] = 0;
        w[S::end] = 16256;
        SetSliders (true, true, 0, 1, 0, 1);
    }
    UpdateValue();
}

void VXDParameterAssignSlide::comboBoxChanged (juce::ComboBox* box)
{
    int16_t* w = Words();
    if (w == nullptr)
        return;
    const int id = box->getSelectedId();
    if (box == &mode)
    {
        // Ids 1 and 2 become 0 for Absolute and 1 for Relative.
        w[S::mode] = (int16_t) (id - 1);
        UpdateValue();
    }
    else if (box == &module)
    {
        // True for "None" (-1) and also for an empty selection (0).
        if (id - 1 < 0)
        {
            ResetUnit();
            BuildParamList (-1);
        }
        else
        {
            const int i = id - 1;
            // Must come before the module words are written, because it may reset the whole unit
            // and would wipe them.
            BuildParamList (i);
            w[S::moduleLevel] = (int16_t) ModuleInstanceTable::GetLevel (i);
            w[S::moduleKind] = (int16_t) ModuleInstanceTable::GetKind (i);
            w[S::moduleInstance] = (int16_t) ModuleInstanceTable::GetNumber (i);
            w[S::target] = (int16_t) (instrument + 1);
        }
    }
    else if (box == &param)
    {
        // A negative id frees the unit but leaves its module words in place. Id 0, an empty
        // selection, changes nothing.
        if (id < 0)
        {
            SetSliders (false, minimum.isVisible(), minimum.getMinimum(), minimum.getMaximum(), minimum.getValue(), maximum.getValue());
            w[S::type] = S::freeType;
            w[S::parameterId] = -1;
        }
        else if (id != 0)
            SetTarget (id);
    }
    UpdatePitchFlag();
}

void VXDParameterAssignSlide::sliderValueChanged (juce::Slider* slider)
{
    int16_t* w = Words();
    if (w == nullptr)
        return;
    const double v = slider->getValue() * fullScale;
    // The fraction is scaled and truncated: 0.5 gives 8128 and -1 gives -16256. A value that is
    // not finite is stored as 0, since converting it to an integer is undefined.
    const int16_t word = std::isfinite (v) ? (int16_t) (int) v : 0;
    w[slider == &minimum ? S::start : S::end] = word;
}

// Publishes the pitch assignment kind of knob 0 as a parameter of the instrument. The ids for the
// instruments follow one another from assignableKnob1Mode, so instrument 2 uses that id plus 2;
// other knobs publish nothing.
void VXDParameterAssignSlide::UpdatePitchFlag()
{
    VXDProgramPreset* program = context.GetProgram();
    if (knob != 0 || program == nullptr || context.events == nullptr)
        return;
    const int flag = program->GetPitchAssignmentKind (0);
    context.events->SetParameter (ParameterIds::assignableKnob1Mode + instrument, (float) flag, true, true, false, false, false, true, true);
}

void VXDParameterAssignSlide::guiMessageReceived (int type, NJGuiMessage*)
{
    const int16_t* w = Words();
    if (type != NJGuiMessageType::moduleGraphChanged || w == nullptr || w[S::type] != S::connectionAmountType)
        return;
    // Taken before BuildParamList clears the box, which would lose the selection.
    const int previous = param.getSelectedId();
    const ConnectionManager* table = context.chunks != nullptr ? context.chunks->GetTrackConnectionManager (context.track) : nullptr;
    const bool exists = table != nullptr && AssignParamList::IsConnectionItem (previous)
                        && table->FindByKey (AssignParamList::KeyOf (previous)) != nullptr;
    BuildParamList (module.getSelectedId() - 1);
    // Sent synchronously so that comboBoxChanged stores the outcome before this method returns. A
    // connection that has gone falls back to the none item.
    param.setSelectedId (exists ? previous : AssignParamList::noneId, juce::sendNotificationSync);
}

} // namespace NORVELL_VEXEL
