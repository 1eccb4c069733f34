/*
 * Holds one preset's id, name, version and attributes and carries them to and from a file: a
 * zero-terminated "XML" tag, a length and an XML header, then a "DATA" tag, a flag word and the
 * data part. Reading goes through ReadFileImage, which splits the stream without touching the
 * record, then ReadXml, the chunk's ReadDataPart and FinishRead. Saving builds the whole file in
 * memory and then has AtomicFileWriter replace the target. An owner, where there is one, decides
 * which keys have several values or are saved, and is told of changes.
 */
#include "NorvellPreset.h"

#include "NorvellPresetChunkInterface.h"
#include "NorvellPresetManagerInterface.h"
#include "PresetFileName.h"
#include "ZlibBlock.h"

#include "platform/folders/AtomicFileWriter.h"
#include "platform/folders/RegularFileInputStream.h"
#include "platform/folders/StrictUtf8.h"
#include "platform/folders/StrictXmlReader.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace NORVELL_VEXEL
{
namespace
{
constexpr const char* xmlTag = "XML";
constexpr const char* dataTag = "DATA";
constexpr int maxTagBytes = 64;

/** A zero-terminated text of at most `limit` bytes; false when the stream
    ends first or the text is longer. */
bool ReadTag (juce::InputStream& stream, juce::String& text, int limit)
{
    juce::MemoryOutputStream bytes;
    // One pass more than the limit leaves room for the zero byte: with a limit of 64, a text of 64
    // bytes is read and one of 65 fails.
    for (int i = 0; i <= limit; ++i)
    {
        char c = 0;
        if (stream.read (&c, 1) != 1)
            return false;
        if (c == 0)
        {
            // A tag that is not UTF-8 is no tag we know.
            const bool utf8 = platform::StrictUtf8::IsValid (bytes.getData(), bytes.getDataSize());
            text = utf8 ? juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getDataSize()) : juce::String();
            return true;
        }
        bytes.writeByte (c);
    }
    return false;
}

void WriteTag (juce::OutputStream& out, const char* text)
{
    // The added 1 writes the zero byte that ReadTag stops at.
    out.write (text, strlen (text) + 1);
}

bool IsPlainSign (juce::juce_wchar c) noexcept
{
    static constexpr const char* signs = "!#%'()*+,-./:;=?[\\]_{}~@";
    for (const char* s = signs; *s != 0; ++s)
        if (c == (juce::juce_wchar) *s)
            return true;
    return false;
}

/** Reads "XML"'s header block: its length, bounded by the limit and by what
    is left of the stream, then the block. False with `error` set when the
    length or the block is damaged. */
bool ReadHeaderBlock (juce::InputStream& stream, juce::MemoryBlock& block, juce::String& error)
{
    char lengthBytes[4];
    if (stream.read (lengthBytes, 4) != 4)
    {
        error = "the preset header has no length";
        return false;
    }
    const auto length = (int32_t) juce::ByteOrder::littleEndianInt (lengthBytes);
    const juce::int64 total = stream.getTotalLength();
    // A stream that does not know its length reports a negative total; the header limit then
    // stands in for what is left.
    const juce::int64 remaining = total >= 0 ? total - stream.getPosition() : NorvellPreset::maxHeaderBytes;
    if (length <= 0 || length > NorvellPreset::maxHeaderBytes || length > remaining)
    {
        error = "the preset header has a bad length";
        return false;
    }
    if (stream.readIntoMemoryBlock (block, length) != (size_t) length)
    {
        error = "the preset header is truncated";
        return false;
    }
    return true;
}

/** The header element of a header block: the text up to its first zero
    byte, which must be UTF-8; null when it does not parse. */
std::unique_ptr<juce::XmlElement> ParseHeaderBlock (const juce::MemoryBlock& block, juce::String& error)
{
    const char* text = static_cast<const char*> (block.getData());
    // The block need not contain a zero byte, so the search is bounded by its size.
    const size_t textLength = strnlen (text, block.getSize());
    // The header is plain ASCII when we write it; anything that is not UTF-8 is refused.
    if (! platform::StrictUtf8::IsValid (text, textLength))
    {
        error = "the preset header is not text";
        return nullptr;
    }
    // A parse failure leaves `error` empty. ReadFileImage relies on this to tell a header that is
    // not text, which refuses the file, from one that merely does not parse.
    return platform::StrictXmlReader::Parse (text, textLength);
}

bool LoadWholeFile (const juce::File& file, juce::MemoryBlock& bytes)
{
    return platform::RegularFileInputStream::ReadWhole (file, (size_t) NorvellPreset::maxFileBytes, bytes);
}
} // namespace

