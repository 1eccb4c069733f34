#include "NorvellPreset.h"

#include "NorvellPresetChunkInterface.h"
#include "NorvellPresetManagerInterface.h"
#include "ZlibBlock.h"

#include "platform/folders/AtomicFileWriter.h"
#include "platform/folders/PropertiesXml.h"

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
    for (int i = 0; i <= limit; ++i)
    {
        char c = 0;
        if (stream.read (&c, 1) != 1)
            return false;
        if (c == 0)
        {
            text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getDataSize());
            return true;
        }
        bytes.writeByte (c);
    }
    return false;
}

void WriteTag (juce::OutputStream& out, const char* text)
{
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

juce::String NewUserId()
{
    return "U_" + juce::String (juce::Time::currentTimeMillis());
}
} // namespace

//==============================================================================
NorvellPreset::NorvellPreset (NorvellPresetManagerInterface* presetOwner, const juce::String& presetType,
                              const juce::String& presetExtension, const juce::File& root)
    : owner (presetOwner), type (presetType), id (NewUserId()), extension (presetExtension), libraryRoot (root)
{
    SetAttribute (factoryUserKey, userValue, true);
    file = libraryRoot.getChildFile (userValue).getChildFile (id + extension);
    modified = true;
}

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
    const auto it = attributes.find (key);
    return it != attributes.end() ? it->second : juce::String();
}

void NorvellPreset::SetAttribute (const juce::String& key, const juce::String& value, bool notify)
{
    if (owner != nullptr && owner->IsMultiValued (key))
    {
        attributes.emplace (key, value);
    }
    else if (auto it = attributes.find (key); it != attributes.end())
    {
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
            case '"':  out << "&quot;"; continue;
            case '&':  out << "&amp;"; continue;
            case '<':  out << "&lt;"; continue;
            case '>':  out << "&gt;"; continue;
            case '\n': out << "&#10;"; continue;
            case '\r': out << "&#13;"; continue;
            default: break;
        }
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
        if (! juce::XmlElement::isValidXmlName (key) || (presetOwner != nullptr && ! presetOwner->IsSavedToXml (key)))
            continue;
        // Several values of one key in one element: the element keeps the last.
        if (lastValueOnly && std::next (it) != table.end() && std::next (it)->first == key)
            continue;
        out << " " << key << "=\"" << EscapeValue (it->second) << "\"";
    }
    out << "/>";
}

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

void NorvellPreset::ReadXml (const juce::XmlElement& root)
{
    if (! root.getTagName().equalsIgnoreCase (type))
        return;
    for (auto* child : root.getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase ("PresetId"))
        {
            id = child->getStringAttribute ("ids", {});
            name = child->getStringAttribute ("name", "Untitled");
            version = child->getIntAttribute ("version", defaultVersion);
        }
        else if (child->getTagName().equalsIgnoreCase ("PresetAttributes"))
        {
            for (int i = 0; i < child->getNumAttributes(); ++i)
                attributes.emplace (child->getAttributeName (i), child->getAttributeValue (i));
        }
    }
}

//==============================================================================
bool NorvellPreset::WriteToStream (NorvellPresetChunkInterface* chunk, juce::OutputStream& stream)
{
    juce::MemoryBlock header;
    {
        juce::MemoryOutputStream text (header, false);
        text.writeString (CreateHeaderText()); // UTF-8 and its zero byte
    }
    juce::MemoryOutputStream dataPart;
    if (chunk != nullptr && ! chunk->WriteDataPart (dataPart, this))
        return false;

    WriteTag (stream, xmlTag);
    stream.writeInt ((int) header.getSize());
    stream.write (header.getData(), header.getSize());
    WriteTag (stream, dataTag);
    stream.writeInt ((int) compressedFlag);
    return ZlibBlock::Deflate (dataPart.getData(), dataPart.getDataSize(), stream);
}

