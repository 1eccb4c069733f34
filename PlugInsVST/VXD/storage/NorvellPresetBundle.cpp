/*
 * Packs library presets into one stream and unpacks such a stream back into the library. Writing
 * frames each preset's file bytes between two marker texts. Reading walks the same sequence, has
 * the manager turn each blob into a file and a record, then parses that file again before going
 * on. The records made so far are kept in a list, so a failure at a later step can take them all
 * back out.
 */
#include "NorvellPresetBundle.h"

#include "NorvellPreset.h"
#include "NorvellPresetManager.h"
#include "NorvellProgressListener.h"
#include "PresetFileName.h"
#include "StreamFields.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "platform/folders/RegularFileInputStream.h"

namespace NORVELL_VEXEL
{
namespace
{
void Report (NorvellProgressListener* progress, double fraction)
{
    if (progress != nullptr)
        progress->SetProgress (fraction);
}

/** Whether a written file reads as a preset file with a header. */
bool IsPresetFile (const juce::File& file)
{
    platform::RegularFileInputStream in (file);
    NorvellPreset::FileImage image;
    juce::String reason;
    // ReadFileImage also succeeds for a file without "XML", so the header needs its own test.
    return in.openedOk() && NorvellPreset::ReadFileImage (in, image, reason) && image.header != nullptr;
}
} // namespace

bool NorvellPresetBundle::Write (juce::OutputStream& stream, int kind, const std::vector<const NorvellPreset*>& presets,
                                 NorvellProgressListener* progress, juce::String& error)
{
    // Checked before the first byte goes out, and against the same limit Read applies.
    if ((int) presets.size() > maxPresets)
    {
        error = "a bundle holds at most " + juce::String (maxPresets) + " presets";
        return false;
    }
    stream.writeString (startMarker);
    stream.writeInt (kind);
    stream.writeInt ((int) presets.size());
    for (size_t i = 0; i < presets.size(); ++i)
    {
        // A failure here comes after the start marker and perhaps some presets are already
        // written, so the stream then holds a partial bundle without an end marker.
        if (presets[i] == nullptr || ! presets[i]->WriteFileBlob (stream))
        {
            error = "the file of a preset cannot be read";
            return false;
        }
        Report (progress, (double) (i + 1) / (double) presets.size());
    }
    stream.writeString (endMarker);
    Report (progress, 1.0);
    return true;
}

bool NorvellPresetBundle::Read (juce::InputStream& stream, int kind, const juce::String& name, NorvellPresetManager& manager,
                                NorvellProgressListener* progress, int& imported, juce::String& error)
{
    imported = 0;
    const juce::File folder = manager.GetFolders().GetLibraryFolder().getChildFile (NorvellPreset::userValue)
                                  .getChildFile (PresetFileName::Plain (name));
    // Must be noted before GetUserFolderFor is called below, since the rollback deletes the folder
    // only when it was absent at this point.
    const bool folderWasThere = folder.exists();
    std::vector<std::shared_ptr<NorvellPreset>> made;
    auto fail = [&] (const char* reason) {
        // Nothing of a failed bundle stays in the library.
        for (auto& record : made)
            manager.DeletePreset (record.get(), false);
        if (! folderWasThere)
            folder.deleteRecursively();
        error = reason;
        return false;
    };

    juce::String text;
    int32_t bundleKind = 0, count = 0;
    if (! StreamFields::ReadText (stream, text, maxTextBytes) || text != startMarker)
        return fail ("the file is not a bundle of presets");
    if (! StreamFields::ReadInt32 (stream, bundleKind) || bundleKind != kind)
        return fail ("the bundle is of another kind");
    if (! StreamFields::ReadInt32 (stream, count) || count < 0 || count > maxPresets)
        return fail ("the bundle's preset count is damaged");
    // An empty bundle skips this call. Otherwise the manager's folder must equal the one computed
    // above, the one the rollback knows.
    if (count > 0 && manager.GetUserFolderFor (name) != folder)
        return fail ("the bundle's folder cannot be made");

    for (int k = 0; k < count; ++k)
    {
        juce::String id;
        int32_t size = 0;
        if (! StreamFields::ReadText (stream, id, maxTextBytes) || ! StreamFields::ReadInt32 (stream, size) || size <= 0
            || size > NorvellPreset::maxFileBytes)
            return fail ("a preset in the bundle is damaged");
        // JUCE gives a negative count when the stream's length is unknown, and the test is then
        // skipped. With 1200 bytes left, a size of 5000 is refused before a record is created.
        const juce::int64 remaining = stream.getNumBytesRemaining();
        if (remaining >= 0 && remaining < size)
            return fail ("the bundle ends inside a preset");
        auto record = manager.CreatePresetFromData (id, stream, size, folder);
        if (record == nullptr)
            return fail ("a preset in the bundle cannot be written");
        // Listed before the file is checked, so that a rejected file is rolled back too.
        made.push_back (record);
        if (! IsPresetFile (record->GetFile()))
            return fail ("a preset in the bundle is no preset file");
        // Dividing by count + 1 leaves the last step for the end marker: three presets report
        // 0.25, 0.5 and 0.75.
        Report (progress, (double) (k + 1) / (double) (count + 1));
    }
    if (! StreamFields::ReadText (stream, text, maxTextBytes) || text != endMarker)
        return fail ("the bundle has no end marker");
    imported = (int) made.size();
    Report (progress, 1.0);
    return true;
}

} // namespace NORVELL_VEXEL
