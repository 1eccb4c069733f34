#include "NorvellPresetManager.h"
#include "platform/folders/StrictUtf8.h"

#include "VXD/formats/NorvellFindFolder.h"

#include "platform/folders/PropertiesXml.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int64_t maxPreferedFileBytes = 1 << 20;
constexpr int maxPreferedEntries = 4096;

struct PresetEventMessage : public juce::Message
{
    PresetEventMessage (int eventType, NorvellPreset* eventPreset) : type (eventType), preset (eventPreset) {}
    const int type;
    NorvellPreset* const preset;
};
} // namespace

NorvellPresetManager::NorvellPresetManager (int number, NorvellFindFolder& folderFinder)
    : instanceNumber (number), folders (folderFinder)
{
    ReadPreferedPresets();
}

NorvellPresetManager::~NorvellPresetManager() = default;

void NorvellPresetManager::Initialise (const juce::String& presetExtension, const juce::String& presetType, const juce::String& name)
{
    extension = presetExtension;
    type = presetType;
    newPresetName = name;
    ScanLibrary();
}

NorvellPreset* NorvellPresetManager::Keep (std::unique_ptr<NorvellPreset> preset)
{
    records.push_back (std::move (preset));
    return records.back().get();
}

void NorvellPresetManager::ScanLibrary()
{
    presets.clear();
    const juce::File library = folders.GetLibraryFolder();
    if (! library.isDirectory())
        return;
    for (const auto& entry : juce::RangedDirectoryIterator (library, true, "*", juce::File::findFiles))
    {
        const juce::File file = entry.getFile();
        if (file.getFileExtension() != extension) // exact and case-sensitive
            continue;
        auto preset = CreatePresetFromFile (file);
        if (preset != nullptr)
            AddPreset (std::move (preset), false);
    }
}

void NorvellPresetManager::RescanLibrary()
{
    ScanLibrary();
    PostEvent (NorvellPresetManagerListener::libraryChanged, nullptr);
}

void NorvellPresetManager::AddPreset (std::unique_ptr<NorvellPreset> preset, bool notify)
{
    if (preset == nullptr)
        return;
    NorvellPreset* record = Keep (std::move (preset));
    presets[record->GetId()] = record;
    if (notify)
        PostEvent (NorvellPresetManagerListener::libraryChanged, nullptr);
}

NorvellPreset* NorvellPresetManager::FindInLibrary (const juce::String& id) const
{
    const auto it = presets.find (id);
    return it != presets.end() ? it->second : nullptr;
}

NorvellPreset* NorvellPresetManager::GetPresetById (const juce::String& id, NorvellPresetChunkInterface* chunk)
{
    if (auto* record = FindInLibrary (id))
        return record;
    return GetDefaultPreset (chunk);
}

NorvellPreset* NorvellPresetManager::GetPreferedPreset (NorvellPresetChunkInterface* chunk)
{
    return GetPresetById (GetPreferedId (0), chunk);
}

juce::String NorvellPresetManager::GetPreferedId (int index) const
{
    return preferred[index]; // empty when out of range
}

void NorvellPresetManager::ReadPreferedPresets()
{
    const juce::File file = folders.GetLibraryFolder().getChildFile ("prefered_preset_" + juce::String (instanceNumber) + ".prefs");
    if (! file.existsAsFile() || file.getSize() > maxPreferedFileBytes)
        return;
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return;
    while (! in.isExhausted() && preferred.size() < maxPreferedEntries)
    {
        if (in.getTotalLength() - in.getPosition() < 4)
            break;
        const int index = in.readInt();
        // The text runs to its zero byte; a record cut short ends the list.
        juce::MemoryOutputStream bytes;
        bool terminated = false;
        for (char c = 0; in.read (&c, 1) == 1;)
        {
            if (c == 0)
            {
                terminated = true;
                break;
            }
            bytes.writeByte (c);
        }
        if (! terminated || ! platform::StrictUtf8::IsValid (bytes.getData(), bytes.getDataSize()))
            break;
        const juce::String text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getDataSize());
        if (index < 0 || index >= preferred.size())
            preferred.add (text);
        else
            preferred.insert (index, text);
    }
}

juce::String NorvellPresetManager::UniqueName (const juce::String& name) const
{
    auto taken = [this] (const juce::String& candidate) {
        for (const auto& [id, preset] : presets)
            if (preset->GetName() == candidate)
                return true;
        return false;
    };

    juce::String base = name;
    int counter = 1;
    juce::String candidate = name;
    if (name.isEmpty())
    {
        base = "New Project";
        candidate = base + "_1";
    }
    else if (const int underscore = name.lastIndexOfChar ('_'); underscore >= 0)
    {
        const juce::String digits = name.substring (underscore + 1);
        if (digits.isNotEmpty() && digits.containsOnly ("0123456789") && digits.getIntValue() != 0)
        {
            base = name.substring (0, underscore);
            counter = digits.getIntValue();
            candidate = base;
        }
    }
    while (taken (candidate))
        candidate = base + "_" + juce::String (++counter);
    return candidate;
}

juce::String NorvellPresetManager::UniqueId (const juce::String& id) const
{
    juce::String candidate = id;
    for (int counter = 1; presets.count (candidate) != 0;)
        candidate = id + "_" + juce::String (++counter);
    return candidate;
}

void NorvellPresetManager::PostEvent (int eventType, NorvellPreset* preset)
{
    postMessage (new PresetEventMessage (eventType, preset));
}

void NorvellPresetManager::handleMessage (const juce::Message& message)
{
    if (const auto* event = dynamic_cast<const PresetEventMessage*> (&message))
    {
        // A listener may remove itself while it handles the event.
        const std::vector<NorvellPresetManagerListener*> receivers (listeners.begin(), listeners.end());
        for (auto* listener : receivers)
            if (listeners.count (listener) != 0)
                listener->HandlePresetManagerEvent (event->type, 0, 0, event->preset);
    }
}

} // namespace NORVELL_VEXEL
