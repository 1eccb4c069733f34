#pragma once

#include "ZlibBlock.h"

#include <juce_core/juce_core.h>

#include <map>
#include <vector>
#include <memory>

namespace NORVELL_VEXEL
{
class ZlibPieceCache;
class NorvellPresetChunkInterface;
class NorvellPresetManagerInterface;

/** One item of the library: its identity, its file and a table of text
    attributes, in memory and as a preset file (an XML header, then "DATA",
    flags and the zlib-compressed data part that the chunk interface writes).

    Records of the library are shared: the preset manager holds them, and
    whoever keeps one across a rescan or a delete holds it too (Share()); a
    record goes when its last holder lets go. Copies made for an editing
    context belong to their creator.

    Every write of a preset file writes a new file and renames it over the
    old one, so a failed write leaves the old file whole and reports false. */
class NorvellPreset : public std::enable_shared_from_this<NorvellPreset>
{
public:
    static constexpr int defaultVersion = 2;
    /** Headers of this version carry no bank: the folders tell it. */
    static constexpr int unclassifiedVersion = 0;
    /** Headers of this version are upgraded when read. */
    static constexpr int upgradeVersion = 5;
    static constexpr const char* factoryUserKey = "Fact_User";
    static constexpr const char* userValue = "User";
    static constexpr const char* factoryValue = "Factory";
    static constexpr const char* untitledName = "Untitled";
    static constexpr uint32_t compressedFlag = 1;
    static constexpr int64_t sizeHint = 10000;
    /** Headers and data parts larger than these are refused when read (a
        compressed data part as soon as it inflates past its limit). A header
        holds the project's attributes, a few KB; a data part at most the
        project blob with its 38.5 MB pattern store, the sample paths, the
        sixteen programs and the parameter list. */
    static constexpr int64_t maxHeaderBytes = 1 << 20;
    static constexpr size_t maxDataPartBytes = (size_t) 64 << 20;
    /** A whole preset file is read into memory only up to this size. */
    static constexpr int64_t maxFileBytes = maxHeaderBytes + (int64_t) maxDataPartBytes;

    using AttributeTable = std::multimap<juce::String, juce::String>;

    /** A preset file read into memory, nothing applied yet. */
    struct FileImage
    {
        std::unique_ptr<juce::XmlElement> header;
        bool hasDataPart = false;
        InflatedBytes dataPart;
        /** The data part as the file stored it, when it was compressed: the
            next write of the same data uses its pieces again. */
        std::vector<uint8_t> compressedDataPart;
    };

    /** A new user preset: id "U_" + milliseconds, "Fact_User" = "User", in
        <library root>/User. */
    NorvellPreset (NorvellPresetManagerInterface* owner, const juce::String& type, const juce::String& extension,
                   const juce::File& libraryRoot);
    /** A record of an existing file; its header is read by ReadHeader. */
    NorvellPreset (NorvellPresetManagerInterface* owner, const juce::String& type, const juce::File& file);
    NorvellPreset (const NorvellPreset& other);
    NorvellPreset& operator= (const NorvellPreset&) = delete;

    /** A user copy in `destinationFolder` under a new id (and `newName`
        when not empty), its file copied from this one's with the header
        rewritten. The copy is shared from the start, so the notices it gives
        while it is made keep it alive until they are delivered. Null when
        the copy's file could not be written. */
    virtual std::shared_ptr<NorvellPreset> MakeUserCopy (const juce::File& destinationFolder, const juce::String& newName) const;
    virtual ~NorvellPreset();
    virtual bool IsUser() const { return GetAttribute (factoryUserKey) == userValue; }
    /** Writes the file; with notify the owner hears of it. The modified flag
        is cleared; false, with file and flag as they were, when it failed. */
    virtual bool Save (NorvellPresetChunkInterface* chunk, bool notify);
    virtual bool DeleteFile();
    /** Reads a preset file from the stream: the header updates the record and
        the data part goes into the instance. False, with record and instance
        unchanged, when the file cannot be read. */
    virtual bool ReadFromStream (NorvellPresetChunkInterface* chunk, juce::InputStream& stream, juce::String* error = nullptr);
    /** Writes the whole preset file to the stream (with the chunk interface's
        data part; without one the data part is empty). */
    virtual bool WriteToStream (NorvellPresetChunkInterface* chunk, juce::OutputStream& stream);
    virtual std::unique_ptr<NorvellPreset> Clone() const;
    /** The file name in its folder: the id as a plain file name, with the extension. */
    virtual juce::String GetFileName() const;
    /** Takes what a saved copy of this record changed; nothing here. */
    virtual void UpdateFrom (NorvellPreset& other);
    virtual bool IsValid() const { return true; }
    virtual int64_t GetSizeHint() const { return sizeHint; }
    /** Brings an old header up to date; nothing here. */
    virtual void Upgrade() {}

    /** This record as a shared holder keeps it; empty for a record that is
        not shared (a copy its creator owns). */
    std::shared_ptr<NorvellPreset> Share() { return weak_from_this().lock(); }

    const juce::String& GetType() const noexcept { return type; }
    const juce::String& GetId() const noexcept { return id; }
    void SetId (const juce::String& newId) { id = newId; }
    const juce::String& GetName() const noexcept { return name; }
    void Rename (const juce::String& newName);
    juce::String GetDisplayName() const { return modified ? name + "*" : name; }
    const juce::String& GetExtension() const noexcept { return extension; }
    const juce::File& GetFile() const noexcept { return file; }
    void SetFile (const juce::File& newFile) { file = newFile; }
    juce::File GetFolder() const { return file.getParentDirectory(); }
    const juce::File& GetLibraryRoot() const noexcept { return libraryRoot; }
    bool IsModified() const noexcept { return modified; }
    void SetModified (bool flag) noexcept { modified = flag; }
    int GetVersion() const noexcept { return version; }
    NorvellPresetManagerInterface* GetOwner() const noexcept { return owner; }
    /** The owner is going: the record no longer tells it anything. */
    void ForgetOwner() noexcept { owner = nullptr; }

