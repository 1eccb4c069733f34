#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The library's list of preferred presets, read from
    <library>/"prefered_preset_" + number + ".prefs": repeated records of an
    int32 index and a zero-terminated UTF-8 id, each inserted at its index (a
    negative index or one past the end appends it). The plug-in only reads it. */
class NorvellPreferedPresetManager
{
public:
    static constexpr int64_t maxFileBytes = 1 << 20;
    static constexpr int maxEntries = 4096;

    /** The file of a library folder and an instance number. */
    static juce::File FileFor (const juce::File& libraryFolder, int instanceNumber);

    NorvellPreferedPresetManager() = default;
    /** Reads the file; a missing or damaged file gives what reads whole before the damage. */
    explicit NorvellPreferedPresetManager (const juce::File& file);
    virtual ~NorvellPreferedPresetManager() = default;

    /** The entry at `index`, or an empty text. */
    juce::String GetPreferedId (int index) const { return ids[index]; }
    int GetCount() const noexcept { return ids.size(); }
    const juce::File& GetFile() const noexcept { return file; }

private:
    juce::File file;
    juce::StringArray ids;
};

} // namespace NORVELL_VEXEL
