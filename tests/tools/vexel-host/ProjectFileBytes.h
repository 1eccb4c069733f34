#pragma once

// A project file of the library taken apart and put together again, so a
// test can damage one part of it: "XML", the header's length and text,
// "DATA", the flags and the zlib stream of the data part.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vexel_test
{
struct ProjectFileBytes
{
    std::string header; // the header text with its zero byte
    std::string data;   // the data part, inflated

    static std::string ReadFile (const std::filesystem::path& path)
    {
        std::ifstream in (path, std::ios::binary);
        return { std::istreambuf_iterator<char> (in), {} };
    }

    static void WriteFile (const std::filesystem::path& path, const std::string& bytes)
    {
        std::ofstream (path, std::ios::binary | std::ios::trunc) << bytes;
    }

    /** False when `file` is no project file of the usual layout. */
    bool Split (const std::string& file)
    {
        if (file.size() < 8 || file.compare (0, 4, std::string ("XML\0", 4)) != 0)
            return false;
        int32_t length = 0;
        std::memcpy (&length, file.data() + 4, 4);
        const size_t data = 8 + (size_t) length;
        if (length <= 0 || file.size() < data + 9 || file.compare (data, 5, std::string ("DATA\0", 5)) != 0)
            return false;
        header = file.substr (8, (size_t) length);
        juce::MemoryInputStream source (file.data() + data + 9, file.size() - data - 9, false);
        juce::GZIPDecompressorInputStream inflater (&source, false, juce::GZIPDecompressorInputStream::zlibFormat);
        juce::MemoryOutputStream plain;
        plain.writeFromInputStream (inflater, -1);
        this->data.assign (static_cast<const char*> (plain.getData()), plain.getDataSize());
        return ! this->data.empty();
    }

    /** The file again, the data part compressed as the plug-in does (zlib, level 9). */
    std::string Join() const { return HeaderBlock() + Compressed (data); }

    /** "XML", the length, the header and "DATA" with the compressed flag: what precedes the zlib stream. */
    std::string HeaderBlock() const
    {
        std::string out ("XML\0", 4);
        const auto length = (int32_t) header.size();
        out.append (reinterpret_cast<const char*> (&length), 4);
        out += header;
        out += std::string ("DATA\0\x01\0\0\0", 9);
        return out;
    }

    static std::string Compressed (const std::string& plain)
    {
        juce::MemoryOutputStream compressed;
        {
            juce::GZIPCompressorOutputStream deflater (compressed, 9); // the zlib wrapper
            deflater.write (plain.data(), plain.size());
        }
        return { static_cast<const char*> (compressed.getData()), compressed.getDataSize() };
    }

    /** The header's first `from` replaced by `to`; false when it is not there. */
    bool Replace (const std::string& from, const std::string& to)
    {
        const auto at = header.find (from);
        if (at == std::string::npos)
            return false;
        header.replace (at, from.size(), to);
        return true;
    }

    /** A user project of its own: another id and name, the user's bank. */
    bool MakeUserProject (const std::string& id, const std::string& name)
    {
        const auto ids = header.find ("ids=\"");
        const auto names = header.find ("name=\"");
        if (ids == std::string::npos || names == std::string::npos)
            return false;
        header.replace (names + 6, header.find ('"', names + 6) - names - 6, name);
        header.replace (ids + 5, header.find ('"', ids + 5) - ids - 5, id);
        Replace ("Fact_User=\"Factory\"", "Fact_User=\"User\"");
        return true;
    }
};

} // namespace vexel_test
