/*
 * Builds the preferences panel from the PreferenceRows table, one component per row, section by
 * section. Rows that edit a parameter read, write and follow it themselves; the page handles what
 * reaches across rows. Its own notices arrive in parameterChanged, which either applies the
 * enabling rules again or turns a picture choice into a controller model. The rules read current
 * values from the editor, not the value in the notice.
 */
#include "VXDPreferencesComp.h"

#include "PreferenceRules.h"
#include "VXDBooleanPropertyComponent.h"
#include "VXDChoicePropertyComponent.h"
#include "VXDLibraryPathPropertyComponent.h"
#include "VXDSliderPropertyComponent.h"

#include "controller/VXDMidiInputs.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
// The port query is used during construction and not kept, so the "Send Midi" texts stay as built
// until the page is made again.
VXDPreferencesComp::VXDPreferencesComp (NJGuiInterface* editor, NorvellPresetManager* presetManager, PortQuery portExists)
    : gui (editor)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! portExists)
        portExists = [] (const juce::String& name) { return VXDMidiInputs::IsMidiInputPresent (name); };
    for (const PreferenceRows::Section& section : PreferenceRows::Sections())
    {
        juce::Array<juce::PropertyComponent*> components;
        for (const PreferenceRows::Row& row : section.rows)
            if (juce::PropertyComponent* component = MakeRow (row, presetManager, portExists))
            {
                // The panel owns the component while rows keeps a plain pointer for FindRow, so
                // clearing the panel's sections would require emptying rows too.
                components.add (component);
                rows.emplace_back (row.label, component);
            }
        addSection (section.name, components, true);
    }
    namespace P = ParameterIds;
    // The controller's state decides the jog dial row too, so the page hears it as well.
    for (const int id : { P::skin, P::controllerGuiChoice, P::controllerModel, P::customVelocityOn, P::controllerState })
        registrations.push_back (NJListenerRegistration::Parameter (gui, id, this));
    // Comes after the rows are built, since the rules find them by label, and sets the first state
    // without waiting for a notice.
    UpdateEnabledRows();
}

juce::PropertyComponent* VXDPreferencesComp::MakeRow (const PreferenceRows::Row& row, NorvellPresetManager* presetManager,
                                                      const PortQuery& portExists)
{
    namespace P = ParameterIds;
    switch (row.kind)
    {
        case PreferenceRows::Kind::choice:
            return new VXDChoicePropertyComponent (gui, row.parameter, row.label, row.texts, row.height);
        case PreferenceRows::Kind::boolean:
        {
            juce::StringArray texts = row.texts;
            if (row.label == PreferenceRows::sendFromSequencerRow || row.label == PreferenceRows::sendFromPadsRow)
            {
                const float syncMode = gui != nullptr ? gui->GetParameter (P::syncMode) : 0.0f;
                const float instance = gui != nullptr ? gui->GetParameter (P::instanceNumber) : 0.0f;
                // The port is looked up only in the naming mode, as the texts do not need it
                // otherwise. Mode 2 with instance 3 asks for "IAC Driver Vexel3 Midi OUT".
                const bool exists = (int) syncMode == PreferenceRules::portNamingSyncMode
                                    && portExists (PreferenceRules::PortName (instance));
                texts = PreferenceRules::SendMidiTexts (syncMode, instance, exists);
            }
            return new VXDBooleanPropertyComponent (gui, row.parameter, row.label, texts[0], texts[1], row.height);
        }
        case PreferenceRows::Kind::slider:
            return new VXDSliderPropertyComponent (gui, row.parameter, row.label, row.minimum, row.maximum, row.step, row.height);
        case PreferenceRows::Kind::libraryPath:
            return new VXDLibraryPathPropertyComponent (presetManager, row.height);
    }
    // Reached only by a value outside the enum; the constructor leaves out a null row.
    return nullptr;
}

juce::PropertyComponent* VXDPreferencesComp::FindRow (const juce::String& label) const
{
    // Labels must match exactly, including case; if two rows shared one, the first built would be
    // returned.
    for (const auto& [name, component] : rows)
        if (name == label)
            return component;
    return nullptr;
}

void VXDPreferencesComp::UpdateEnabledRows()
{
    if (gui == nullptr)
        return;
    namespace P = ParameterIds;
    const float model = gui->GetParameter (P::controllerModel);
    // A label without a row is passed over silently, so a label changed in the table must also
    // change in the matching constant.
    auto enable = [this] (const char* label, bool on) {
        if (juce::PropertyComponent* row = FindRow (label))
            row->setEnabled (on);
    };
    // With model 1 and controller state 0 the skin and jog dial rows are both disabled; state 1
    // enables the jog dial row again but not the skin row.
    enable (PreferenceRows::defaultVelocityRow, PreferenceRules::IsDefaultVelocityEnabled (gui->GetParameter (P::customVelocityOn)));
    enable (PreferenceRows::skinRow, PreferenceRules::IsSkinEnabled (model));
    enable (PreferenceRows::jogDialRow, PreferenceRules::IsJogDialEnabled (model, gui->GetParameter (P::controllerState)));
}

void VXDPreferencesComp::parameterChanged (int id, float value)
{
    namespace P = ParameterIds;
    switch (id)
    {
        case P::customVelocityOn:
        case P::skin:
        case P::controllerState:
        case P::controllerModel:
            UpdateEnabledRows();
            break;
        // Choices 0 and 1 set the model of the same number; choice 2 gives -1 and leaves the model
        // alone.
        case P::controllerGuiChoice:
            if (const int model = PreferenceRules::ModelForChoice (value); model >= 0 && gui != nullptr)
                gui->SetParameter (NJGuiInterface::set, P::controllerModel, (float) model, true, 0, 0);
            break;
        default:
            break;
    }
}

} // namespace NORVELL_VEXEL
