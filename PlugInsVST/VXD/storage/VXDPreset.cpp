/*
 * Keeps a project preset as the base preset's record plus one attribute table per track, and
 * manages the folder the project lives in. Tables are written to the header as one element per
 * track and read back by the same element names. The partial loads read another preset's file into
 * a FileImage and pass its data part to the chunk interface; those for a kit or a track replace
 * the track tables first. Copying and moving build the new place, rewrite its header, and undo the
 * new place when a later step fails.
 */
#include "VXDPreset.h"

#include "NorvellPresetManagerInterface.h"
#include "PresetFileName.h"
#include "VXDPresetAttributes.h"
#include "VXDPresetChunkInterface.h"

#include "platform/folders/RegularFileInputStream.h"
#include "platform/folders/StrictXmlReader.h"

namespace NORVELL_VEXEL
{
namespace
{
/** Headers up to this version store a track's "Drum" as a category number. */
constexpr int lastNumberedDrumVersion = 1;
/** A copy's folder name gets "_2", "_3" and so on up to this when taken. */
constexpr int maxFolderSuffix = 1000;

// The index goes in zero-based, so track 0 is "Instrument0Attributes". Writer and reader both take
// the name from here; changing it would leave the tables of existing files unread.
juce::String TrackElementName (int track)
{
    return "Instrument" + juce::String (track) + "Attributes";
}

// GetTrackAttributes returns a reference, so an invalid track needs a table that outlives the
// call.
const NorvellPreset::AttributeTable emptyTable;

// A multi-valued key gains an entry on every call, even for a value it already has, and that
// counts as a change. A single-valued key is overwritten in place, and `changed` turns false only
// when the value was the same.
void SetInTable (NorvellPreset::AttributeTable& table, const juce::String& key, const juce::String& value, bool multiValued,
                 bool& changed)
{
    changed = true;
    if (multiValued)
        table.emplace (key, value);
    else if (auto it = table.find (key); it != table.end())
    {
        if (it->second == value)
            changed = false;
        else
            it->second = value;
    }
    else
        table.emplace (key, value);
}

/** The first folder <parent>/<name>, <parent>/<name>_2, ... that does not exist yet. */
juce::File FreeFolder (const juce::File& parent, const juce::String& name)
{
    juce::File folder = parent.getChildFile (name);
    // With "Song" taken this tries "Song_2", "Song_3" and so on to "Song_1000". The loop can end
    // on a last candidate that is taken too, hence the second exists() below, which then gives an
    // empty File. Nothing is created here, and a plain file of that name also counts as taken.
    for (int suffix = 2; folder.exists() && suffix <= maxFolderSuffix; ++suffix)
        folder = parent.getChildFile (name + "_" + juce::String (suffix));
    return folder.exists() ? juce::File() : folder;
}
} // namespace

VXDPreset::VXDPreset (NorvellPresetManagerInterface* presetOwner, const juce::File& libraryRoot)
    : NorvellPreset (presetOwner, projectType, presetExtension, libraryRoot)
{
    SetFile (ProjectFile (libraryRoot, userValue, untitledName));
}

// The unnamed bool carries no value; it tells this constructor, which takes an existing preset
// file, from the one above, which takes a library root in the same position.
VXDPreset::VXDPreset (NorvellPresetManagerInterface* presetOwner, const juce::File& presetFile, bool)
    : NorvellPreset (presetOwner, projectType, presetFile)
{
}

VXDPreset::VXDPreset (const VXDPreset& other) = default;
VXDPreset::~VXDPreset() = default;

// Builds <root>/<bank>/<name>/<name><extension> without touching the disk. Folder and file share
// the plain form of the name, while the bank is used as given.
juce::File VXDPreset::ProjectFile (const juce::File& libraryRoot, const juce::String& bank, const juce::String& name)
{
    const juce::String plain = PresetFileName::Plain (name);
    return libraryRoot.getChildFile (bank).getChildFile (plain).getChildFile (plain + presetExtension);
}

std::unique_ptr<NorvellPreset> VXDPreset::Clone() const
{
    return std::make_unique<VXDPreset> (*this);
}

juce::String VXDPreset::GetFileName() const
{
    return PresetFileName::Plain (GetName()) + GetExtension();
}

void VXDPreset::CopyRecordFrom (const NorvellPreset& other)
{
    NorvellPreset::CopyRecordFrom (other);
    // From a preset of another class only the base record is taken, and the track tables here stay
    // as they were.
    if (const auto* project = dynamic_cast<const VXDPreset*> (&other))
    {
        tracks = project->tracks;
        authorImage = project->authorImage;
    }
}

//==============================================================================
juce::String VXDPreset::GetTrackAttribute (int track, const juce::String& key) const
{
    // An invalid track, a missing key and a stored empty value all give an empty string, so a
    // caller cannot tell them apart. For a key with several values use GetTrackValues, since find
    // yields just one entry.
    if (! IsTrack (track))
        return {};
    const auto it = tracks[(size_t) track].find (key);
    return it != tracks[(size_t) track].end() ? it->second : juce::String();
}

void VXDPreset::SetTrackAttribute (int track, const juce::String& key, const juce::String& value, bool notify)
{
    if (! IsTrack (track))
        return;
    bool changed = false;
    // The owner decides which keys may hold several values; without an owner every key is
    // single-valued.
    SetInTable (tracks[(size_t) track], key, value, owner != nullptr && owner->IsMultiValued (key), changed);
    // With `notify` false the value changes silently: the modified flag is not set either, not
    // just the owner's call left out.
    if (changed && notify)
    {
        SetModified (true);
        if (owner != nullptr)
            owner->OnPresetModified (this);
    }
}

namespace
{
constexpr const char* trackTableElement = "TrackAttributes";
constexpr const char* entryElement = "Attribute";
constexpr const char* keyAttribute = "key";
constexpr const char* valueAttribute = "value";
} // namespace

void VXDPreset::WriteTrackAttributesXml (int track, juce::XmlElement& parent) const
{
    if (! IsTrack (track))
        return;
    // Key and value are stored as attribute values of an entry element, not as an attribute name
    // with its value. A key can therefore repeat, which XML forbids for attribute names within one
    // element.
    auto* table = parent.createNewChildElement (trackTableElement);
    for (const auto& [key, value] : tracks[(size_t) track])
    {
        auto* entry = table->createNewChildElement (entryElement);
        entry->setAttribute (keyAttribute, key);
        entry->setAttribute (valueAttribute, value);
    }
}

bool VXDPreset::ReadTrackAttributesXml (int track, const juce::XmlElement& element)
{
    if (! IsTrack (track) || ! element.hasTagName (trackTableElement))
        return false;
    // Filled on the side and moved in at the end, so a refused element leaves the track untouched.
    // An accepted one replaces the whole table; one without entries empties it.
    AttributeTable table;
    for (auto* entry : element.getChildWithTagNameIterator (entryElement))
        table.emplace (entry->getStringAttribute (keyAttribute), entry->getStringAttribute (valueAttribute));
    tracks[(size_t) track] = std::move (table);
    return true;
}

void VXDPreset::RemoveTrackAttribute (int track, const juce::String& key, const juce::String& value, bool notify)
{
    if (! IsTrack (track))
        return;
    auto& table = tracks[(size_t) track];
    // An empty `value` means the whole key with all its entries. Otherwise one matching entry goes
    // and other values of the key stay; without a match the preset is not marked modified.
    if (value.isEmpty())
        table.erase (key);
    else
    {
        auto [first, last] = table.equal_range (key);
        auto it = std::find_if (first, last, [&] (const auto& entry) { return entry.second == value; });
        if (it == last)
            return;
        table.erase (it);
        notify = true; // as for the project's own table: a value removed is always told
    }
    SetModified (true);
    if (notify && owner != nullptr)
        owner->OnPresetModified (this);
}

void VXDPreset::GetTrackValues (int track, const juce::String& key, juce::StringArray& values) const
{
    if (! IsTrack (track))
        return;
    auto [first, last] = tracks[(size_t) track].equal_range (key);
    for (auto it = first; it != last; ++it)
        values.add (it->second);
}

const NorvellPreset::AttributeTable& VXDPreset::GetTrackAttributes (int track) const
{
    return IsTrack (track) ? tracks[(size_t) track] : emptyTable;
}

//==============================================================================
void VXDPreset::WriteXml (juce::String& out) const
{
    NorvellPreset::WriteXml (out);
    for (int t = 0; t < trackCount; ++t)
        WriteAttributeElement (out, TrackElementName (t), tracks[(size_t) t], true, owner);
}

void VXDPreset::ReadTrackTable (const juce::XmlElement& root, int track, AttributeTable& table)
{
    // Adds to `table` without clearing it, so callers empty it first. Several elements of the same
    // name all feed one table, which is how a key can come back with more than one value.
    const juce::String element = TrackElementName (track);
    for (auto* child : root.getChildIterator())
        if (child->getTagName() == element)
            for (int i = 0; i < child->getNumAttributes(); ++i)
                table.emplace (child->getAttributeName (i), child->getAttributeValue (i));
}

void VXDPreset::ReadXml (const juce::XmlElement& root)
{
    // The base reads first, because the version tested in the loop belongs to the header being
    // read.
    NorvellPreset::ReadXml (root);
    // Under a foreign root element the track tables keep their contents, as the clearing only
    // starts below.
    if (! root.getTagName().equalsIgnoreCase (GetType()))
        return;
    for (int t = 0; t < trackCount; ++t)
    {
        auto& table = tracks[(size_t) t];
        table.clear();
        ReadTrackTable (root, t, table);
        if (GetVersion() > lastNumberedDrumVersion)
            continue;
        // Old headers number the drum category; it is stored by its name now.
        // Numbers whose name reads back as another number (the second Perc and
        // Fx, the first Synth) stay numbers, so every track keeps its kind.
        for (auto [first, last] = table.equal_range (drumKey); first != last; ++first)
        {
            const juce::String& number = first->second;
            // Only one or two digits count as an old number. "123", "-1" or a name already stored
            // as text passes through unchanged.
            if (number.isEmpty() || number.length() > 2 || ! number.containsOnly ("0123456789"))
                continue;
            // The name replaces the number only if it leads back to the same kind. A "0" fails the
            // test for kind 1 and up and stays a number.
            const int kind = number.getIntValue();
            const juce::String name = VXDPresetAttributes::GetDrumTypeName (kind);
            if (kind >= 1 && name.isNotEmpty() && VXDPresetAttributes::DrumIndexFromName (name) == kind)
                first->second = name;
        }
    }
}

//==============================================================================
bool VXDPreset::Save (NorvellPresetChunkInterface* chunk, bool notify)
{
    if (GetLibraryRoot() != juce::File())
    {
        // The place follows the current name and bank, so a renamed project is saved under its new
        // folder. The comparison with GetFile lets an ordinary save through, where the place
        // exists because it is this project's own file. Without a library root the file stays as
        // set.
        const juce::File place = ProjectFile (GetLibraryRoot(), IsUser() ? userValue : factoryValue, GetName());
        // Another project's file is never written over: the project then stays where it is.
        if (place == GetFile() || ! place.exists())
            SetFile (place);
    }
    return NorvellPreset::Save (chunk, notify);
}

std::shared_ptr<NorvellPreset> VXDPreset::MakeUserCopy (const juce::File& destinationFolder, const juce::String& newName) const
{
    auto copy = std::make_shared<VXDPreset> (*this);
    copy->Rename (newName.isNotEmpty() ? newName : GetName());
    // The suffix goes to the folder only: with "Song" taken, the copy lies in "Song_2" but its
    // file and its name stay "Song".
    const juce::File folder = FreeFolder (destinationFolder, PresetFileName::Plain (copy->GetName()));
    if (folder == juce::File())
        return nullptr;
    copy->SetFile (folder.getChildFile (copy->GetFileName()));
    // The whole file is copied byte for byte, data part included, so no chunk interface is needed.
    // Until RewriteHeader runs at the end, the new file still carries the source's header.
    if (! CopyFileBytes (GetFile(), copy->GetFile()))
        return nullptr;

    // The id, the bank and the image name set from here on are changes in memory; the header
    // rewrite puts them into the copied file.
    copy->SetId (NewUserId());
    copy->SetModified (true);
    copy->NorvellPreset::SetAttribute (factoryUserKey, userValue, false);

    // A copy that cannot be made whole leaves nothing: a copy still under the
    // source's header would be a second project of the source's id.
    const auto abandon = [&copy, &folder] (const juce::File& image) {
        copy->GetFile().deleteFile();
        if (image != juce::File())
            image.deleteFile();
        // The folder goes only when nothing is left in it, so files this copy did not make are
        // kept.
        if (folder.isDirectory() && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
            folder.deleteFile();
        return nullptr;
    };

    // The author image goes along; a stored name that is no plain file name is not followed.
    juce::String imageName = GetAttribute (VXDPresetAttributes::authorImageKey);
    // Without a stored name the image is looked for under the source's name, not the copy's.
    if (imageName.isEmpty())
        imageName = PresetFileName::Plain (GetName()) + ".png";
    if (PresetFileName::IsPlain (imageName))
    {
        const juce::File image = GetFolder().getChildFile (imageName);
        if (image.existsAsFile() && image.getSize() > 0)
        {
            if (! CopyFileBytes (image, folder.getChildFile (imageName)))
                return abandon (juce::File());
            // Stored explicitly because the default follows the preset's name: a copy of "A"
            // called "B" would look for "B.png", while the copied file is "A.png".
            copy->NorvellPreset::SetAttribute (VXDPresetAttributes::authorImageKey, imageName, true);
        }
    }
    if (! copy->RewriteHeader())
        return abandon (folder.getChildFile (imageName));
    return copy;
}

void VXDPreset::UpdateFrom (NorvellPreset& other)
{
    // Track tables and author image come over only from another project preset. The header written
    // afterwards is that of `other`, whatever its class; this preset's own file is not written
    // here.
    if (auto* project = dynamic_cast<VXDPreset*> (&other))
    {
        tracks = project->tracks;
        authorImage = project->authorImage;
    }
    other.RewriteHeader();
}

void VXDPreset::Upgrade()
{
    // The old key is removed below, so a second call stops here and the header is rewritten once
    // per preset.
    if (GetAttribute (VXDPresetAttributes::oldExpansionKey) != VXDPresetAttributes::trueText)
        return;
    NorvellPreset::SetAttribute (VXDPresetAttributes::libraryTagKey, VXDPresetAttributes::vintageTag, false);
    RemoveAttribute (VXDPresetAttributes::oldExpansionKey, {}, false);
    RewriteHeader();
}

void VXDPreset::SetByGenreVersion (const juce::String& tag, bool on)
{
    // The key is treated as holding a single tag. Switching a tag on replaces a different one, and
    // switching it off removes it only if it is the current one, so turning off "X" leaves a
    // stored "Y" alone. The header is rewritten only after a change.
    const juce::String current = GetAttribute (VXDPresetAttributes::libraryTagKey);
    if (on && current != tag)
        NorvellPreset::SetAttribute (VXDPresetAttributes::libraryTagKey, tag, true);
    else if (! on && current == tag && current.isNotEmpty())
        RemoveAttribute (VXDPresetAttributes::libraryTagKey, {}, true);
    else
        return;
    RewriteHeader();
}

//==============================================================================
bool VXDPreset::MoveFolderBetweenBanks (const juce::String& from, const juce::String& to)
{
    const juce::File root = GetLibraryRoot();
    const juce::File fromBank = root.getChildFile (from);
    // The attribute and the file's real location must both say `from`; a preset whose record and
    // place disagree is not moved.
    if (root == juce::File() || GetAttribute (factoryUserKey) != from || ! PresetFileName::IsInside (GetFile(), fromBank)
        || ! GetFile().existsAsFile())
        return false;

    // A project lying in the bank folder itself has no folder of its own to move.
    const juce::File folder = GetFolder();
    if (folder == fromBank)
        return MoveFileBetweenBanks (from, to);

    // The path below the bank is kept, so <from>/Sets/Song becomes <to>/Sets/Song.
    const juce::File target = root.getChildFile (to).getChildFile (folder.getRelativePathFrom (fromBank));
    // An existing target is refused, never merged into. That also makes the recursive deletes of
    // `target` below harmless to other projects: whatever lies there was put there by this call.
    if (target.exists() || ! target.getParentDirectory().createDirectory())
        return false;
    // Copied first and the old folder deleted last, so a failure loses nothing.
    if (! folder.copyDirectoryTo (target))
    {
        target.deleteRecursively();
        return false;
    }
    // Kept for the way back: file and bank attribute switch before RewriteHeader, so that the new
    // file gets the new bank, and both return to the old values if that fails.
    const juce::File oldFile = GetFile();
    SetFile (target.getChildFile (oldFile.getRelativePathFrom (folder)));
    NorvellPreset::SetAttribute (factoryUserKey, to, false);
    if (! RewriteHeader())
    {
        SetFile (oldFile);
        NorvellPreset::SetAttribute (factoryUserKey, from, false);
        target.deleteRecursively();
        return false;
    }
    // The copy has its final header by now, so the old folder is no longer needed for going back.
    folder.deleteRecursively();
    SetModified (true);
    return true;
}

bool VXDPreset::MoveFolderToFactory()
{
    return MoveFolderBetweenBanks (userValue, factoryValue);
}

bool VXDPreset::MoveFolderToUser()
{
    return MoveFolderBetweenBanks (factoryValue, userValue);
}

//==============================================================================
bool VXDPreset::ReadSource (const NorvellPreset& source, FileImage& image)
{
    // Reads the source's file, not its object in memory, so changes not yet saved there are not
    // seen. A file that does not open, does not parse or has no data part gives false, and the
    // error text is dropped.
    platform::RegularFileInputStream in (source.GetFile());
    juce::String error;
    return in.openedOk() && ReadFileImage (in, image, error) && image.hasDataPart;
}

bool VXDPreset::LoadProjectFrom (VXDPresetChunkInterface* chunk, const NorvellPreset& source)
{
    // Marked modified before anything is checked, so the flag is set even when the load returns
    // false; the other loads and ResetTrack do the same.
    SetModified (true);
    FileImage image;
    if (chunk == nullptr || ! ReadSource (source, image))
        return false;
    // The stream does not copy the block (false), so `image` has to outlive it, and the chunk
    // interface must be done with the stream when the call returns.
    juce::MemoryInputStream data (image.dataPart, false);
    return chunk->ReadPatterns (data);
}

bool VXDPreset::LoadBankFrom (VXDPresetChunkInterface* chunk, const NorvellPreset& source, int sourceBank, int targetBank)
{
    SetModified (true);
    FileImage image;
    if (chunk == nullptr || ! ReadSource (source, image))
        return false;
    juce::MemoryInputStream data (image.dataPart, false);
    // The bank numbers are passed on unchecked, and the track tables stay as they are, since only
    // pattern data is taken.
    return chunk->ReadBank (data, sourceBank, targetBank);
}

bool VXDPreset::LoadPatternFrom (VXDPresetChunkInterface* chunk, const NorvellPreset& source, int sourceBank, int targetBank,
                                 int sourcePattern, int targetPattern)
{
    SetModified (true);
    FileImage image;
    if (chunk == nullptr || ! ReadSource (source, image))
        return false;
    juce::MemoryInputStream data (image.dataPart, false);
    return chunk->ReadPattern (data, sourceBank, targetBank, sourcePattern, targetPattern);
}

bool VXDPreset::LoadKitFrom (VXDPresetChunkInterface* chunk, const NorvellPreset& source)
{
    SetModified (true);
    FileImage image;
    if (chunk == nullptr || ! ReadSource (source, image))
        return false;
    // Tables are replaced before ReadKit gets this preset, so it finds the new attributes in it.
    // They come from the source's header; without one the tracks end up empty. A ReadKit that
    // fails does not bring the old tables back.
    for (int t = 0; t < trackCount; ++t)
    {
        tracks[(size_t) t].clear();
        if (image.header != nullptr)
            ReadTrackTable (*image.header, t, tracks[(size_t) t]);
    }
    juce::MemoryInputStream data (image.dataPart, false);
    return chunk->ReadKit (data, const_cast<NorvellPreset*> (&source), this);
}

bool VXDPreset::LoadTrackFrom (VXDPresetChunkInterface* chunk, const NorvellPreset& source, int sourceTrack, int targetTrack)
{
    SetModified (true);
    FileImage image;
    // The track checks come before ReadSource, so a bad index costs no file access and leaves the
    // tables alone.
    if (chunk == nullptr || ! IsTrack (sourceTrack) || ! IsTrack (targetTrack) || ! ReadSource (source, image))
        return false;
    auto& table = tracks[(size_t) targetTrack];
    table.clear();
    if (image.header != nullptr)
        ReadTrackTable (*image.header, sourceTrack, table);
    juce::MemoryInputStream data (image.dataPart, false);
    return chunk->ReadTrack (data, sourceTrack, targetTrack, const_cast<NorvellPreset*> (&source), this);
}

bool VXDPreset::ResetTrack (VXDPresetChunkInterface* chunk, int track, int generatorKind)
{
    SetModified (true);
    if (chunk == nullptr || ! IsTrack (track))
        return false;
    tracks[(size_t) track].clear();
    // The interface takes the generator kind first and the track second, the reverse of this
    // method. Both are ints, so swapping them would still compile.
    return chunk->ResetTrack (generatorKind, track);
}

} // namespace NORVELL_VEXEL
