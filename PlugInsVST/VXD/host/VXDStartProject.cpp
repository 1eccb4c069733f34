/*
 * Chooses the project an instance opens with and records the one it closes with. Select opens the
 * settings file, decodes the Base64 identifier and has it looked up in the library; when any of
 * these steps fails it falls back to the manager's preferred preset. StoreCurrent writes the
 * identifier back through the same settings object, so it does nothing unless Select has run
 * before it.
 */
#include "VXDStartProject.h"

#include "VXDAudioProcessor.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDPresetManager.h"
#include "VXD/storage/VXDSettingsFile.h"
#include "platform/dialogs/MessageThreadDialogs.h"
#include "platform/folders/StrictUtf8.h"

#include <cstdio>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
constexpr const char* filterStateKey = "filterState";
} // namespace

VXDStartProject::VXDStartProject (VXDAudioProcessor& owner) noexcept : processor (owner) {}

VXDStartProject::~VXDStartProject() = default;

void VXDStartProject::Select()
{
    lastPresetSettings = std::make_unique<VXDSettingsFile> (NorvellFindFolder::GetInstance()->GetLastPresetPrefsFile());

    juce::MemoryOutputStream decoded;
    const juce::String encoded = lastPresetSettings->GetValue (filterStateKey);
    // The chain stops at the first failure: an empty or undecodable value never reaches
    // RestoreFromState and leads to the fallback below.
    const bool restored = encoded.isNotEmpty() && juce::Base64::convertFromBase64 (decoded, encoded)
                          && RestoreFromState (decoded.getMemoryBlock());
    if (! restored)
    {
        VXDPresetManager* presetManager = processor.GetPresetManager();
        NorvellPreset* preset = presetManager != nullptr ? presetManager->GetPreferedPreset (processor.GetChunkManager()) : nullptr;
        MakeCurrent (preset);
        // Refreshed even when no preset became current, so the texts are brought up to date in
        // that case too.
        processor.RefreshPresetTexts();
    }
}

bool VXDStartProject::MakeCurrent (NorvellPreset* preset)
{
    juce::String why;
    // A null preset skips the load and returns false without a dialog; the warning is only for a
    // preset that failed to load.
    if (preset == nullptr || processor.GetFilterManager (0)->MakeCurrentPreset (preset, &why))
        return preset != nullptr;
    // The instance starts with what it holds, and the user learns why the project is not there.
    platform::MessageThreadDialogs::Warn ("Error", "The project \"" + preset->GetName() + "\" cannot be loaded (" + why + ").");
    return false;
}

void VXDStartProject::WriteIdentifier (juce::MemoryBlock& block)
{
    block.reset();
    VXDPresetFilterManager* filterManager = processor.GetFilterManager (0);
    NorvellPreset* current = filterManager != nullptr ? filterManager->GetCurrentPreset() : nullptr;
    if (current == nullptr)
        return;
    // False overwrites the block instead of appending to it. writeString adds the terminating zero
    // that RestoreFromState searches for, so the identifier "ab" takes three bytes.
    juce::MemoryOutputStream out (block, false);
    out.writeString (current->GetId());
}

bool VXDStartProject::RestoreFromState (const juce::MemoryBlock& block)
{
    // The block comes from a settings file: the identifier must end inside it
    // and be UTF-8 before it becomes a string.
    const auto* bytes = static_cast<const char*> (block.getData());
    const size_t size = block.getSize();
    const void* end = size > 0 ? std::memchr (bytes, 0, size) : nullptr;
    VXDPresetManager* presetManager = processor.GetPresetManager();
    if (end == nullptr || presetManager == nullptr || processor.GetFilterManager (0) == nullptr)
        return false;
    // Bytes after the first zero are ignored: 'a', 'b', 0, 'x' gives length 2. A block that starts
    // with a zero names nothing and is refused.
    const auto length = (size_t) (static_cast<const char*> (end) - bytes);
    if (length == 0 || ! platform::StrictUtf8::IsValid (bytes, length))
        return false;
    NorvellPreset* preset = presetManager->FindInLibrary (juce::String::fromUTF8 (bytes, (int) length));
    if (preset == nullptr || ! MakeCurrent (preset))
        return false;
    processor.RefreshPresetTexts();
    return true;
}

void VXDStartProject::StoreCurrent()
{
    VXDPresetFilterManager* filterManager = processor.GetFilterManager (0);
    if (filterManager == nullptr || lastPresetSettings == nullptr)
        return;
    if (filterManager->GetCurrentPreset() == nullptr)
        return;
    juce::MemoryBlock block;
    WriteIdentifier (block);
    const juce::String encoded = juce::Base64::toBase64 (block.getData(), block.getSize());
    if (! lastPresetSettings->SetValue (filterStateKey, encoded))
        std::fprintf (stderr, "Vexel: the current project could not be stored in \"last_preset.prefs\"\n");
    // Released even when the write failed, so a further call returns early at the null check
    // above.
    lastPresetSettings.reset();
}

} // namespace NORVELL_VEXEL
