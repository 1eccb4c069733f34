#include "VXDMetronome.h"

#include "VXD/streaming/SoundFileReaders.h"

#include "platform/folders/AtomicFileWriter.h"
#include "platform/folders/RegularFileInputStream.h"
#include "resources/EmbeddedClicks.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

namespace NORVELL_VEXEL
{
namespace
{
/** Integer samples are full-scale 32-bit values. */
constexpr float integerScale = 1.0f / 2147483648.0f;
} // namespace

void VXDMetronome::Load (const juce::File& resourcesFolder)
{
    const juce::File audio = resourcesFolder.getChildFile (audioFolderName);
    LoadOrInstall (highClick, audio.getChildFile (highClickFileName));
    LoadOrInstall (lowClick, audio.getChildFile (lowClickFileName));
}

bool VXDMetronome::LoadOrInstall (int click, const juce::File& file)
{
    // A fresh data folder gets the clicks the build made. A file that is there
    // (the user's own, or one that cannot be read) is never replaced, and a
    // folder that cannot be written still has its clicks, from the plug-in itself.
    if (! file.exists())
        if (const EmbeddedClicks::File* built = EmbeddedClicks::Find (file.getFileName().toStdString()))
            if (! platform::AtomicFileWriter::Replace (file, built->data, built->size))
                return ReadClick (click, std::make_unique<juce::MemoryInputStream> (built->data, built->size, false));
    return LoadClick (click, file);
}

bool VXDMetronome::LoadClick (int click, const juce::File& file)
{
    if (click < 0 || click >= clickCount)
        return false;
    // Only a regular file is opened: a pipe in its place would hold the start for ever.
    auto stream = std::make_unique<platform::RegularFileInputStream> (file);
    if (! stream->openedOk())
        return ReadClick (click, nullptr);
    return ReadClick (click, std::move (stream));
}

bool VXDMetronome::ReadClick (int click, std::unique_ptr<juce::InputStream> stream)
{
    if (click < 0 || click >= clickCount)
        return false;
    std::vector<float>& target = samples[click];
    target.clear();
    if (playing == click)
        playing = -1;
    if (stream == nullptr)
        return false;

    // A category chunk is refused before the toolkit's reader sees it (it runs past its buffer on a damaged one).
    if (SoundFileReaders::HasAiffCategoryChunk (*stream) || ! stream->setPosition (0))
        return false;

    juce::AiffAudioFormat format;
    const int64_t fileBytes = stream->getTotalLength();
    // The reader owns the stream from here, and deletes it itself when the file is no AIFF.
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream.release(), true));
    if (reader == nullptr)
        return false;

    const int64_t length = reader->lengthInSamples;
    const unsigned channels = reader->numChannels, bits = reader->bitsPerSample;
    if (length <= 0 || channels == 0 || channels > maxChannels)
        return false;
    // Only the sample sizes the reader converts: with any other, its read of a
    // frame wider than its buffer would never move on.
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    // The header's length is believed only as far as the file's bytes go: a
    // damaged one would have the start read a long way past its end.
    const int64_t bytesPerFrame = (int64_t) channels * (bits / 8);
    const int frames = (int) std::min<int64_t> ({ length, (int64_t) maxFrames, fileBytes >= 0 ? fileBytes / bytesPerFrame : 0 });
    if (frames <= 0)
        return false;

    // The first channel is the one that plays; the integer read gives the same
    // scale for every stored bit depth.
    std::vector<int> first ((size_t) frames, 0);
    int* destinations[1] = { first.data() };
    if (! reader->read (destinations, 1, 0, frames, false))
        return false;
    if (reader->usesFloatingPointData)
    {
        target.resize ((size_t) frames);
        for (int i = 0; i < frames; ++i)
        {
            const float value = std::bit_cast<float> (first[(size_t) i]);
            target[(size_t) i] = std::isfinite (value) ? juce::jlimit (-1.0f, 1.0f, value) : 0.0f;
        }
        return true;
    }
    target.resize ((size_t) frames);
    for (int i = 0; i < frames; ++i)
        target[(size_t) i] = (float) first[(size_t) i] * integerScale;
    return true;
}

void VXDMetronome::Trigger (int click) noexcept
{
    if (click < 0 || click >= clickCount || samples[click].empty())
    {
        playing = -1;
        return;
    }
    playing = click;
    position = 0;
}

bool VXDMetronome::Render (float volume, float* left, float* right) noexcept
{
    if (playing < 0 || left == nullptr || right == nullptr)
        return false;
    const std::vector<float>& click = samples[playing];
    const int available = (int) click.size() - position;
    const int count = std::clamp (available, 0, blockFrames);
    for (int i = 0; i < count; ++i)
        left[i] = right[i] = click[(size_t) (position + i)] * volume;
    for (int i = count; i < blockFrames; ++i)
        left[i] = right[i] = 0.0f;
    position += count;
    if (position >= (int) click.size())
    {
        position = 0;
        playing = -1;
    }
    return true;
}

int VXDMetronome::GetFrameCount (int click) const noexcept
{
    return click >= 0 && click < clickCount ? (int) samples[click].size() : 0;
}

} // namespace NORVELL_VEXEL
