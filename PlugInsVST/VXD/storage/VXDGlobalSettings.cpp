/*
 * Loads and saves numbered float settings as text, one key per number, in a properties file. Load
 * remembers the file and its keys and fills gaps with defaults; Save merges the values into those
 * keys, writes the file only if a text changed, and drops both, so each Save needs its own Load
 * before it. Keys outside the numbered range stay in the set and are written back with the rest.
 */
#include "VXDGlobalSettings.h"

#include "platform/folders/AtomicFileWriter.h"
#include "platform/folders/PropertiesXml.h"

#include "platform/folders/SystemFolders.h"

#include <charconv>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
// Until the folder finder exists the data folder is named here; it is the
// one place that will own these names.
constexpr const char* makerFolder = "Norvell";
constexpr const char* productFolder = "Vexel";

constexpr float defaults[VXDGlobalSettings::count] = {
    0, 0, 1, 2, 0, 1, 0, 0, 0, 0,          // 0-9
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9,          // 10-19: from 11 on, n - 10
    10, 11, 12, 13, 14, 15, 0, 0.5f, 0, 0, // 20-29
    0, 0, 1, 1, 1, 1, 0, 0, 0, 2,          // 30-39
    0, 0, 0.5f, 0, 0, 0, 0, 0, 1, 0,       // 40-49
    1, 1, 0, 2,                            // 50-53
};

juce::String KeyOf (int n)
{
    return juce::String (n);
}

} // namespace

float VXDGlobalSettings::GetDefault (int n) noexcept
{
    return n >= 0 && n < count ? defaults[n] : 0.0f;
}

VXDGlobalSettings::Values VXDGlobalSettings::GetDefaults() noexcept
{
    Values values {};
    for (int n = 0; n < count; ++n)
        values[(size_t) n] = defaults[n];
    return values;
}

juce::File VXDGlobalSettings::GetDefaultFile()
{
    return platform::SystemFolders::GetDataFolder (makerFolder, productFolder).getChildFile (fileName);
}

juce::String VXDGlobalSettings::FormatValue (float value)
{
    char text[32];
    // Without a precision, to_chars gives the shortest text that parses back to the same float,
    // whatever the locale: 0.5f becomes "0.5" and 1.0f becomes "1".
    const auto result = std::to_chars (text, text + sizeof (text), value);
    return juce::String (text, (size_t) (result.ptr - text));
}

bool VXDGlobalSettings::ParseValue (const juce::String& text, float& value)
{
    const auto utf8 = text.trim().toStdString();
    if (utf8.empty())
        return false;

    // Correctly rounded; a number beyond the float range is refused, not clipped.
    float parsed = 0.0f;
    const auto result = std::from_chars (utf8.data(), utf8.data() + utf8.size(), parsed);
    // The whole text has to be the number, so "1.5x" fails on the end pointer; from_chars accepts
    // "inf" and "nan", which isfinite turns away.
    if (result.ec != std::errc() || result.ptr != utf8.data() + utf8.size() || ! std::isfinite (parsed))
        return false;

    value = parsed;
    return true;
}

int VXDGlobalSettings::Load (const juce::File& source, Values& values)
{
    file = source;
    open = true;
    platform::PropertiesXml::ReadFile (file, properties); // an unreadable file leaves no keys: every default

    int read = 0;
    for (int n = 0; n < count; ++n)
    {
        const auto key = KeyOf (n);
        float value = defaults[n];
        if (properties.containsKey (key) && ParseValue (properties[key], value))
            ++read;
        values[(size_t) n] = value; // ParseValue leaves the default when it refuses the text
    }
    return read;
}

VXDGlobalSettings::SaveResult VXDGlobalSettings::Save (const Values& values)
{
    if (! open)
        return SaveResult::notOpen;

    bool changed = false;
    for (int n = 0; n < count; ++n)
    {
        const auto key = KeyOf (n);
        const auto text = FormatValue (values[(size_t) n]);
        // Texts are compared, not numbers: a stored "1.0" differs from "1" and is rewritten, and a
        // missing key is added even at its default value.
        if (! properties.containsKey (key) || properties[key] != text)
        {
            properties.set (key, text);
            changed = true;
        }
    }

    auto result = SaveResult::unchanged;
    if (changed)
        result = platform::AtomicFileWriter::Replace (file, platform::PropertiesXml::Write (properties)) ? SaveResult::saved : SaveResult::failed;
    // The state goes even when the write failed, so a second Save returns notOpen until Load runs
    // again.
    properties.clear();
    file = juce::File();
    open = false;
    return result;
}

} // namespace NORVELL_VEXEL
