#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** What the preferences page decides from the parameters it reads: which
    rows are enabled, what a choice of controller picture writes, the texts
    of the "Send Midi" rows and the library folder button. */
class PreferenceRules
{
public:
    /** The sync mode in which the "Send Midi" rows name the port they record through. */
    static constexpr int portNamingSyncMode = 2;
    static constexpr const char* portNameFormat = "IAC Driver Vexel%d Midi OUT";

    static bool IsDefaultVelocityEnabled (float customVelocityOn) noexcept { return customVelocityOn != 0.0f; }
    /** The small controller's pictures exist in skin 0 only. */
    static bool IsSkinEnabled (float controllerModel) noexcept { return controllerModel == 0.0f; }
    static bool IsJogDialEnabled (float controllerModel, float controllerState) noexcept
    {
        return controllerModel == 0.0f || controllerState == 1.0f;
    }
    /** The model a choice of controller picture sets: 0 or 1; -1 for "From
        Controller ID", which leaves the model to the controller link. */
    static int ModelForChoice (float choice) noexcept;

    /** The boolean row's state of a parameter value, and the value it writes back. */
    static bool BooleanState (float value) noexcept { return value > 0.0f; }
    static float BooleanValue (bool state) noexcept { return state ? 1.0f : 0.0f; }

    /** The port a "Send Midi" row names for the instance number. */
    static juce::String PortName (float instanceNumber);
    /** The true and the false text of a "Send Midi" row. */
    static juce::StringArray SendMidiTexts (float syncMode, float instanceNumber, bool portExists);

    /** The library folder button's text: the volume's label and ":" when it has one, then the path. */
    static juce::String LibraryPathText (const juce::String& volumeLabel, const juce::String& fullPath);

    PreferenceRules() = delete;
};

} // namespace NORVELL_VEXEL
