#include "VXDGlobalSettings.h"

#include "AtomicFileWriter.h"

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

/** The toolkit's XML form of a properties file. The toolkit's own save does
    not notice a short write, so the text is written by AtomicFileWriter. */
juce::String ToPropertiesXml (const juce::StringPairArray& pairs)
{
    juce::XmlElement root ("PROPERTIES");
    for (int i = 0; i < pairs.size(); ++i)
    {
        auto* e = root.createNewChildElement ("VALUE");
        e->setAttribute ("name", pairs.getAllKeys()[i]);
        // Values that are XML themselves are kept as elements, as the toolkit reads them back.
        if (auto child = juce::parseXML (pairs.getAllValues()[i]))
            e->addChildElement (child.release());
        else
            e->setAttribute ("val", pairs.getAllValues()[i]);
    }
    return root.toString();
}
} // namespace

VXDGlobalSettings::~VXDGlobalSettings()
{
    // Only Save writes the file; closing it here must not write behind its back.
    if (properties != nullptr)
        properties->setNeedsToBeSaved (false);
}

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

juce::File VXDGlobalSettings::GetFile() const
{
    return properties != nullptr ? properties->getFile() : juce::File();
}

juce::String VXDGlobalSettings::FormatValue (float value)
{
    char text[32];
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
    if (result.ec != std::errc() || result.ptr != utf8.data() + utf8.size() || ! std::isfinite (parsed))
        return false;

    value = parsed;
    return true;
}

int VXDGlobalSettings::Load (const juce::File& file, Values& values)
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = -1; // only Save writes, once, and reports the result
    properties = std::make_unique<juce::PropertiesFile> (file, options);

    int read = 0;
    for (int n = 0; n < count; ++n)
    {
        float value = defaults[n];
        const auto key = KeyOf (n);
        if (properties->containsKey (key) && ParseValue (properties->getValue (key), value))
            ++read;
        else
            value = defaults[n];
        values[(size_t) n] = value;
    }
    return read;
}

VXDGlobalSettings::SaveResult VXDGlobalSettings::Save (const Values& values)
{
    if (properties == nullptr)
        return SaveResult::notOpen;

    for (int n = 0; n < count; ++n)
        properties->setValue (KeyOf (n), FormatValue (values[(size_t) n]));

    auto result = SaveResult::unchanged;
    if (properties->needsToBeSaved())
        result = AtomicFileWriter::Replace (properties->getFile(), ToPropertiesXml (properties->getAllProperties()))
                     ? SaveResult::saved
                     : SaveResult::failed;

    properties->setNeedsToBeSaved (false);
    properties.reset();
    return result;
}

} // namespace NORVELL_VEXEL
