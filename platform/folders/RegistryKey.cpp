#include "RegistryKey.h"

#include "SystemFolders.h"

namespace platform
{
namespace
{
constexpr const char* rootTag = "REGISTRY";
constexpr const char* valueTag = "VALUE";
constexpr const char* nameAttribute = "name";
constexpr const char* dataAttribute = "data";
} // namespace

RegistryKey::RegistryKey (const juce::String& keyPath)
{
    auto parts = juce::StringArray::fromTokens (keyPath, "\\", "");
    parts.removeEmptyStrings();

    if (parts.size() < 3 || ! parts[0].equalsIgnoreCase ("HKEY_CURRENT_USER") || ! parts[1].equalsIgnoreCase ("SOFTWARE"))
        return;

    auto folder = SystemFolders::GetUserConfigurationFolder();
    for (int i = 2; i < parts.size(); ++i)
    {
        if (! SystemFolders::IsPlainFileName (parts[i]))
            return;
        folder = folder.getChildFile (parts[i]);
    }
    file = folder.getChildFile (fileName);
}

std::unique_ptr<juce::XmlElement> RegistryKey::ReadValues() const
{
    if (! file.existsAsFile())
        return nullptr;
    auto xml = juce::XmlDocument::parse (file);
    if (xml == nullptr || ! xml->hasTagName (rootTag))
        return nullptr;
    return xml;
}

std::optional<juce::String> RegistryKey::GetStringValue (const juce::String& valueName) const
{
    if (auto values = ReadValues())
        for (auto* value : values->getChildWithTagNameIterator (valueTag))
            if (value->getStringAttribute (nameAttribute).equalsIgnoreCase (valueName))
                return value->getStringAttribute (dataAttribute);
    return std::nullopt;
}

bool RegistryKey::SetStringValue (const juce::String& valueName, const juce::String& data)
{
    if (! IsValid())
        return false;

    auto values = ReadValues();
    if (values == nullptr)
        values = std::make_unique<juce::XmlElement> (rootTag);

    juce::XmlElement* entry = nullptr;
    for (auto* value : values->getChildWithTagNameIterator (valueTag))
        if (value->getStringAttribute (nameAttribute).equalsIgnoreCase (valueName))
            entry = value;

    if (entry == nullptr)
    {
        entry = values->createNewChildElement (valueTag);
        entry->setAttribute (nameAttribute, valueName);
    }
    entry->setAttribute (dataAttribute, data);
    return WriteValues (*values);
}

bool RegistryKey::DeleteValue (const juce::String& valueName)
{
    auto values = ReadValues();
    if (values == nullptr)
        return false;

    for (auto* value : values->getChildWithTagNameIterator (valueTag))
        if (value->getStringAttribute (nameAttribute).equalsIgnoreCase (valueName))
        {
            values->removeChildElement (value, true);
            return WriteValues (*values);
        }
    return false;
}

bool RegistryKey::WriteValues (const juce::XmlElement& values)
{
    if (! file.getParentDirectory().createDirectory())
        return false;
    // replaceWithText writes a temporary file beside the target and renames it over.
    return file.replaceWithText (values.toString());
}

} // namespace platform