juce::String NorvellPreset::NewUserId()
{
    // Two presets made in one millisecond still get two ids.
    static std::atomic<juce::int64> last { 0 };
    juce::int64 now = juce::Time::currentTimeMillis();
    juce::int64 previous = last.load();
    // On failure the exchange reloads `previous`, so the next pass computes from the newest id.
    // With the clock and `previous` both at 1000, the id becomes 1001. After success `previous`
    // still holds the old value, so the return line computes the same number that was stored.
    while (! last.compare_exchange_weak (previous, std::max (now, previous + 1)))
    {
    }
    return "U_" + juce::String (std::max (now, previous + 1));
}

//==============================================================================
NorvellPreset::NorvellPreset (NorvellPresetManagerInterface* presetOwner, const juce::String& presetType,
                              const juce::String& presetExtension, const juce::File& root)
    : owner (presetOwner), type (presetType), id (NewUserId()), extension (presetExtension), libraryRoot (root)
{
    SetAttribute (factoryUserKey, userValue, true);
    file = libraryRoot.getChildFile (userValue).getChildFile (GetFileName());
    // A new preset has not been written yet, so it counts as modified until it is saved.
    modified = true;
}

// Reads nothing: ReadFile or ReadHeader fills the record from the file afterwards.
NorvellPreset::NorvellPreset (NorvellPresetManagerInterface* presetOwner, const juce::String& presetType, const juce::File& presetFile)
    : owner (presetOwner), type (presetType), extension (presetFile.getFileExtension()), file (presetFile)
{
}

NorvellPreset::NorvellPreset (const NorvellPreset& other) = default;
NorvellPreset::~NorvellPreset() = default;

std::unique_ptr<NorvellPreset> NorvellPreset::Clone() const
{
    return std::make_unique<NorvellPreset> (*this);
}

juce::String NorvellPreset::GetFileName() const
{
    // The name comes from the id, so Rename leaves the file where it is.
    return PresetFileName::Plain (id) + extension;
}

void NorvellPreset::UpdateFrom (NorvellPreset&)
{
}

// Copies only what a file's header describes. Owner, file and modified flag stay this record's
// own, which lets ReadFromStream use it to go back after a refused read.
void NorvellPreset::CopyRecordFrom (const NorvellPreset& other)
{
    id = other.id;
    name = other.name;
    attributes = other.attributes;
    version = other.version;
}

void NorvellPreset::Rename (const juce::String& newName)
{
    if (newName == name)
        return;
    name = newName;
    modified = true;
    if (owner != nullptr)
        owner->OnPresetRenamed (this);
}

//==============================================================================
juce::String NorvellPreset::GetAttribute (const juce::String& key) const
{
    // When a key has several values this gives one of them; GetValues lists them all.
    const auto it = attributes.find (key);
    return it != attributes.end() ? it->second : juce::String();
}

// With an owner that calls the key multi-valued the value is added beside the others; without an
// owner each key has one value, which is replaced. With `notify` false neither the modified flag
// nor the owner learns of the change.
void NorvellPreset::SetAttribute (const juce::String& key, const juce::String& value, bool notify)
{
    if (owner != nullptr && owner->IsMultiValued (key))
    {
        attributes.emplace (key, value);
    }
    else if (auto it = attributes.find (key); it != attributes.end())
    {
        // An unchanged value returns before the notification, so setting it again does not mark
        // the preset modified.
        if (it->second == value)
            return;
        it->second = value;
    }
    else
    {
        attributes.emplace (key, value);
    }
    if (notify)
    {
        modified = true;
        if (owner != nullptr)
            owner->OnPresetModified (this);
    }
}

