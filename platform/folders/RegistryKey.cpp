/*
 * Maps a registry-style key onto one XML file: the constructor resolves the key path to a file
 * name, and each get, set or delete reads that file afresh. No values are kept between calls, and
 * a change writes the full set back.
 */
#include "RegistryKey.h"

#include "AtomicFileWriter.h"
#include "PropertiesXml.h"
#include "SystemFolders.h"

namespace platform
{
RegistryKey::RegistryKey (const juce::String& keyPath)
{
    auto parts = juce::StringArray::fromTokens (keyPath, "\\", "");
    parts.removeEmptyStrings();

    // Each early return leaves `file` at its default, which is what IsValid() tests.
    if (parts.size() < 3 || ! parts[0].equalsIgnoreCase ("HKEY_CURRENT_USER") || ! parts[1].equalsIgnoreCase ("SOFTWARE"))
        return;

    auto folder = SystemFolders::GetUserConfigurationFolder();
    for (int i = 2; i < parts.size(); ++i)
    {
        // A part such as ".." would lead out of the configuration folder, so it makes the whole
        // key invalid.
        if (! SystemFolders::IsPlainFileName (parts[i]))
            return;
        folder = folder.getChildFile (parts[i]);
    }
    file = folder.getChildFile (fileName);
}

juce::StringPairArray RegistryKey::ReadValues() const
{
    juce::StringPairArray values;
    if (IsValid())
        PropertiesXml::ReadFile (file, values); // a missing or damaged file reads as an empty key
    return values;
}

int RegistryKey::FindValue (const juce::StringPairArray& values, const juce::String& valueName)
{
    const auto& keys = values.getAllKeys();
    for (int i = 0; i < keys.size(); ++i)
        if (keys[i].equalsIgnoreCase (valueName))
            return i;
    return -1;
}

std::optional<juce::String> RegistryKey::GetStringValue (const juce::String& valueName) const
{
    const auto values = ReadValues();
    const int index = FindValue (values, valueName);
    if (index < 0)
        return std::nullopt;
    return values.getAllValues()[index];
}

bool RegistryKey::SetStringValue (const juce::String& valueName, const juce::String& data)
{
    if (! IsValid() || valueName.isEmpty())
        return false;

    auto values = ReadValues();
    const int index = FindValue (values, valueName);
    // The stored spelling is reused: setting "volume" when "Volume" exists updates that entry and
    // keeps its capital.
    values.set (index >= 0 ? values.getAllKeys()[index] : valueName, data);
    return WriteValues (values);
}

bool RegistryKey::DeleteValue (const juce::String& valueName)
{
    auto values = ReadValues();
    const int index = FindValue (values, valueName);
    // An invalid key reads as empty, so it leaves here and never reaches WriteValues.
    if (index < 0)
        return false;
    values.remove (index);
    return WriteValues (values);
}

bool RegistryKey::WriteValues (const juce::StringPairArray& values)
{
    // A new key has no folder yet, and the replacement needs one to write into.
    if (! file.getParentDirectory().createDirectory())
        return false;
    return AtomicFileWriter::Replace (file, PropertiesXml::Write (values));
}

} // namespace platform
