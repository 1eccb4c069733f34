#include "VXDExportedProject.h"

#include "NorvellPresetManager.h"
#include "NorvellProgressListener.h"
#include "PresetFileName.h"
#include "StreamFields.h"
#include "VXDPreset.h"
#include "VXDPresetChunkInterface.h"
#include "VXDPresetChunkManager.h"
#include "VXDProjectAttributes.h"
#include "VXDProjectSamples.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "platform/files/RegularFile.h"
#include "platform/folders/PendingFileStream.h"
#include "platform/folders/RegularFileInputStream.h"

#include <algorithm>
#include <limits>

namespace NORVELL_VEXEL
{
namespace
{
// Older exports frame their projects with texts beginning so.
constexpr const char* legacyFramePrefixes[] = { "KTL", "DUB", "EDM" };

void Report (NorvellProgressListener* progress, double fraction)
{
    if (progress != nullptr)
        progress->SetProgress (fraction);
}

bool ReadText (juce::InputStream& stream, juce::String& text)
{
    return StreamFields::ReadText (stream, text, VXDExportedProject::maxTextBytes);
}

using StreamFields::ReadInt32;

/** Whether `size` more bytes can be there: false for a negative size or one
    past the end of a stream whose length is known. */
bool Holds (juce::InputStream& stream, juce::int64 size)
{
    if (size < 0)
        return false;
    const juce::int64 total = stream.getTotalLength();
    return total < 0 || size <= total - stream.getPosition();
}

bool SkipBytes (juce::InputStream& stream, juce::int64 size)
{
    if (! Holds (stream, size))
        return false;
    char buffer[VXDExportedProject::copyBufferBytes];
    for (juce::int64 done = 0; done < size;)
    {
        const int piece = (int) std::min<juce::int64> (sizeof (buffer), size - done);
        if (stream.read (buffer, piece) != piece)
            return false;
        done += piece;
    }
    return true;
}

/** No folder on the way from `folder` down to `target` is a link, so a
    write cannot be led out of `folder` through one. */
bool NoLinkOnTheWay (const juce::File& folder, const juce::File& target)
{
    for (juce::File f = target; f != folder && f.isAChildOf (folder); f = f.getParentDirectory())
        if (f.isSymbolicLink())
            return false;
    return true;
}

/** Copies `size` bytes of the stream to `target` through a new file beside
    it, renamed over it at the end. `written` is false when the stream held
    the bytes but the file could not be written (they were read past). */
bool CopyToFile (juce::InputStream& stream, juce::int64 size, const juce::File& target, bool& written)
{
    written = false;
    if (! Holds (stream, size))
        return false;
    if (target.isDirectory() || ! target.getParentDirectory().createDirectory())
        return SkipBytes (stream, size);
    // Only over a file or at a free name: a folder, a pipe or a device there is kept.
    platform::PendingFileStream out (target);
    bool ok = out.openedOk();
    char buffer[VXDExportedProject::copyBufferBytes];
    for (juce::int64 done = 0; done < size;)
    {
        const int piece = (int) std::min<juce::int64> (sizeof (buffer), size - done);
        if (stream.read (buffer, piece) != piece)
            return false;
        if (ok)
            ok = out.write (buffer, (size_t) piece);
        done += piece;
    }
    written = ok && out.Commit();
    return true;
}

bool IsSampleTrack (const NorvellPreset& project, int track)
{
    const auto* attributes = dynamic_cast<const VXDProjectAttributes*> (&project);
    return attributes != nullptr
           && attributes->GetTrackAttribute (track, VXDProjectAttributes::generatorKey) == VXDProjectAttributes::sampleGenerator;
}

/** The name a sample is exported under: an AIFF file always ends in ".aiff". */
juce::String ExportedFileName (const juce::File& file)
{
    if (file.hasFileExtension (".aif") || file.hasFileExtension (".aifc"))
        return file.getFileNameWithoutExtension() + ".aiff";
    return file.getFileName();
}

/** One project read from an import so far: removed again when the import fails. */
struct ImportedProject
{
    juce::File folder;
    std::shared_ptr<NorvellPreset> record;
};

bool ReadSamplesSection (juce::InputStream& stream, const juce::File& folder, const NorvellPreset& record,
                         NorvellProgressListener* progress, double start, double span, juce::String& error)
{
    auto fail = [&error] (const char* reason) {
        error = reason;
        return false;
    };
    const juce::int64 mark = stream.getPosition();
    juce::String text;
    const bool marked = ReadText (stream, text) && text == VXDExportedProject::samplesBeginMarker;
    if (! marked)
        stream.setPosition (mark);

    for (int t = 0; t < VXDExportedProject::trackCount; ++t)
    {
        if (! IsSampleTrack (record, t))
            continue;
        for (int l = 0; l < VXDExportedProject::layerCount; ++l)
        {
            int32_t track = 0, layer = 0, size = 0;
            if (! ReadInt32 (stream, track) || ! ReadInt32 (stream, layer) || ! ReadInt32 (stream, size) || size < 0)
                return fail ("a sample entry is damaged");
            if (size == 0)
                continue;
            juce::String name;
            if (! ReadText (stream, name))
                return fail ("a sample's name cannot be read");
            juce::File target;
            bool written = false;
            const bool confined = VXDExportedProject::ConfinedTarget (folder, name, true, target) && target != record.GetFile()
                                  && NoLinkOnTheWay (folder, target);
            if (! (confined ? CopyToFile (stream, size, target, written) : SkipBytes (stream, size)))
                return fail ("the file ends inside a sample");
        }
        Report (progress, start + span * (0.5 + t * 0.3 / VXDExportedProject::trackCount));
    }
    if (marked && ! ReadText (stream, text))
        return fail ("the samples have no end marker");
    return true;
}

bool ReadAuthorImage (juce::InputStream& stream, const juce::File& folder, NorvellPreset& record, juce::String& error)
{
    const juce::int64 mark = stream.getPosition();
    juce::String text;
    int32_t size = 0;
    if (! ReadText (stream, text) || text != VXDExportedProject::authorImageTag || ! ReadInt32 (stream, size) || size == 0)
    {
        stream.setPosition (mark);
        return true;
    }
    juce::String name;
    if (size < 0 || ! ReadText (stream, name))
    {
        error = "the author image is damaged";
        return false;
    }
    juce::File target;
    bool written = false;
    const bool confined = VXDExportedProject::ConfinedTarget (folder, name, false, target) && target != record.GetFile()
                          && NoLinkOnTheWay (folder, target);
    if (! (confined ? CopyToFile (stream, size, target, written) : SkipBytes (stream, size)))
    {
        error = "the file ends inside the author image";
        return false;
    }
    if (written)
    {
        record.SetAttribute (VXDExportedProject::authorImageKey, target.getFileName(), true);
        record.RewriteHeader();
    }
    return true;
}

/** Whether a written preset file reads whole: a header and a data part that passes its checks. */
bool IsWholeProject (const juce::File& file)
{
    platform::RegularFileInputStream in (file);
    NorvellPreset::FileImage image;
    juce::String reason;
    VXDPresetChunkManager::ParsedDataPart parsed;
    return in.openedOk() && NorvellPreset::ReadFileImage (in, image, reason) && image.header != nullptr && image.hasDataPart
           && VXDPresetChunkManager::ParseDataPart (image.dataPart.getData(), image.dataPart.getSize(), parsed, reason);
}

bool NameTaken (NorvellPresetManager& manager, const juce::String& name)
{
    for (const auto& id : manager.GetIds())
        if (const NorvellPreset* preset = manager.FindInLibrary (id); preset != nullptr && preset->GetName() == name)
            return true;
    return false;
}

/** A folder under the library's "User" that does not exist yet, with the
    project name it is made for: the name, else the name with "_2", "_3"
    and on. */
juce::File FreshUserFolder (NorvellPresetManager& manager, const juce::String& name, juce::String& uniqueName)
{
    const juce::File user = manager.GetFolders().GetLibraryFolder().getChildFile (NorvellPreset::userValue);
    const juce::String base = PresetFileName::Plain (name);
    uniqueName = base;
    for (int k = 2; NameTaken (manager, uniqueName) || user.getChildFile (PresetFileName::Plain (uniqueName)).exists(); ++k)
        uniqueName = base + "_" + juce::String (k);
    return user.getChildFile (PresetFileName::Plain (uniqueName));
}
} // namespace

//==============================================================================
bool VXDExportedProject::IsFrameText (const juce::String& text, const char* marker)
{
    if (text == marker)
        return true;
    for (const char* prefix : legacyFramePrefixes)
        if (text.startsWith (prefix))
            return true;
    return false;
}

bool VXDExportedProject::ConfinedTarget (const juce::File& folder, const juce::String& name, bool allowSubfolders, juce::File& target)
{
    const juce::String path = name.replaceCharacter ('\\', '/');
    if (folder == juce::File() || path.isEmpty() || path.startsWithChar ('/'))
        return false;
    juce::StringArray components;
    components.addTokens (path, "/", {});
    if (components.size() > (allowSubfolders ? maxNameComponents : 1))
        return false;
    juce::File file = folder;
    for (const auto& component : components)
    {
        // Each piece is one plain name: no empty piece, no "." or "..", no drive letter.
        if (component.isEmpty() || component == "." || component == ".." || component.containsChar (':')
            || ! PresetFileName::IsPlain (component))
            return false;
        file = file.getChildFile (component);
    }
    if (! PresetFileName::IsInside (file, folder))
        return false;
    target = file;
    return true;
}

//==============================================================================
bool VXDExportedProject::Write (juce::OutputStream& stream, NorvellPreset& current, VXDPresetChunkInterface* chunk,
                                VXDProjectSamples* samples, NorvellProgressListener* progress, juce::String& error)
{
    // The exported copy lives in memory only: its preset file goes into the
    // export and nowhere else. It stands where an import puts it, in a folder
    // of its own under the library's "User" folder, and every sample entry
    // it holds is relative to that place, so no path of this machine goes
    // with it: a factory sample as the way to it in the library's "Factory"
    // folder, any other sample as its name beside the project.
    const juce::File library = current.GetLibraryRoot() != juce::File() ? current.GetLibraryRoot() : juce::File ("/");
    const juce::File factory = library.getChildFile (NorvellPreset::factoryValue);
    std::unique_ptr<NorvellPreset> copy = current.Clone();
    copy->ForgetOwner();
    copy->SetId (NorvellPreset::NewUserId());
    copy->SetAttribute (NorvellPreset::factoryUserKey, NorvellPreset::userValue, false);
    copy->SetFile (VXDPreset::ProjectFile (library, NorvellPreset::userValue, current.GetName()));
    const juce::File copyFolder = copy->GetFolder();
    const juce::File projectFolder = current.GetFolder();

    struct Carried
    {
        int track, layer;
        juce::String name; // relative to the project's folder, "\" between folders
        juce::File source;
        juce::int64 size;
    };
    std::vector<Carried> carried;
    std::vector<std::pair<int, SamplePathMap>> savedMaps;
    for (int t = 0; t < trackCount && samples != nullptr; ++t)
    {
        SamplePathMap& map = samples->GetTrackSampleMap (t + 1);
        if (! map.empty())
            savedMaps.emplace_back (t + 1, map);
        for (auto& [instance, entry] : map)
        {
            const juce::File source = SamplePathList::Resolve (entry.path, false, {});
            if (entry.factory && PresetFileName::IsInside (source, factory))
            {
                entry.relative = true; // the way from the project's place to the library's own
                continue;
            }
            const int layer = instance - firstLayerInstance;
            juce::String name;
            if (entry.relative && PresetFileName::IsInside (source, projectFolder))
                name = source.getRelativePathFrom (projectFolder).replaceCharacter ('\\', '/');
            else
                name = juce::String (audioFolder) + "/Drum" + juce::String (t + 1) + "/Layer" + juce::String (layer + 1) + "/"
                       + ExportedFileName (source);
            // The copy refers to the sample where an import puts it: beside the project.
            entry.path = copyFolder.getChildFile (name).getFullPathName();
            entry.relative = true;
            const juce::int64 size = platform::RegularFile::IsRegular (source.getFullPathName().toStdString()) ? source.getSize() : 0;
            if (! entry.factory && layer < layerCount && IsSampleTrack (*copy, t) && size > 0 && size <= std::numeric_limits<int32_t>::max())
                carried.push_back ({ t, layer, name.replaceCharacter ('/', '\\'), source, size });
        }
        if (IsSampleTrack (*copy, t))
            Report (progress, (t + 1) * 0.0625 * 0.8);
    }
    Report (progress, 0.8);

    const juce::String imageName = current.GetAttribute (authorImageKey);
    const juce::File image = projectFolder.getChildFile (imageName);
    const bool withImage = imageName.isNotEmpty() && PresetFileName::IsPlain (imageName)
                           && platform::RegularFile::IsRegular (image.getFullPathName().toStdString()) && image.getSize() > 0
                           && image.getSize() <= std::numeric_limits<int32_t>::max();
    Report (progress, 0.85);

    juce::MemoryOutputStream presetFile;
    const bool written = copy->WriteToStream (chunk, presetFile);
    // The instance keeps its own entries: only the copy's file refers to the moved samples.
    for (auto& [track, map] : savedMaps)
        samples->GetTrackSampleMap (track) = std::move (map);
    if (! written)
    {
        error = "the project cannot be written";
        return false;
    }
    Report (progress, 0.9);

    stream.writeString (startMarker);
    stream.writeInt (formatVersion);
    stream.writeInt (1);
    if (! NorvellPreset::WriteBlob (stream, copy->GetId(), presetFile.getMemoryBlock()))
    {
        error = "the project is too large to export";
        return false;
    }
    Report (progress, 0.92);

    // A file is copied as it is read; one that does not read whole fails the export.
    auto copyFile = [&stream] (const juce::File& file, juce::int64 size) {
        platform::RegularFileInputStream in (file);
        return in.openedOk() && in.getTotalLength() == size && stream.writeFromInputStream (in, size) == size;
    };
    stream.writeString (samplesBeginMarker);
    for (int t = 0; t < trackCount; ++t)
    {
        if (! IsSampleTrack (*copy, t))
            continue;
        for (int l = 0; l < layerCount; ++l)
        {
            const auto found = std::find_if (carried.begin(), carried.end(), [t, l] (const Carried& c) { return c.track == t && c.layer == l; });
            stream.writeInt (t);
            stream.writeInt (l);
            stream.writeInt (found != carried.end() ? (int) found->size : 0);
            if (found == carried.end())
                continue;
            stream.writeString (found->name);
            if (! copyFile (found->source, found->size))
            {
                error = "the sample " + found->source.getFullPathName() + " cannot be read";
                return false;
            }
        }
    }
    stream.writeString (samplesEndMarker);
    if (withImage)
    {
        stream.writeString (authorImageTag);
        stream.writeInt ((int) image.getSize());
        stream.writeString (image.getFileName());
        if (! copyFile (image, image.getSize()))
        {
            error = "the author image cannot be read";
            return false;
        }
    }
    Report (progress, 0.97);
    stream.writeString (endMarker);
    Report (progress, 1.0);
    return true;
}

//==============================================================================
bool VXDExportedProject::Read (juce::InputStream& stream, const juce::String& name, NorvellPresetManager& manager,
                               NorvellProgressListener* progress, int& imported, juce::String& error)
{
    imported = 0;
    std::vector<ImportedProject> made;
    auto fail = [&] (const juce::String& reason) {
        // Nothing of a failed import stays in the library.
        for (auto& project : made)
        {
            if (project.record != nullptr)
                manager.DeletePreset (project.record.get(), false);
            project.folder.deleteRecursively();
        }
        error = reason;
        return false;
    };

    juce::String text;
    if (! ReadText (stream, text) || ! IsFrameText (text, startMarker))
        return fail ("the file is not an exported project");
    int32_t version = 0, count = 0;
    if (! ReadInt32 (stream, version) || version > formatVersion)
        return fail ("the file is of a newer version");
    if (! ReadInt32 (stream, count) || count < 0 || count > maxProjects)
        return fail ("the file's project count is damaged");

    const double step = count > 0 ? 1.0 / count : 1.0;
    for (int k = 1; k <= count; ++k)
    {
        Report (progress, k * step * 0.1);
        juce::String id;
        int32_t size = 0;
        if (! ReadText (stream, id) || ! ReadInt32 (stream, size) || size <= 0 || size > NorvellPreset::maxFileBytes
            || ! Holds (stream, size))
            return fail ("a project in the file is damaged");
        juce::String uniqueName;
        const juce::File folder = FreshUserFolder (manager, name, uniqueName);
        made.push_back ({ folder, nullptr });
        Report (progress, k * step * 0.2);
        auto record = manager.CreatePresetFromNamedData (id, uniqueName, stream, size, folder, progress);
        if (record == nullptr || dynamic_cast<VXDPreset*> (record.get()) == nullptr)
            return fail ("a project in the file cannot be read");
        made.back().record = record;
        if (! IsWholeProject (record->GetFile()))
            return fail ("a project in the file is damaged");
        Report (progress, k * step * 0.5);
        if (! ReadSamplesSection (stream, folder, *record, progress, (k - 1) * step, step, error))
            return fail (error);
        Report (progress, k * step * 0.8);
        if (! ReadAuthorImage (stream, folder, *record, error))
            return fail (error);
        Report (progress, k * step * 0.9);
    }
    if (! ReadText (stream, text) || ! IsFrameText (text, endMarker))
        return fail ("the file has no end marker");
    imported = (int) made.size();
    Report (progress, 1.0);
    return true;
}

} // namespace NORVELL_VEXEL
