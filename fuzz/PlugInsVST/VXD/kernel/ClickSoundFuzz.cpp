// Any bytes as a click sound file: the click is read or stays silent, is no
// longer than its limit or its file, and plays finite values within full scale.

#include "FuzzSeeds.h"
#include "VXD/kernel/VXDMetronome.h"
#include "platform/temp/OwnedTemporaryFolder.h"
#include "resources/EmbeddedClicks.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdlib>

using namespace NORVELL_VEXEL;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The click is read from a file, as the plug-in reads it: one in a folder
    // of this process's own, removed with it.
    static const platform::OwnedTemporaryFolder folder ("vexel-click-fuzz");
    static const juce::File file = juce::File (juce::String (folder.GetPath().string())).getChildFile ("click.aif");
    if (! folder.IsValid() || ! file.replaceWithData (data, size))
        return 0;
    VXDMetronome metronome;
    const bool read = metronome.LoadClick (VXDMetronome::highClick, file);
    const int frames = metronome.GetFrameCount (VXDMetronome::highClick);
    if (frames < 0 || frames > VXDMetronome::maxFrames || (! read && frames != 0))
        std::abort();
    metronome.Trigger (VXDMetronome::highClick);
    float left[VXDMetronome::blockFrames], right[VXDMetronome::blockFrames];
    for (int played = 0; metronome.Render (1.0f, left, right); played += VXDMetronome::blockFrames)
    {
        if (played > VXDMetronome::maxFrames)
            std::abort();
        for (int i = 0; i < VXDMetronome::blockFrames; ++i)
            if (! std::isfinite (left[i]) || std::fabs (left[i]) > 1.0f || left[i] != right[i])
                std::abort();
    }
    return 0;
}

// Seeds: the clicks the plug-in carries, and a 32-bit file the toolkit writes
// (of full-scale values and past them).
void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    for (const char* name : { VXDMetronome::highClickFileName, VXDMetronome::lowClickFileName })
        if (const auto* click = EmbeddedClicks::Find (name))
            seeds.emplace_back (click->data, click->data + click->size);

    juce::AudioBuffer<float> tone (2, 256);
    for (int i = 0; i < tone.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            tone.setSample (c, i, (i % 7 == 0 ? 3.0f : 1.0f) * std::sin (0.1f * (float) i));
    juce::MemoryBlock bytes;
    {
        auto stream = std::make_unique<juce::MemoryOutputStream> (bytes, false);
        juce::AiffAudioFormat aiff;
        std::unique_ptr<juce::AudioFormatWriter> writer (aiff.createWriterFor (stream.get(), 44100.0, 2, 32, {}, 0));
        if (writer == nullptr)
            return;
        stream.release(); // the writer owns it now
        writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    }
    seeds.emplace_back (static_cast<const uint8_t*> (bytes.getData()), static_cast<const uint8_t*> (bytes.getData()) + bytes.getSize());
}
