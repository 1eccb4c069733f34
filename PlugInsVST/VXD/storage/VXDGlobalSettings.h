#pragma once

#include "VXD/parameters/VXDParameterImage.h"

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The 54 settings shared by every project (ids 2984-3037), kept in the
    properties file "plugin.prefs" of the data folder under the keys "0" to
    "53" (the toolkit's XML properties form: a PROPERTIES element of VALUE
    elements with "name" and "val"). Load opens the file and keeps its keys,
    ours and any others, until Save writes them and releases it. The file is
    read by PropertiesXml and written through AtomicFileWriter.
    Message thread only. */
class VXDGlobalSettings
{
public:
    static constexpr int count = ParameterIds::globalSettingCount;
    static constexpr const char* fileName = "plugin.prefs";

    using Values = VXDParameterImage::GlobalValues;

    enum class SaveResult
    {
        saved,     // the file was written and renamed over the old one
        unchanged, // every key already held its value: nothing written
        notOpen,   // Load was not called, or Save already released the file
        failed,    // the write failed; the file on disk is the old one
    };

    VXDGlobalSettings() = default;

    VXDGlobalSettings (const VXDGlobalSettings&) = delete;
    VXDGlobalSettings& operator= (const VXDGlobalSettings&) = delete;

    /** Default of setting n (0 for an n outside 0..53). */
    static float GetDefault (int n) noexcept;
    static Values GetDefaults() noexcept;

    /** "plugin.prefs" in the data folder (maker "Norvell", product "Vexel"). */
    static juce::File GetDefaultFile();

    /** Opens `file` and reads setting n under the key n. A key that is missing
        or does not hold a finite number reads its default; an unreadable file
        gives every default. Returns how many keys held a usable number. */
    int Load (const juce::File& file, Values& values);

    /** Writes every setting under its key, saves the file when a key changed
        (a new file renamed over the old) and releases it. */
    SaveResult Save (const Values& values);

    bool IsOpen() const noexcept { return open; }
    /** The open file (none once released). */
    juce::File GetFile() const { return open ? file : juce::File(); }

    /** The text a setting is written as: the shortest that reads back as the same float. */
    static juce::String FormatValue (float value);
    /** A stored text as a setting: false unless it is a whole finite number that fits a float. */
    static bool ParseValue (const juce::String& text, float& value);

private:
    juce::File file;
    juce::StringPairArray properties { false };
    bool open = false;
};

} // namespace NORVELL_VEXEL