bool NorvellPreset::ReadFileImage (juce::InputStream& stream, FileImage& image, juce::String& error)
{
    image = FileImage();
    juce::String tag;
    if (! ReadTag (stream, tag, maxTagBytes))
    {
        error = "the preset file is empty or damaged";
        return false;
    }
    if (tag == xmlTag)
    {
        const int length = stream.readInt();
        const juce::int64 remaining = stream.getTotalLength() >= 0 ? stream.getTotalLength() - stream.getPosition() : maxHeaderBytes;
        if (length <= 0 || length > maxHeaderBytes || length > remaining)
        {
            error = "the preset header has a bad length";
            return false;
        }
        juce::MemoryBlock bytes;
        if (stream.readIntoMemoryBlock (bytes, length) != (size_t) length)
        {
            error = "the preset header is truncated";
            return false;
        }
        const char* text = static_cast<const char*> (bytes.getData());
        const int textLength = (int) strnlen (text, (size_t) length);
        // The header is plain ASCII when we write it; anything that is not UTF-8 is refused.
        if (! platform::PropertiesXml::IsStrictUtf8 (text, (size_t) textLength))
        {
            error = "the preset header is not text";
            return false;
        }
        image.header = juce::parseXML (juce::String::fromUTF8 (text, textLength));
        if (! ReadTag (stream, tag, maxTagBytes))
            return true; // a header and no data part
    }
    else if (! ReadTag (stream, tag, maxTagBytes))
    {
        return true;
    }

    if (tag != dataTag)
        return true;

    const auto flags = (uint32_t) stream.readInt();
    image.hasDataPart = true;
    if ((flags & compressedFlag) != 0)
    {
        const auto result = ZlibBlock::Inflate (stream, image.dataPart, maxDataPartBytes);
        if (result != ZlibBlock::Result::ok)
        {
            error = juce::String ("the compressed data part is ") + ZlibBlock::Describe (result);
            return false;
        }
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
    attributes.clear();
    if (image.header != nullptr)
        ReadXml (*image.header);

    if (chunk != nullptr && image.hasDataPart)
    {
        juce::MemoryInputStream data (image.dataPart, false);
        if (! chunk->ReadDataPart (&data, this))
        {
            CopyRecordFrom (*backup);
            if (error != nullptr)
                *error = "the data part cannot be read";
            return false;
        }
    }
    modified = false;
    return true;
}

bool NorvellPreset::SaveAs (NorvellPresetChunkInterface* chunk, const juce::File& target)
{
    juce::MemoryOutputStream bytes;
    if (! WriteToStream (chunk, bytes))
        return false;
    if (! platform::AtomicFileWriter::Replace (target, bytes.getData(), bytes.getDataSize()))
        return false;
    file = target;
    modified = false;
    return true;
}

bool NorvellPreset::ReadHeader()
{
    attributes.clear();
    const bool read = ReadHeaderFromFile();
    ClassifyByFolder();
    return read;
}

bool NorvellPreset::ReadHeaderFromFile()
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;
    juce::String tag;
    if (! ReadTag (in, tag, maxTagBytes) || tag != xmlTag)
        return false;
    const int length = in.readInt();
    if (length <= 0 || length > maxHeaderBytes || length > in.getTotalLength() - in.getPosition())
        return false;
    juce::MemoryBlock bytes;
    if (in.readIntoMemoryBlock (bytes, length) != (size_t) length)
        return false;
    const char* text = static_cast<const char*> (bytes.getData());
    const int textLength = (int) strnlen (text, (size_t) length);
    if (! platform::PropertiesXml::IsStrictUtf8 (text, (size_t) textLength))
        return false;
    if (const auto root = juce::parseXML (juce::String::fromUTF8 (text, textLength)))
        ReadXml (*root);
    return true;
}

void NorvellPreset::ApplyHeader (const juce::XmlElement& root)
{
    attributes.clear();
    ReadXml (root);
}

void NorvellPreset::ClassifyByFolder()
{
    juce::File folder = file.getParentDirectory();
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