void NorvellPreset::RemoveAttribute (const juce::String& key, const juce::String& value, bool notify)
{
    // An empty value stands for the whole key and removes all its values.
    if (value.isEmpty())
    {
        attributes.erase (key);
        modified = true;
        if (notify && owner != nullptr)
            owner->OnPresetModified (this);
        return;
    }
    auto [first, last] = attributes.equal_range (key);
    for (auto it = first; it != last; ++it)
        if (it->second == value)
        {
            // Only the first equal value goes. The erased iterator is no longer valid, so the loop
            // must not go on.
            attributes.erase (it);
            modified = true;
            if (owner != nullptr)
                owner->OnPresetModified (this);
            return;
        }
}

void NorvellPreset::GetValues (const juce::String& key, juce::StringArray& values) const
{
    auto [first, last] = attributes.equal_range (key);
    for (auto it = first; it != last; ++it)
        values.add (it->second);
}

//==============================================================================
juce::String NorvellPreset::EscapeValue (const juce::String& value)
{
    juce::String out;
    for (auto p = value.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const juce::juce_wchar c = *p;
        switch (c)
        {
            // Inside the switch, `continue` moves the for loop to the next character and so skips
            // the plain-character test below.
            case '"':  out << "&quot;"; continue;
            case '&':  out << "&amp;"; continue;
            case '<':  out << "&lt;"; continue;
            case '>':  out << "&gt;"; continue;
            // Line breaks are written as references because an XML parser turns raw ones in an
            // attribute value into spaces.
            case '\n': out << "&#10;"; continue;
            case '\r': out << "&#13;"; continue;
            default: break;
        }
        // Whatever is not listed as plain becomes a decimal reference, which keeps the header
        // ASCII: a "$" is written as "&#36;" and an "é" as "&#233;".
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || IsPlainSign (c);
        if (plain)
            out << juce::String::charToString (c);
        else
            out << "&#" << juce::String ((int) c) << ";";
    }
    return out;
}

void NorvellPreset::WriteAttributeElement (juce::String& out, const juce::String& element, const AttributeTable& table,
                                           bool lastValueOnly, NorvellPresetManagerInterface* presetOwner)
{
    out << "<" << element;
    for (auto it = table.begin(); it != table.end(); ++it)
    {
        const juce::String& key = it->first;
        // A key that is no valid XML name would make the element unreadable, so it is left out.
        // Without an owner all other keys are saved.
        if (! juce::XmlElement::isValidXmlName (key) || (presetOwner != nullptr && ! presetOwner->IsSavedToXml (key)))
            continue;
        // Several values of one key in one element: the element keeps the last.
        if (lastValueOnly && std::next (it) != table.end() && std::next (it)->first == key)
            continue;
        out << " " << key << "=\"" << EscapeValue (it->second) << "\"";
    }
    out << "/>";
}

// Writes one element per value, so a key with several values keeps them all; ReadXml adds them
// back one by one. The version written is defaultVersion, whatever version the record was read
// with.
void NorvellPreset::WriteXml (juce::String& out) const
{
    out << "<PresetId ids=\"" << EscapeValue (id) << "\" name=\"" << EscapeValue (name) << "\" version=\""
        << defaultVersion << "\"/>";
    for (const auto& [key, value] : attributes)
    {
        if (! juce::XmlElement::isValidXmlName (key) || (owner != nullptr && ! owner->IsSavedToXml (key)))
            continue;
        out << "<PresetAttributes " << key << "=\"" << EscapeValue (value) << "\"/>";
    }
}

juce::String NorvellPreset::CreateHeaderText() const
{
    juce::String out;
    out << "<" << type << ">";
    WriteXml (out);
    out << "</" << type << ">";
    return out;
}

