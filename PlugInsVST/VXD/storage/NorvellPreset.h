#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>

namespace NORVELL_VEXEL
{
class NorvellPresetChunkInterface;
class NorvellPresetManagerInterface;

/** One item of the library: its identity, its file and a table of text
    attributes, in memory and as a preset file (an XML header, then "DATA",
    flags and the zlib-compressed data part that the chunk interface writes).

    Not here yet: user copies, moves between the bank folders, header
    rewrites, and the data loaders that take pieces of other projects. */
class NorvellPreset
{
public:
    static constexpr int defaultVersion = 2;
    static constexpr const char* factoryUserKey = "Fact_User";
    static constexpr const char* userValue = "User";
    static constexpr const char* factoryValue = "Factory";
    static constexpr uint32_t compressedFlag = 1;
    /** Headers and data parts larger than these are refused when read (a
        compressed data part as soon as it inflates past its limit). A header
        holds the project's attributes, a few KB; a data part at most the
        project blob with its 38.5 MB pattern store, the sample paths, the
        sixteen programs and the parameter list. */
    static constexpr int64_t maxHeaderBytes = 1 << 20;
    static constexpr size_t maxDataPartBytes = (size_t) 64 << 20;

    using AttributeTable = std::multimap<juce::String, juce::String>;

    /** A preset file read into memory, nothing applied yet. */
    struct FileImage
    {
        std::unique_ptr<juce::XmlElement> header;
        bool hasDataPart = false;
        juce::MemoryBlock dataPart; // inflated
    };

    /** A new user preset: id "U_" + milliseconds, "Fact_User" = "User", in
        <library root>/User. */
    NorvellPreset (NorvellPresetManagerInterface* owner, const juce::String& type, const juce::String& extension,
                   const juce::File& libraryRoot);
    /** A record of an existing file; its header is read by ReadHeader. */
    NorvellPreset (NorvellPresetManagerInterface* owner, const juce::String& type, const juce::File& file);
    NorvellPreset (const NorvellPreset& other);
    virtual ~NorvellPreset();

    NorvellPreset& operator= (const NorvellPreset&) = delete;

    virtual std::unique_ptr<NorvellPreset> Clone() const;

    const juce::String& GetType() const noexcept { return type; }
    const juce::String& GetId() const noexcept { return id; }
    void SetId (const juce::String& newId) { id = newId; }
    const juce::String& GetName() const noexcept { return name; }
    void Rename (const juce::String& newName);
    juce::String GetDisplayName() const { return modified ? name + "*" : name; }
    const juce::String& GetExtension() const noexcept { return extension; }
    const juce::File& GetFile() const noexcept { return file; }
    void SetFile (const juce::File& newFile) { file = newFile; }
    const juce::File& GetLibraryRoot() const noexcept { return libraryRoot; }
    bool IsModified() const noexcept { return modified; }
    void SetModified (bool flag) noexcept { modified = flag; }
    int GetVersion() const noexcept { return version; }
    virtual bool IsUser() const { return GetAttribute (factoryUserKey) == userValue; }
    virtual juce::String GetFileName() const { return id + extension; }

    // Attributes (keys compared case-sensitively).
    juce::String GetAttribute (const juce::String& key) const;
    void SetAttribute (const juce::String& key, const juce::String& value, bool notify);
    void RemoveAttribute (const juce::String& key, const juce::String& value, bool notify);
    void GetValues (const juce::String& key, juce::StringArray& values) const;
    const AttributeTable& GetAttributes() const noexcept { return attributes; }

    // The preset file.
    /** Writes the whole preset file to the stream (with the chunk interface's data part). */
    bool WriteToStream (NorvellPresetChunkInterface* chunk, juce::OutputStream& stream);
    /** Reads a preset file from the stream: the header updates the record and
        the data part goes into the instance. False, with record and instance
        unchanged, when the file cannot be read. */
    bool ReadFromStream (NorvellPresetChunkInterface* chunk, juce::InputStream& stream, juce::String* error = nullptr);
    /** Points the record at `target` and writes the file there (replacing any
        old file whole). False when it could not be written. */
    bool SaveAs (NorvellPresetChunkInterface* chunk, const juce::File& target);
    /** Re-reads the header from the record's file; the data part is not read. */
    bool ReadHeader();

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

protected:
    /** Takes the identity and attribute tables of a record of the same kind. */
    virtual void CopyRecordFrom (const NorvellPreset& other);
    virtual void WriteXml (juce::String& out) const;
    virtual void ReadXml (const juce::XmlElement& root);
    static void WriteAttributeElement (juce::String& out, const juce::String& element, const AttributeTable& table,
                                       bool lastValueOnly, NorvellPresetManagerInterface* owner);

    NorvellPresetManagerInterface* owner;

private:
    bool ReadHeaderFromFile();

    juce::String type;
    juce::String id;
    juce::String name { "Untitled" };
    juce::String extension;
    juce::File file;
    juce::File libraryRoot;
    bool modified = false;
    AttributeTable attributes;
    int version = defaultVersion;
};

} // namespace NORVELL_VEXEL
