#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>

namespace NORVELL_VEXEL
{
/** "sample_browser.prefs": the browser window's position and its pages'
    state, in the toolkit's XML properties form, each value an element of
    its own. Read when a window opens, written once when it closes; shared
    by every instance.

    A damaged file reads as no settings (defaults) and stays on disk as it
    is until a good one is written over it: saving writes a new file and
    renames it over the old, so a failed save keeps the old one too. */
class BrowserSettingsFile
{
public:
    static constexpr const char* fileName = "sample_browser.prefs";
    static constexpr const char* windowPositionKey = "Window position";
    static constexpr const char* browserPropertiesKey = "Browser Properties";
    static constexpr const char* windowPositionTag = "last_window_position";
    static constexpr const char* allPropertiesTag = "all_browser_properties";
    /** A settings file is a few kilobytes; anything far larger is not ours. */
    static constexpr size_t maxBytes = (size_t) 4 << 20;

    explicit BrowserSettingsFile (const juce::File& file);

    bool Exists() const { return file.existsAsFile(); }
    /** False when the file is there but is not a readable settings file. */
    bool WasReadable() const noexcept { return readable; }

    /** A copy of the element stored under `key`, or null. */
    std::unique_ptr<juce::XmlElement> GetXmlValue (const juce::String& key) const;
    void SetXmlValue (const juce::String& key, const juce::XmlElement& value);
    /** A copy of the first child named `tag` of the stored page properties, or null. */
    std::unique_ptr<juce::XmlElement> CopySavedPageElement (const juce::String& tag) const;

    /** The window's saved placement text ("fs " when full screen, then x y width height); empty when none. */
    juce::String GetWindowPosition() const;
    void SetWindowPosition (const juce::String& state);

    /** Writes every value; false (the old file kept) when the write failed. */
    bool Save() const;

    const juce::File& GetFile() const noexcept { return file; }

private:
    void Read();

    juce::File file;
    std::map<juce::String, std::unique_ptr<juce::XmlElement>> values;
    bool readable = true;
};

} // namespace NORVELL_VEXEL