// Adds to the attributes without clearing them, so callers empty the table first. Values go
// straight into the table, not through SetAttribute, so the owner hears nothing. A root of another
// type changes nothing.
void NorvellPreset::ReadXml (const juce::XmlElement& root)
{
    if (! root.getTagName().equalsIgnoreCase (type))
        return;
    for (auto* child : root.getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase ("PresetId"))
        {
            id = child->getStringAttribute ("ids", {});
            name = child->getStringAttribute ("name", untitledName);
            // A header without a version counts as the default one.
            version = child->getIntAttribute ("version", defaultVersion);
        }
        else if (child->getTagName().equalsIgnoreCase ("PresetAttributes"))
        {
            // Takes every attribute of the element, so one element with many keys loads as well as
            // one element per key.
            for (int i = 0; i < child->getNumAttributes(); ++i)
                attributes.emplace (child->getAttributeName (i), child->getAttributeValue (i));
        }
    }
}

//==============================================================================
void NorvellPreset::WriteHeaderBlock (juce::OutputStream& out) const
{
    juce::MemoryBlock header;
    {
        // The inner scope matters: the stream trims the block to the written size when it is
        // destroyed, and the length below is taken from the block.
        juce::MemoryOutputStream text (header, false);
        text.writeString (CreateHeaderText()); // UTF-8 and its zero byte
    }
    WriteTag (out, xmlTag);
    out.writeInt ((int) header.getSize());
    out.write (header.getData(), header.getSize());
}

bool NorvellPreset::WriteToStream (NorvellPresetChunkInterface* chunk, juce::OutputStream& stream)
{
    return WriteFileTo (chunk, stream, nullptr);
}

bool NorvellPreset::WriteFileTo (NorvellPresetChunkInterface* chunk, juce::OutputStream& stream, ZlibPieceCache* cache)
{
    // The data part goes through the compressor as it is written: a whole
    // project's bytes are never held a second time, and the pieces compressed
    // for the last write of the same data are used again.
    const auto writeDataPart = [this, chunk] (juce::OutputStream& out) {
        // Without a chunk nothing is written and the data part is empty, which is still a success.
        return chunk == nullptr || chunk->WriteDataPart (out, this);
    };
    WriteHeaderBlock (stream);
    WriteTag (stream, dataTag);
    stream.writeInt ((int) compressedFlag);
    // The caller's cache comes first, then the chunk's; with neither, a null is passed on. A
    // failure here leaves the header already in the stream, so the output must then be thrown
    // away.
    return ZlibBlock::DeflateFrom (stream, writeDataPart, cache != nullptr || chunk == nullptr ? cache : chunk->GetPieceCache());
}

// Gives the raw bytes between two stream positions, or an empty vector when they cannot be had.
// The stream is left standing at `end`.
std::vector<uint8_t> NorvellPreset::CompressedBytes (juce::InputStream& stream, juce::int64 start, juce::int64 end)
{
    if (start < 0 || end <= start)
        return {};
    // A memory stream's positions are offsets into its data, so the bytes are copied without
    // moving the stream.
    if (auto* memory = dynamic_cast<juce::MemoryInputStream*> (&stream); memory != nullptr && (size_t) end <= memory->getDataSize())
    {
        const auto* bytes = static_cast<const uint8_t*> (memory->getData());
        return { bytes + start, bytes + end };
    }
    // Read again from a stream that can go back; it ends where it was.
    std::vector<uint8_t> bytes ((size_t) (end - start));
    const bool read = stream.setPosition (start) && stream.read (bytes.data(), (int) bytes.size()) == (int) bytes.size();
    stream.setPosition (end);
    return read ? bytes : std::vector<uint8_t>();
}

