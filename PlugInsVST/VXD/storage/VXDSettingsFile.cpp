/*
 * Reads the whole file into a string map once, at construction. Lookups are answered from that
 * map, and a change goes into the map first and then rewrites the file in full.
 */
#include "VXDSettingsFile.h"

#include "platform/folders/AtomicFileWriter.h"
#include "platform/folders/PropertiesXml.h"

namespace NORVELL_VEXEL
{
VXDSettingsFile::VXDSettingsFile (const juce::File& settingsFile) : file (settingsFile)
{
    if (file.existsAsFile())
        readable = platform::PropertiesXml::ReadFile (file, values);
}

juce::String VXDSettingsFile::GetValue (const juce::String& key, const juce::String& defaultValue) const
{
    return values.containsKey (key) ? values[key] : defaultValue;
}

int VXDSettingsFile::GetIntValue (const juce::String& key, int defaultValue) const
{
    // Only a missing key gives the default: text that does not start with a number gives 0.
    return values.containsKey (key) ? values[key].getIntValue() : defaultValue;
}

bool VXDSettingsFile::SetValue (const juce::String& key, const juce::String& value)
{
    values.set (key, value);
    // When this fails the map still holds the new value, so the next successful save writes it
    // too.
    return Save();
}

bool VXDSettingsFile::Save()
{
    return platform::AtomicFileWriter::Replace (file, platform::PropertiesXml::Write (values));
}

} // namespace NORVELL_VEXEL
