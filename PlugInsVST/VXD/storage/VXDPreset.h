#pragma once

#include "VXD/parameters/ParameterId.h"
#include "NorvellPreset.h"
#include "VXDProjectAttributes.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace NORVELL_VEXEL
{
class VXDPresetChunkInterface;

/** A project preset: the preset record plus one attribute table per track
    (0 to 15) and the cached author image. Its header stores the sixteen
    track tables as the elements Instrument0Attributes to
    Instrument15Attributes. A project lives in its own folder,
    <library root>/<bank>/<name>/<name>.dat, which also holds its author
    image and its copied samples; the name enters the path only as one plain
    file name. */
class VXDPreset : public NorvellPreset, public VXDProjectAttributes
{
public:
    static constexpr int trackCount = ParameterIds::trackCount;
    static constexpr const char* projectType = "VXDProject";
    static constexpr const char* presetExtension = ".dat";
    static constexpr int64_t projectSizeHint = 39956636;

    /** A new user project, in <library root>/User/Untitled. */
    VXDPreset (NorvellPresetManagerInterface* owner, const juce::File& libraryRoot);
    VXDPreset (NorvellPresetManagerInterface* owner, const juce::File& file, bool fromFile);
    VXDPreset (const VXDPreset& other);
    ~VXDPreset() override;

    /** <library root>/<bank>/<name>/<name>.dat with the name made plain. */
    static juce::File ProjectFile (const juce::File& libraryRoot, const juce::String& bank, const juce::String& name);

    /** A user copy in its own folder <destination>/<new name> (the first
        free one: "_2", "_3" and so on are added to a folder name already
        taken), with the author image copied along. Null when the copy's
        file could not be written. */
    std::shared_ptr<NorvellPreset> MakeUserCopy (const juce::File& destinationFolder, const juce::String& newName) const override;
    /** Saves to the project's place for its bank and name; when another
        file already lies there the project is saved where it is. */
    bool Save (NorvellPresetChunkInterface* chunk, bool notify) override;
    std::unique_ptr<NorvellPreset> Clone() const override;
    juce::String GetFileName() const override;
    /** Takes the track tables and the author image of a saved copy, then
        brings the copy's file header up to date. */
    void UpdateFrom (NorvellPreset& other) override;
    int64_t GetSizeHint() const override { return projectSizeHint; }
    /** Old expansion projects ("KtlPreset" = "True") get the library tag "KTL". */
    void Upgrade() override;

    juce::String GetTrackAttribute (int track, const juce::String& key) const override;
    void SetTrackAttribute (int track, const juce::String& key, const juce::String& value, bool notify);
    void RemoveTrackAttribute (int track, const juce::String& key, const juce::String& value, bool notify);
    void GetTrackValues (int track, const juce::String& key, juce::StringArray& values) const;
    const AttributeTable& GetTrackAttributes (int track) const;
    /** Adds one child element holding the track's table, entry by entry in
        table order, to `parent` (undo snapshots keep it). */
    void WriteTrackAttributesXml (int track, juce::XmlElement& parent) const;
    /** The track's table becomes the one a child written above holds; false,
        changing nothing, for another element or track. */
    bool ReadTrackAttributesXml (int track, const juce::XmlElement& element);

    const juce::Image& GetAuthorImage() const noexcept { return authorImage; }
    void SetAuthorImage (const juce::Image& image) { authorImage = image; }

    /** Sets or clears the library tag; the header is rewritten after a change. */
    void SetByGenreVersion (const juce::String& tag, bool on);

    /** Moves the project's whole folder between the bank folders (a project
        lying directly in a bank folder moves alone). A folder already taken
        on the other side, or a project outside the bank folders, leaves
        everything as it was (false). */
    bool MoveFolderToFactory();
    bool MoveFolderToUser();

    // Pieces of another project's data part into the instance. Each marks
    // this record modified, also when the source file is missing; false when
    // the source's data part cannot be read or the chunk interface refuses it.
    bool LoadProjectFrom (VXDPresetChunkInterface* chunk, const NorvellPreset& source);
    bool LoadBankFrom (VXDPresetChunkInterface* chunk, const NorvellPreset& source, int sourceBank, int targetBank);
    bool LoadPatternFrom (VXDPresetChunkInterface* chunk, const NorvellPreset& source, int sourceBank, int targetBank,
                          int sourcePattern, int targetPattern);
    /** Also takes the source's sixteen track tables from its header. */
    bool LoadKitFrom (VXDPresetChunkInterface* chunk, const NorvellPreset& source);
    /** Also takes the source track's table from its header into the target track. */
    bool LoadTrackFrom (VXDPresetChunkInterface* chunk, const NorvellPreset& source, int sourceTrack, int targetTrack);
    /** Clears the track's table and rebuilds its program from a generator template. */
    bool ResetTrack (VXDPresetChunkInterface* chunk, int track, int generatorKind);

    // VXDProjectAttributes.
    juce::String GetAttribute (const juce::String& key) const override { return NorvellPreset::GetAttribute (key); }
    void SetAttribute (const juce::String& key, const juce::String& value) override { NorvellPreset::SetAttribute (key, value, false); }
    void SetTrackAttribute (int track, const juce::String& key, const juce::String& value) override
    {
        SetTrackAttribute (track, key, value, false);
    }
    using NorvellPreset::SetAttribute;

protected:
    void CopyRecordFrom (const NorvellPreset& other) override;
    void WriteXml (juce::String& out) const override;
    void ReadXml (const juce::XmlElement& root) override;

private:
    static bool IsTrack (int track) noexcept { return track >= 0 && track < trackCount; }
    bool MoveFolderBetweenBanks (const juce::String& from, const juce::String& to);
    /** The source's file read into memory; its data part in `data`. */
    static bool ReadSource (const NorvellPreset& source, FileImage& image);
    static void ReadTrackTable (const juce::XmlElement& root, int track, AttributeTable& table);

    std::array<AttributeTable, trackCount> tracks;
    juce::Image authorImage;
};

} // namespace NORVELL_VEXEL