bool NorvellPreset::ReadFileImage (juce::InputStream& stream, FileImage& image, juce::String& error)
{
    // Starts from an empty image, so parts the stream lacks read as absent. A missing header or
    // data part is not an error here; a damaged one is.
    image = FileImage();
    juce::String tag;
    if (! ReadTag (stream, tag, maxTagBytes))
    {
        error = "the preset file is empty or damaged";
        return false;
    }
    if (tag == xmlTag)
    {
        juce::MemoryBlock block;
        if (! ReadHeaderBlock (stream, block, error))
            return false;
        // Cleared so that a text the caller passed in is not taken for a header error two lines
        // down.
        error.clear();
        image.header = ParseHeaderBlock (block, error);
        if (image.header == nullptr && error.isNotEmpty())
            return false;
        if (! ReadTag (stream, tag, maxTagBytes))
            return true; // a header and no data part
    }
    else if (! ReadTag (stream, tag, maxTagBytes))
    {
        // A first tag other than "XML" is passed over, and the tag after it is looked at for
        // "DATA".
        return true;
    }

    if (tag != dataTag)
        return true;

    char flagBytes[4];
    if (stream.read (flagBytes, 4) != 4)
    {
        error = "the data part has no flags";
        return false;
    }
    const auto flags = juce::ByteOrder::littleEndianInt (flagBytes);
    image.hasDataPart = true;
    // Only this flag bit is looked at; without it the rest of the stream, up to the limit, is the
    // data part as it stands.
    if ((flags & compressedFlag) != 0)
    {
        const juce::int64 start = stream.getPosition();
        const auto result = ZlibBlock::Inflate (stream, image.dataPart, maxDataPartBytes);
        if (result != ZlibBlock::Result::ok)
        {
            error = juce::String ("the compressed data part is ") + ZlibBlock::Describe (result);
            return false;
        }
        // Kept beside the inflated data so that ReadFromStream can offer it to the chunk's piece
        // cache.
        image.compressedDataPart = CompressedBytes (stream, start, stream.getPosition());
    }
    else
    {
        stream.readIntoMemoryBlock (image.dataPart, (juce::int64) maxDataPartBytes);
    }
    return true;
}

bool NorvellPreset::ReadFromStream (NorvellPresetChunkInterface* chunk, juce::InputStream& stream, juce::String* error)
{
    FileImage image;
    juce::String reason;
    if (! ReadFileImage (stream, image, reason))
    {
        if (error != nullptr)
            *error = reason;
        return false;
    }

    // The data part reader sees the header's attributes; when it refuses the
    // data the record gets its old header back.
    const auto backup = Clone();
    // ReadXml only adds, so the old attributes must go first. Without a header they stay empty,
    // while id, name and version keep their old values.
    attributes.clear();
    if (image.header != nullptr)
        ReadXml (*image.header);

    if (chunk != nullptr && image.hasDataPart)
    {
        // The stream refers to the image's bytes without copying them, so it is valid only during
        // this call.
        juce::MemoryInputStream data (image.dataPart, false);
        if (! chunk->ReadDataPart (&data, this))
        {
            CopyRecordFrom (*backup);
            if (error != nullptr)
            {
                const juce::String why = chunk->GetLastReadError();
                *error = why.isNotEmpty() ? why : juce::String ("the data part cannot be read");
            }
            return false;
        }
        // The compressed pieces are handed over only once the chunk has accepted the data they
        // belong to.
        if (ZlibPieceCache* pieces = chunk->GetPieceCache())
            pieces->Offer (std::move (image.compressedDataPart));
    }
    FinishRead();
    return true;
}

void NorvellPreset::FinishRead()
{
    if (version == unclassifiedVersion)
        ClassifyByFolder();
    else if (version == upgradeVersion)
        Upgrade();
    // Comes last, so that a change made by the steps above does not leave a freshly read preset
    // marked as modified.
    modified = false;
}

bool NorvellPreset::ReadFile (NorvellPresetChunkInterface* chunk, juce::String* error)
{
    platform::RegularFileInputStream in (file);
    if (! in.openedOk())
    {
        if (error != nullptr)
            *error = "the preset file cannot be opened: " + in.GetError();
        return false;
    }
    return ReadFromStream (chunk, in, error);
}