    // Attributes (keys compared case-sensitively).
    /** The first value of the key, or an empty text. */
    juce::String GetAttribute (const juce::String& key) const;
    /** A multi-valued key gains a pair; another key's value is replaced (an
        identical value changes nothing). With notify the record is marked
        modified and the owner told. */
    void SetAttribute (const juce::String& key, const juce::String& value, bool notify);
    /** An empty value removes every pair of the key (marked modified, the
        owner told only with notify); a value removes its first pair (marked
        modified and the owner told; nothing when there is none). */
    void RemoveAttribute (const juce::String& key, const juce::String& value, bool notify);
    void GetValues (const juce::String& key, juce::StringArray& values) const;
    const AttributeTable& GetAttributes() const noexcept { return attributes; }

    // The preset file.
    /** Points the record at `target` and writes the file there without
        notice. False, with the record's file unchanged, when it could not be
        written (GetLastWriteError says why). The data part's compressed
        pieces come from `cache` where it has them, else from the chunk
        interface's own. */
    bool SaveAs (NorvellPresetChunkInterface* chunk, const juce::File& target, ZlibPieceCache* cache = nullptr);
    /** The full read of the record's own file. False, with record and
        instance unchanged, for a missing or damaged file. */
    bool ReadFile (NorvellPresetChunkInterface* chunk, juce::String* error = nullptr);
    /** Re-reads the header from the record's file (the data part is not
        read), then takes the bank from the folders. False when the file has
        no readable header (the attributes are then empty). */
    bool ReadHeader();
    /** Writes the record's header into its existing file and keeps the data
        part's bytes. False, with the file untouched, when the file is missing
        or not a preset file. */
    bool RewriteHeader();
    /** Why the last save or header rewrite of this record failed; empty after one that worked. */
    const juce::String& GetLastWriteError() const noexcept { return lastWriteError; }
    /** The id as text, the file's size as int32 and the file's bytes, as the
        host chunk and the exported project embed preset files. False (with a
        size of 0 and no bytes) when the file cannot be read. */
    bool WriteFileBlob (juce::OutputStream& stream) const;
    /** A preset file's bytes framed as WriteFileBlob frames them: the id, the size, the bytes. */
    static bool WriteBlob (juce::OutputStream& stream, const juce::String& presetId, const juce::MemoryBlock& fileBytes);
    /** Moves the file from the User bank folder to the same place under the
        Factory one. A factory preset, a preset outside the bank folders or a
        place already taken leaves everything as it was (false). */
    bool MoveToFactory();
    bool MoveToUser();

    /** Reads a preset file into memory. False with `error` set for a damaged
        file; a file without "XML" simply has no header. */
    static bool ReadFileImage (juce::InputStream& stream, FileImage& image, juce::String& error);
    /** The header element as the file stores it (one line, plain ASCII). */
    juce::String CreateHeaderText() const;

    /** Attribute-value escaping of the header block. */
    static juce::String EscapeValue (const juce::String& value);

    /** Replaces the attribute tables (and the identity) with those of a header element. */
    void ApplyHeader (const juce::XmlElement& root);

    /** The first "Factory" or "User" folder at most 10 levels above the file
        gives "Fact_User" and the library root. */
    void ClassifyByFolder();

    /** A new user id: "U_" and the time in milliseconds, never the same twice in a process. */
    static juce::String NewUserId();

protected:
    /** Takes the identity and attribute tables of a record of the same kind. */
    virtual void CopyRecordFrom (const NorvellPreset& other);
    virtual void WriteXml (juce::String& out) const;
    virtual void ReadXml (const juce::XmlElement& root);
    static void WriteAttributeElement (juce::String& out, const juce::String& element, const AttributeTable& table,
                                       bool lastValueOnly, NorvellPresetManagerInterface* owner);
    /** Writes "XML", the header's length and the header block. */
    void WriteHeaderBlock (juce::OutputStream& out) const;
    /** Moves the file between the bank folders: from <root>/from/<path> to <root>/to/<path>. */
    bool MoveFileBetweenBanks (const juce::String& from, const juce::String& to);
    void SetLibraryRoot (const juce::File& root) { libraryRoot = root; }
    /** Copies `source`'s bytes to `target` (which must not exist yet). */
    static bool CopyFileBytes (const juce::File& source, const juce::File& target);

    NorvellPresetManagerInterface* owner;

private:
    /** The whole preset file to the stream, its data part's pieces through
        `cache`, or the chunk interface's when it is null. */
    bool WriteFileTo (NorvellPresetChunkInterface* chunk, juce::OutputStream& stream, ZlibPieceCache* cache);
    bool ReadHeaderFromFile();
    /** The bytes of the stream from `start` to `end` (where it is left). */
    static std::vector<uint8_t> CompressedBytes (juce::InputStream& stream, juce::int64 start, juce::int64 end);
    /** What a full read does after the data part: bank from the folders for
        unclassified headers, upgrades, and the modified flag cleared. */
    void FinishRead();

    juce::String type;
    juce::String id;
    juce::String name { untitledName };
    juce::String extension;
    juce::File file;
    juce::File libraryRoot;
    bool modified = false;
    AttributeTable attributes;
    int version = defaultVersion;
    juce::String lastWriteError;
};

} // namespace NORVELL_VEXEL
