/*
 * Opens WAV and AIFF data for reading, trying WAV first and AIFF only when that fails. Between the
 * two attempts the AIFF chunks are walked, and data with a category chunk is turned away. Both the
 * WAV attempt and the walk move the stream's position, so whatever follows them has to go back to
 * the start first.
 */
#include "SoundFileReaders.h"

#include "platform/folders/RegularFileInputStream.h"

#include <cstring>

namespace NORVELL_VEXEL
{
bool SoundFileReaders::IsSoundFileName (const juce::String& path)
{
    // A relative name is completed with the working directory, because juce::File expects an
    // absolute path.
    const juce::File file (juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File::getCurrentWorkingDirectory().getChildFile (path));
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    return wav.canHandleFile (file) || aiff.canHandleFile (file);
}

std::unique_ptr<juce::AudioFormatReader> SoundFileReaders::Open (std::unique_ptr<juce::InputStream> stream)
{
    if (stream == nullptr)
        return nullptr;
    juce::WavAudioFormat wav;
    // With false the stream is not deleted on failure, so it is still ours for the AIFF attempt.
    if (std::unique_ptr<juce::AudioFormatReader> reader { wav.createReaderFor (stream.get(), false) })
    {
        stream.release(); // the reader owns it now
        return reader;
    }
    if (HasAiffCategoryChunk (*stream) || ! stream->setPosition (0))
        return nullptr;
    juce::AiffAudioFormat aiff;
    // The reader owns the stream from here, and deletes it itself when the data is no AIFF.
    return std::unique_ptr<juce::AudioFormatReader> (aiff.createReaderFor (stream.release(), true));
}

std::unique_ptr<juce::AudioFormatReader> SoundFileReaders::Open (const juce::File& file)
{
    auto stream = std::make_unique<platform::RegularFileInputStream> (file);
    if (! stream->openedOk())
        return nullptr;
    return Open (std::unique_ptr<juce::InputStream> (std::move (stream)));
}

bool SoundFileReaders::HasAiffCategoryChunk (juce::InputStream& stream)
{
    // After the 12-byte form header: a name, a big-endian length and the data padded to even.
    constexpr int64_t formHeaderBytes = 12, chunkHeaderBytes = 8;
    const int64_t total = stream.getTotalLength();
    char form[formHeaderBytes] {};
    if (! stream.setPosition (0) || stream.read (form, (int) formHeaderBytes) != (int) formHeaderBytes
        || std::memcmp (form, "FORM", 4) != 0 || (std::memcmp (form + 8, "AIFF", 4) != 0 && std::memcmp (form + 8, "AIFC", 4) != 0))
        return false; // no AIFF: the reader refuses it anyway
    // readInt is little-endian, so the name is built in that byte order too.
    const int category = (int) juce::ByteOrder::littleEndianInt ("cate");
    for (int64_t at = formHeaderBytes; total < 0 || at + chunkHeaderBytes <= total;)
    {
        if (! stream.setPosition (at))
            return false;
        const int name = stream.readInt();
        const auto length = (uint32_t) stream.readIntBigEndian();
        if (stream.isExhausted() && total < 0)
            return false;
        if (name == category)
            return true;
        // A chunk of length 5 at 12 moves on by 8 + 5 + 1 to 26. The sum is 64-bit, so a huge
        // length cannot wrap, and each turn skips at least 8 bytes, so a known total ends the
        // loop.
        at += chunkHeaderBytes + (int64_t) length + (length & 1u);
    }
    return false;
}

} // namespace NORVELL_VEXEL
