/*
 * Keeps the settings as a map of XML elements, filled once by the constructor and written out as a
 * whole by Save. The setters change only the map, so nothing reaches the disk before Save.
 * Elements are copied on the way in and out, so callers never share one with the map. A missing
 * file gives an empty map that still counts as readable; an oversized or malformed one gives an
 * empty map that does not.
 */
#include "BrowserSettingsFile.h"

#include "platform/folders/AtomicFileWriter.h"
#include "platform/folders/StrictXmlReader.h"

#include <cstring>

namespace NORVELL_VEXEL
{
BrowserSettingsFile::BrowserSettingsFile (const juce::File& settingsFile) : file (settingsFile) { Read(); }

void BrowserSettingsFile::Read()
{
    if (! file.existsAsFile())
        return;
    juce::MemoryBlock bytes;
    // The size is checked before loading, so an oversized file is never brought into memory.
    if (file.getSize() > (juce::int64) maxBytes || ! file.loadFileAsData (bytes))
    {
        readable = false;
        return;
    }
    // Saved filter states use numbers as element names, which standard XML does not allow, hence
    // the parser that accepts them.
    auto root = platform::StrictXmlReader::ParseWithNumberedElements (bytes.getData(), bytes.getSize(), maxBytes);
    if (root == nullptr || ! root->hasTagName ("PROPERTIES"))
    {
        readable = false;
        return;
    }
    // If a name occurs twice, the later usable entry replaces the earlier one.
    for (auto* entry : root->getChildWithTagNameIterator ("VALUE"))
    {
        const juce::String key = entry->getStringAttribute ("name");
        if (key.isEmpty())
            continue;
        if (auto* element = entry->getFirstChildElement())
            values[key] = std::make_unique<juce::XmlElement> (*element);
        else if (entry->hasAttribute ("val"))
            // A value written as text: ours are elements, so parse it as one.
        {
            const juce::String text = entry->getStringAttribute ("val");
            const char* utf8 = text.toRawUTF8();
            // Text that does not parse drops this value alone; the others still load and the file
            // still counts as readable.
            if (auto parsed = platform::StrictXmlReader::ParseWithNumberedElements (utf8, std::strlen (utf8), maxBytes))
                values[key] = std::move (parsed);
        }
    }
}

std::unique_ptr<juce::XmlElement> BrowserSettingsFile::GetXmlValue (const juce::String& key) const
{
    const auto found = values.find (key);
    return found != values.end() ? std::make_unique<juce::XmlElement> (*found->second) : nullptr;
}

void BrowserSettingsFile::SetXmlValue (const juce::String& key, const juce::XmlElement& value)
{
    values[key] = std::make_unique<juce::XmlElement> (value);
}

std::unique_ptr<juce::XmlElement> BrowserSettingsFile::CopySavedPageElement (const juce::String& tag) const
{
    // Asks the disk on each call, so the result is null while there is no file, even if the
    // properties are already set in memory.
    if (! Exists())
        return nullptr;
    const auto found = values.find (browserPropertiesKey);
    if (found == values.end())
        return nullptr;
    if (auto* child = found->second->getChildByName (tag))
        return std::make_unique<juce::XmlElement> (*child);
    return nullptr;
}

juce::String BrowserSettingsFile::GetWindowPosition() const
{
    const auto found = values.find (windowPositionKey);
    // An element of another kind under this key is treated as no saved position.
    if (found == values.end() || ! found->second->hasTagName (windowPositionTag))
        return {};
    return found->second->getStringAttribute ("position");
}

void BrowserSettingsFile::SetWindowPosition (const juce::String& state)
{
    juce::XmlElement element (windowPositionTag);
    element.setAttribute ("position", state);
    SetXmlValue (windowPositionKey, element);
}

bool BrowserSettingsFile::Save() const
{
    juce::XmlElement root ("PROPERTIES");
    // The map is sorted by key, so the written order does not depend on the order in which values
    // were set.
    for (const auto& [key, value] : values)
    {
        auto* entry = root.createNewChildElement ("VALUE");
        entry->setAttribute ("name", key);
        // The root takes ownership of the child it is given, so it gets a heap copy and the map
        // keeps its own.
        entry->addChildElement (new juce::XmlElement (*value));
    }
    return platform::AtomicFileWriter::Replace (file, root.toString());
}

} // namespace NORVELL_VEXEL
