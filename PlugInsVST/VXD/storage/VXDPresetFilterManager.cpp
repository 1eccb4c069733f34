#include "VXDPresetFilterManager.h"

#include "NorvellPresetManager.h"
#include "VXDPreset.h"
#include "VXDPresetChunkInterface.h"
#include "VXDPresetChunkManager.h"
#include "VXDExportedProject.h"
#include "PresetFileName.h"
#include "StreamFields.h"
#include "VXDPresetExporter.h"
#include "VXDPresetImporter.h"
#include "platform/dialogs/DialogService.h"
#include "platform/folders/PropertiesXml.h"

#include <vector>

namespace NORVELL_VEXEL
{
namespace
{
struct FilterEventMessage : public juce::Message
{
    FilterEventMessage (int t, int x, int y, NorvellPreset* p)
        : type (t), a (x), b (y), preset (p), keep (p != nullptr ? p->Share() : nullptr)
    {
    }
    const int type, a, b;
    NorvellPreset* const preset;
    // A shared library record stays alive until its event has been delivered.
    const std::shared_ptr<NorvellPreset> keep;
};

using StreamFields::ReadInt32;
using StreamFields::ReadText;
} // namespace

VXDPresetFilterManager::VXDPresetFilterManager() = default;

VXDPresetFilterManager::~VXDPresetFilterManager()
{
    if (presetManager != nullptr)
        presetManager->RemoveListener (this);
}

void VXDPresetFilterManager::Init (VXDPresetChunkInterface* chunk, NorvellPresetManager* manager, int managerKind, NorvellPreset* preset)
{
    chunkInterface = chunk;
    presetManager = manager;
    kind = managerKind;
    if (presetManager == nullptr)
        return;
    presetManager->AddListener (this);
    presetManager->GetDefaultPreset (chunkInterface); // so that it exists
    if (preset != nullptr)
    {
        if (kind == 0)
            ReplaceOwnedCurrent (preset->Clone());
        else
            HoldCurrent (preset);
    }
}

void VXDPresetFilterManager::HoldCurrent (NorvellPreset* preset)
{
    currentPreset = preset;
    heldCurrent = preset != nullptr ? preset->Share() : nullptr;
}

NorvellPreset* VXDPresetFilterManager::FindPreset (const juce::String& id)
{
    return presetManager != nullptr ? presetManager->GetPresetById (id, chunkInterface) : nullptr;
}

NorvellPreset* VXDPresetFilterManager::GetCurrentPreset()
{
    if (currentPreset != nullptr)
        return currentPreset;
    return presetManager != nullptr ? presetManager->GetDefaultPreset (chunkInterface) : nullptr;
}

void VXDPresetFilterManager::ReplaceOwnedCurrent (std::unique_ptr<NorvellPreset> copy)
{
    const juce::ScopedLock scope (lock);
    currentPreset = copy.get();
    ownedCurrent = std::move (copy); // the previous copy goes here
}

void VXDPresetFilterManager::MakeCurrentPreset (NorvellPreset* preset)
{
    if (preset == nullptr)
        return;
    {
        const juce::ScopedLock scope (lock);
        if (kind == 0)
        {
            auto copy = preset->Clone();
            // The project's file is read into the instance; a missing or
            // damaged file leaves the instance's data as it is.
            if (juce::FileInputStream in (copy->GetFile()); in.openedOk())
                copy->ReadFromStream (chunkInterface, in);
            ReplaceOwnedCurrent (std::move (copy));
        }
        else
        {
            HoldCurrent (preset);
        }
    }
    PostEvent (NorvellPresetFilterManagerListener::currentProjectReplaced, 0, 0, currentPreset);
    PostEvent (NorvellPresetFilterManagerListener::dataLoaded, kind, 0, currentPreset);
}

void VXDPresetFilterManager::SetCurrentPreset (NorvellPreset* preset)
{
    const juce::ScopedLock scope (lock);
    HoldCurrent (preset);
}

bool VXDPresetFilterManager::TryLock (bool acquire)
{
    if (! acquire)
    {
        lock.exit();
        return true;
    }
    return lock.tryEnter();
}

const VXDProjectAttributes* VXDPresetFilterManager::GetCurrentProject() const
{
    return dynamic_cast<const VXDPreset*> (currentPreset);
}

//==============================================================================
bool VXDPresetFilterManager::ExportPresets (const std::set<juce::String>& ids, juce::OutputStream& stream,
                                            NorvellProgressListener* progress, VXDPresetChunkInterface* chunk, juce::String* error)
{
    juce::ignoreUnused (ids);
    const juce::ScopedLock hold (lock);
    juce::String reason = "there is no current project";
    auto* manager = dynamic_cast<VXDPresetChunkManager*> (chunk);
    const bool written = currentPreset != nullptr
                         && VXDExportedProject::Write (stream, *currentPreset, chunk, manager != nullptr ? &manager->GetSamples() : nullptr,
                                                       progress, reason);
    if (! written && error != nullptr)
        *error = reason;
    return written;
}

bool VXDPresetFilterManager::ReadExportedProject (juce::InputStream& stream, const juce::String& name,
                                                  NorvellProgressListener* progress, juce::String* error)
{
    juce::String reason = "there is no library";
    int imported = 0;
    const bool read = presetManager != nullptr && VXDExportedProject::Read (stream, name, *presetManager, progress, imported, reason);
    if (! read)
    {
        if (error != nullptr)
            *error = reason;
        return false;
    }
    if (imported > 0)
    {
        PostEvent (NorvellPresetFilterManagerListener::projectsImported, 0, 0, nullptr);
        dirty = true;
    }
    return true;
}

void VXDPresetFilterManager::RunWhileDispatching (juce::Thread& thread)
{
    thread.startThread();
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    while (thread.isThreadRunning())
    {
        if (messages != nullptr && messages->isThisTheMessageThread())
            messages->runDispatchLoopUntil (dispatchSliceMs);
        else
            thread.waitForThreadToExit (dispatchSliceMs);
    }
}

bool VXDPresetFilterManager::ExportProject()
{
    NorvellPreset* current = GetCurrentPreset();
    if (current == nullptr)
        return false;
    platform::FileChooserRequest request;
    request.kind = platform::FileChooserRequest::Kind::saveFile;
    request.title = exportChooserTitle;
    request.patterns = VXDExportedProject::exportFilter;
    request.initialLocation = juce::File::getSpecialLocation (juce::File::userDesktopDirectory)
                                  .getChildFile (PresetFileName::Plain (current->GetDisplayName()) + VXDExportedProject::exportExtension);
    const auto chosen = platform::DialogService::Get().ChooseFile (request);
    if (! chosen.has_value() || *chosen == juce::File())
        return false;
    const juce::File target = chosen->getParentDirectory().getChildFile (chosen->getFileNameWithoutExtension().trim()
                                                                         + VXDExportedProject::exportExtension);
    exporter.reset();
    auto* thread = new VXDPresetExporter (*this, chunkInterface, target, true, progressSink);
    exporter.reset (thread);
    RunWhileDispatching (*thread);
    return thread->Succeeded();
}

bool VXDPresetFilterManager::ImportProject()
{
    platform::FileChooserRequest request;
    request.kind = platform::FileChooserRequest::Kind::openFile;
    request.title = importChooserTitle;
    request.patterns = VXDExportedProject::importFilter;
    const auto chosen = platform::DialogService::Get().ChooseFile (request);
    if (! chosen.has_value() || *chosen == juce::File())
        return false;
    importer.reset();
    auto* thread = new VXDPresetImporter (*this, { *chosen }, progressSink);
    importer.reset (thread);
    RunWhileDispatching (*thread);
    return thread->GetImportedCount() > 0;
}

//==============================================================================
bool VXDPresetFilterManager::WriteHostChunk (juce::OutputStream& stream)
{
    NorvellPreset* current = currentPreset;
    if (current == nullptr)
        return false;
    stream.writeString (current->GetId());
    stream.writeShort (hostChunkVersion);
    if (! current->WriteToStream (chunkInterface, stream))
        return false;
    stream.writeInt ((int) filterSettings.size());
    for (const auto& [column, setting] : filterSettings)
    {
        stream.writeInt (column);
        stream.writeString (setting.first);
        stream.writeInt (setting.second.size());
        for (const auto& value : setting.second)
            stream.writeString (value);
    }
    return true;
}

bool VXDPresetFilterManager::ParseHostChunk (juce::InputStream& stream, ParsedHostChunk& parsed, juce::String& error)
{
    parsed = ParsedHostChunk();
    auto fail = [&error] (const juce::String& reason) {
        error = reason;
        return false;
    };

    if (! ReadText (stream, parsed.identifier, maxIdentifierBytes))
        return fail ("the project identifier cannot be read");

    const juce::int64 versionPosition = stream.getPosition();
    char versionBytes[2];
    if (stream.read (versionBytes, 2) != 2)
        return fail ("the body ends before its version");
    parsed.version = (int16_t) juce::ByteOrder::littleEndianShort (versionBytes);

    VXDPresetChunkManager::ParsedDataPart dataPart;
    juce::String reason;
    if (parsed.version < hostChunkVersion)
    {
        // An older body is the identifier and a bare data part.
        stream.setPosition (versionPosition);
        stream.readIntoMemoryBlock (parsed.dataPart, (juce::int64) VXDPresetChunkManager::maxDataPartBytes);
        if (! VXDPresetChunkManager::ParseDataPart (parsed.dataPart.getData(), parsed.dataPart.getSize(), dataPart, reason))
            return fail (reason);
        return true;
    }

    NorvellPreset::FileImage image;
    if (! NorvellPreset::ReadFileImage (stream, image, reason))
        return fail (reason);
    if (image.header == nullptr || ! image.hasDataPart)
        return fail ("the embedded project has no header or no data part");
    if (! VXDPresetChunkManager::ParseDataPart (image.dataPart.getData(), image.dataPart.getSize(), dataPart, reason))
        return fail (reason);
    parsed.header = std::move (image.header);
    parsed.dataPart = std::move (image.dataPart);

    int32_t count = 0;
    if (! ReadInt32 (stream, count) || count < 0 || count > maxFilterSettings)
        return fail ("the filter settings are damaged");
    for (int i = 0; i < count; ++i)
    {
        int32_t column = 0, valueCount = 0;
        juce::String key;
        if (! ReadInt32 (stream, column) || ! ReadText (stream, key, maxIdentifierBytes) || ! ReadInt32 (stream, valueCount)
            || valueCount < 0 || valueCount > maxFilterValues)
            return fail ("the filter settings are damaged");
        FilterSetting setting { key, {} };
        for (int v = 0; v < valueCount; ++v)
        {
            juce::String value;
            if (! ReadText (stream, value, maxIdentifierBytes))
                return fail ("the filter settings are damaged");
            setting.second.add (value);
        }
        parsed.filterSettings[column] = std::move (setting);
    }
    return true;
}

bool VXDPresetFilterManager::ReadHostChunk (juce::InputStream& stream, juce::String* error)
{
    auto fail = [error] (const juce::String& reason) {
        if (error != nullptr)
            *error = reason;
        return false;
    };

    // Read and check the whole body first, then apply it.
    ParsedHostChunk parsed;
    juce::String reason;
    if (! ParseHostChunk (stream, parsed, reason))
        return fail (reason);

    NorvellPreset* record = FindPreset (parsed.identifier);
    if (dynamic_cast<VXDPreset*> (record) == nullptr)
        return fail ("the body names no project");
    auto named = record->Clone();

    juce::MemoryInputStream data (parsed.dataPart, false);
    if (parsed.version < hostChunkVersion)
    {
        if (chunkInterface == nullptr || ! chunkInterface->ReadDataPart (&data, named.get()))
            return fail ("the data part cannot be read");
        chunkPreset = std::move (named);
        return true;
    }

    named->ApplyHeader (*parsed.header);
    if (chunkInterface == nullptr || ! chunkInterface->ReadDataPart (&data, named.get()))
        return fail ("the data part cannot be read");
    named->SetModified (false);
    chunkPreset = std::move (named);
    ReplaceOwnedCurrent (chunkPreset->Clone());

    filterSettings.clear();
    for (const auto& [column, setting] : parsed.filterSettings)
    {
        SetFilterKey (column, setting.first);
        if (! setting.second.isEmpty())
            SetFilterValues (column, setting.second);
    }
    PostEvent (NorvellPresetFilterManagerListener::currentProjectReplaced, 0, 0, currentPreset);
    return true;
}

void VXDPresetFilterManager::SetFilterKey (int column, const juce::String& key)
{
    filterSettings[column].first = key;
    PostEvent (NorvellPresetFilterManagerListener::filterKeySet, column, 0, nullptr);
}

void VXDPresetFilterManager::SetFilterValues (int column, const juce::StringArray& values)
{
    filterSettings[column].second = values;
    PostEvent (NorvellPresetFilterManagerListener::criteriaChanged, column, 0, nullptr);
}

//==============================================================================
void VXDPresetFilterManager::HandlePresetManagerEvent (int type, int a, int b, NorvellPreset* preset)
{
    PostEvent (type, a, b, preset);
}

void VXDPresetFilterManager::PostEvent (int type, int a, int b, NorvellPreset* preset)
{
    postMessage (new FilterEventMessage (type, a, b, preset));
}

void VXDPresetFilterManager::handleMessage (const juce::Message& message)
{
    if (const auto* event = dynamic_cast<const FilterEventMessage*> (&message))
    {
        const std::vector<NorvellPresetFilterManagerListener*> receivers (listeners.begin(), listeners.end());
        for (auto* listener : receivers)
            if (listeners.count (listener) != 0)
                listener->HandleFilterManagerEvent (event->type, event->a, event->b, event->preset);
    }
}

} // namespace NORVELL_VEXEL
