#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** A small settings file in the toolkit's properties format ("last_preset.prefs",
    "last_controller.prefs"), saved at once on every change. It is read with
    the strict properties reader and written by writing a new file and
    renaming it over the old one, so a failed save leaves the old file. */
class VXDSettingsFile
{
public:
    explicit VXDSettingsFile (const juce::File& file);

    juce::String GetValue (const juce::String& key, const juce::String& defaultValue = {}) const;
    int GetIntValue (const juce::String& key, int defaultValue = 0) const;
    /** Stores the value and saves the file; false when the save failed. */
    bool SetValue (const juce::String& key, const juce::String& value);
    bool Save();

    /** False when the file existed but was not a readable properties file. */
    bool WasReadable() const noexcept { return readable; }
    const juce::File& GetFile() const noexcept { return file; }

private:
    juce::File file;
    juce::StringPairArray values;
    bool readable = true;
};

} // namespace NORVELL_VEXEL