bool NorvellPreset::SaveAs (NorvellPresetChunkInterface* chunk, const juce::File& target, ZlibPieceCache* cache)
{
    juce::MemoryOutputStream bytes;
    // Set ahead of the attempt, so a failed WriteFileTo already has its reason; Replace is given
    // the same text for its own failure, and success clears it.
    lastWriteError = "the project's data cannot be written";
    if (! WriteFileTo (chunk, bytes, cache))
        return false;
    if (! platform::AtomicFileWriter::Replace (target, bytes.getData(), bytes.getDataSize(), &lastWriteError))
        return false;
    lastWriteError.clear();
    // The record takes the target as its file only after the replacement worked; on failure it
    // keeps its old file and stays modified.
    file = target;
    modified = false;
    return true;
}

bool NorvellPreset::Save (NorvellPresetChunkInterface* chunk, bool notify)
{
    if (! SaveAs (chunk, file))
        return false;
    if (notify && owner != nullptr)
        owner->OnPresetSaved (this);
    return true;
}

bool NorvellPreset::DeleteFile()
{
    return file.existsAsFile() && file.deleteFile();
}

// The folder decides the bank even when the header could not be read; the return value speaks of
// the header alone.
bool NorvellPreset::ReadHeader()
{
    attributes.clear();
    const bool read = ReadHeaderFromFile();
    ClassifyByFolder();
    return read;
}

// Stops after the header block, so the data part is not loaded, however large it is.
bool NorvellPreset::ReadHeaderFromFile()
{
    platform::RegularFileInputStream in (file);
    if (! in.openedOk())
        return false;
    juce::String tag, error;
    juce::MemoryBlock block;
    if (! ReadTag (in, tag, maxTagBytes) || tag != xmlTag || ! ReadHeaderBlock (in, block, error))
        return false;
    const auto root = ParseHeaderBlock (block, error);
    if (root == nullptr)
        return false;
    ReadXml (*root);
    return true;
}

bool NorvellPreset::RewriteHeader()
{
    juce::MemoryBlock bytes;
    if (! platform::RegularFileInputStream::ReadWhole (file, (size_t) NorvellPreset::maxFileBytes, bytes, &lastWriteError))
        return false;
    juce::MemoryInputStream in (bytes, false);
    juce::String tag, error;
    juce::MemoryBlock oldHeader;
    lastWriteError = "it is not a preset file";
    // The order of the tests is the order of the file: each read moves on, and when all succeed
    // the stream stands right behind the "DATA" tag.
    if (! ReadTag (in, tag, maxTagBytes) || tag != xmlTag || ! ReadHeaderBlock (in, oldHeader, error)
        || ! ReadTag (in, tag, maxTagBytes) || tag != dataTag)
        return false;

    // The flags and the compressed data stay byte for byte.
    const auto keptFrom = (size_t) in.getPosition();
    juce::MemoryOutputStream out;
    WriteHeaderBlock (out);
    WriteTag (out, dataTag);
    out.write (static_cast<const char*> (bytes.getData()) + keptFrom, bytes.getSize() - keptFrom);
    return platform::AtomicFileWriter::Replace (file, out.getData(), out.getDataSize(), &lastWriteError);
}

// If the file cannot be read, an empty blob with length 0 is still written, so whatever follows in
// the stream stays in step; the result is false all the same.
bool NorvellPreset::WriteFileBlob (juce::OutputStream& stream) const
{
    juce::MemoryBlock bytes;
    const bool read = LoadWholeFile (file, bytes) && bytes.getSize() <= (size_t) std::numeric_limits<int32_t>::max();
    if (! read)
        bytes.reset();
    return WriteBlob (stream, id, bytes) && read;
}

