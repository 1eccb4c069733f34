// Fuzzes the reader of "plugin.prefs": whatever the bytes, the properties
// parser either refuses them or gives pairs that it writes and reads back
// unchanged; loading the file gives 54 finite settings, saving them writes a
// file, and that file reads back as exactly the same 54 values. Any crash,
// overrun, hang or broken invariant stops the run.

#include "FuzzSeeds.h"
#include "platform/folders/StrictUtf8.h"
#include "platform/folders/PropertiesXml.h"
#include "VXD/storage/VXDGlobalSettings.h"
#include "platform/folders/SystemFolders.h"

#include <bit>
#include <cmath>
#include <cstdlib>

using namespace NORVELL_VEXEL;

namespace
{
void Require (bool condition)
{
    if (! condition)
        std::abort();
}

juce::File SettingsFile()
{
    static platform::PrivateTemporaryFolder folder ("vexel-fuzz-settings");
    return folder.GetFolder().getChildFile (VXDGlobalSettings::fileName);
}

std::vector<uint8_t> FileBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    return std::vector<uint8_t> (bytes, bytes + block.getSize());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The value parser alone, on the first bytes as text (the toolkit's
    // strings must only ever be made from checked UTF-8).
    const size_t head = std::min<size_t> (size, 64);
    if (platform::StrictUtf8::IsValid (data, head))
    {
        float parsed = 0.0f;
        const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) head);
        if (VXDGlobalSettings::ParseValue (text, parsed))
            Require (std::isfinite (parsed));
    }

    // The properties form alone: what it accepts survives its own writer.
    juce::StringPairArray pairs;
    if (platform::PropertiesXml::Parse (data, size, pairs))
    {
        const auto text = platform::PropertiesXml::Write (pairs).toStdString();
        juce::StringPairArray again;
        Require (platform::PropertiesXml::Parse (text.data(), text.size(), again));
        Require (again.size() == pairs.size());
        for (int i = 0; i < pairs.size(); ++i)
            Require (again.getAllKeys()[i] == pairs.getAllKeys()[i] && again.getAllValues()[i] == pairs.getAllValues()[i]);
    }
    else
        Require (pairs.size() == 0);

    const auto file = SettingsFile();
    file.deleteFile();
    if (size > 0)
        Require (file.replaceWithData (data, size));

    VXDGlobalSettings::Values values {};
    {
        VXDGlobalSettings settings;
        const int read = settings.Load (file, values);
        Require (read >= 0 && read <= VXDGlobalSettings::count);
        for (float v : values)
            Require (std::isfinite (v));
        Require (settings.Save (values) != VXDGlobalSettings::SaveResult::failed);
    }

    VXDGlobalSettings again;
    VXDGlobalSettings::Values reread {};
    Require (again.Load (file, reread) == VXDGlobalSettings::count);
    for (size_t n = 0; n < values.size(); ++n)
        Require (std::bit_cast<uint32_t> (values[n]) == std::bit_cast<uint32_t> (reread[n]));
    return 0;
}

void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    const auto file = SettingsFile();
    auto values = VXDGlobalSettings::GetDefaults();
    for (int variant = 0; variant < 2; ++variant)
    {
        file.deleteFile();
        VXDGlobalSettings settings;
        VXDGlobalSettings::Values ignored {};
        settings.Load (file, ignored);
        if (settings.Save (values) == VXDGlobalSettings::SaveResult::saved)
            seeds.push_back (FileBytes (file));
        for (size_t n = 0; n < values.size(); ++n)
            values[n] = (float) n * 0.37f - 4.0f;
    }
    file.deleteFile();
}
