#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace NORVELL_VEXEL
{
/** The one way a sound file of the user's (WAV or AIFF) is opened for
    reading, wherever it is read: the sample loader, the metronome's clicks,
    the editors and the browser's preview. */
class SoundFileReaders
{
public:
    /** Whether the name is that of a file the readers take (.wav, .aif,
        .aiff, in any case). */
    static bool IsSoundFileName (const juce::String& path);

    /** A reader of the stream's WAV or AIFF data, owning the stream; null,
        with the stream deleted, when it is neither. An AIFF file that carries
        a category chunk is refused before the toolkit's reader sees it: that
        reader runs past its buffer on a damaged one, and no sound needs it. */
    static std::unique_ptr<juce::AudioFormatReader> Open (std::unique_ptr<juce::InputStream> stream);
    /** The same for a regular file (a pipe in its place would hold the reader for ever). */
    static std::unique_ptr<juce::AudioFormatReader> Open (const juce::File& file);

    /** Whether an AIFF file's chunks include a category chunk ("cate"), walked
        as the toolkit's reader walks them. */
    static bool HasAiffCategoryChunk (juce::InputStream& stream);

    SoundFileReaders() = delete;
};

} // namespace NORVELL_VEXEL
