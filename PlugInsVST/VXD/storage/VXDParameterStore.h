#pragma once

#include "VXDGlobalSettings.h"
#include "VXD/parameters/VXDParameterImage.h"
#include "VXDProjectAttributes.h"

namespace NORVELL_VEXEL
{
/** The value store of one plug-in instance: the preset parameters (0-2982),
    the 54 global settings (2984-3037, kept in "plugin.prefs"), the project
    values (3080-3111, 3114) and the engine and editor state (3116-4482).

    GetValue and SetValue are lock-free and allocation-free and may be called
    from the message thread, the controller link and the audio thread at once;
    each value is one atomic 32-bit word. Everything that touches the settings
    file or preset attributes belongs to the message thread. */
class VXDParameterStore
{
public:
    /** Size of the image that loads and undo actions snapshot. */
    static constexpr size_t imageSize = VXDParameterImage::byteCount;

    /** Zeroes the project values, resets the engine state with the instance
        number, loads the global settings from "plugin.prefs" in the data
        folder and resets the preset parameters. */
    explicit VXDParameterStore (int instanceNumber);
    /** The same with the settings read from (and later saved to) `settingsFile`. */
    VXDParameterStore (int instanceNumber, const juce::File& settingsFile);

    VXDParameterStore (const VXDParameterStore&) = delete;
    VXDParameterStore& operator= (const VXDParameterStore&) = delete;

    /** 0 for ids without a place, -1 for 3112, 3113 and 3115. */
    float GetValue (ParameterId id) const noexcept { return image.GetValue (id); }
    /** Ignored for ids without a place; keeps the selected drum's mirrors in step. */
    void SetValue (ParameterId id, float value) noexcept { image.SetValue (id, value); }

    void ResetKernelState (int instanceNumber) noexcept { image.ResetKernelState (instanceNumber); }
    void ResetPresetParameters() noexcept { image.ResetPresetParameters(); }

    /** Writes the 54 global settings into the settings file, saves it when a
        key changed and releases it; a store without a settings file does nothing. */
    VXDGlobalSettings::SaveResult Release();
    bool HasSettingsFile() const noexcept { return settings.IsOpen(); }

    /** Every track's generator code and drum icon, and the tempo, from the
        preset's attributes. */
    void ReadProjectAttributes (const VXDProjectAttributes& preset);
    /** Generator code and drum icon of one track. */
    void ReadTrackAttributes (const VXDProjectAttributes& preset, int track);
    /** Those of `sourceTrack` of the preset into the values of `targetTrack`. */
    void ReadTrackAttributes (const VXDProjectAttributes& preset, int sourceTrack, int targetTrack);
    /** When the project values changed: "ProjectBPM" and every track's "Generator". */
    void WriteProjectAttributes (VXDProjectAttributes& preset) const;

    /** After a project load: a tempo of 0 takes a non-zero parameter 1, else 120 bpm. */
    void ApplyLoadedTempoFallback() noexcept;

    bool IsProjectValuesChanged() const noexcept { return image.IsProjectValuesChanged(); }

    /** Snapshot and restore of the whole 17,756-byte image; false unless
        `size` is imageSize. */
    bool CopyImageTo (void* destination, size_t size) const noexcept { return image.CopyTo (destination, size); }
    bool RestoreImageFrom (const void* source, size_t size) noexcept { return image.RestoreFrom (source, size); }

    const VXDParameterImage& GetImage() const noexcept { return image; }

    /** Generator code of a "Generator" text: 1 "Analog", 2 "Physical Model",
        3 "Sample", 0 empty; `current` for any other text. */
    static int GeneratorCodeFromText (const juce::String& text, int current);
    /** The text of a generator code, or false for a code without one. */
    static bool GeneratorTextFromCode (int code, juce::String& text);

private:
    VXDParameterImage image;
    VXDGlobalSettings settings;
};

} // namespace NORVELL_VEXEL