bool NorvellPreset::WriteBlob (juce::OutputStream& stream, const juce::String& presetId, const juce::MemoryBlock& fileBytes)
{
    if (fileBytes.getSize() > (size_t) std::numeric_limits<int32_t>::max())
        return false;
    // The layout is the id with its zero byte, a 32-bit size, then the bytes. An ASCII id of 3
    // characters with 10 bytes of file takes 4 + 4 + 10 = 18 bytes.
    return stream.writeString (presetId) && stream.writeInt ((int) fileBytes.getSize())
           && stream.write (fileBytes.getData(), fileBytes.getSize());
}

bool NorvellPreset::CopyFileBytes (const juce::File& source, const juce::File& target)
{
    juce::MemoryBlock bytes;
    // An existing target is refused, though Replace by itself would write over it.
    if (target.exists() || ! LoadWholeFile (source, bytes))
        return false;
    return platform::AtomicFileWriter::Replace (target, bytes.getData(), bytes.getSize());
}

std::shared_ptr<NorvellPreset> NorvellPreset::MakeUserCopy (const juce::File& destinationFolder, const juce::String& newName) const
{
    std::shared_ptr<NorvellPreset> copy = Clone();
    // The new id must come before the file is chosen, since GetFileName is built from it.
    copy->id = NewUserId();
    if (newName.isNotEmpty())
        copy->Rename (newName);
    copy->file = destinationFolder.getChildFile (copy->GetFileName());
    copy->modified = true;
    // Has to precede RewriteHeader, which writes these attributes into the copied file. The data
    // part comes from the file on disk, not from data in memory.
    copy->SetAttribute (factoryUserKey, userValue, true);
    if (! CopyFileBytes (file, copy->file))
        return nullptr;
    // A copy still under this record's header would be a second preset of its id.
    if (! copy->RewriteHeader())
    {
        copy->file.deleteFile();
        return nullptr;
    }
    return copy;
}

bool NorvellPreset::MoveFileBetweenBanks (const juce::String& from, const juce::String& to)
{
    const juce::File fromBank = libraryRoot.getChildFile (from);
    // Moves only a preset with a known library root whose attribute and folder both name the old
    // bank and whose file exists.
    if (libraryRoot == juce::File() || GetAttribute (factoryUserKey) != from || ! PresetFileName::IsInside (file, fromBank)
        || ! file.existsAsFile())
        return false;
    // The path below the bank is kept: "Bass/x" in the old bank becomes "Bass/x" in the new one.
    const juce::File target = libraryRoot.getChildFile (to).getChildFile (file.getRelativePathFrom (fromBank));
    // Never over another preset's file.
    if (target.exists() || ! target.getParentDirectory().createDirectory() || ! file.moveFileTo (target))
        return false;
    file = target;
    SetAttribute (factoryUserKey, to, false);
    // Only the record has the new bank so far; the header inside the moved file is as it was, so
    // the preset counts as modified.
    modified = true;
    return true;
}

bool NorvellPreset::MoveToFactory()
{
    return MoveFileBetweenBanks (userValue, factoryValue);
}

bool NorvellPreset::MoveToUser()
{
    return MoveFileBetweenBanks (factoryValue, userValue);
}

void NorvellPreset::ApplyHeader (const juce::XmlElement& root)
{
    // The table is emptied even if ReadXml then finds a root of another type and adds nothing.
    attributes.clear();
    ReadXml (root);
}

void NorvellPreset::ClassifyByFolder()
{
    juce::File folder = file.getParentDirectory();
    // Walks up from the file until a folder bears a bank's name; the nearest one wins. For a file
    // in Bass below the user bank, level 0 sees Bass and level 1 the bank, whose parent becomes
    // the library root. The walk ends after ten folders or at the top of the disk, where a folder
    // is its own parent, and then changes nothing.
    for (int level = 0; level < 10 && folder != folder.getParentDirectory(); ++level, folder = folder.getParentDirectory())
    {
        const juce::String folderName = folder.getFileName();
        if (folderName == factoryValue || folderName == userValue)
        {
            SetAttribute (factoryUserKey, folderName, false);
            libraryRoot = folder.getParentDirectory();
            return;
        }
    }
}

} // namespace NORVELL_VEXEL
