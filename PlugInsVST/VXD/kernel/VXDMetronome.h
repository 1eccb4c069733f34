#pragma once

#include "VXD/modules/runtime/EngineBlock.h"
#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
/** The kernel's two click sounds: the high click of a bar's first beat and the
    low click of the other beats, each read once from an AIFF file into memory,
    and the one that plays. A click that cannot be read stays silent.

    Load runs off the audio thread (the kernel's Start); Trigger and Render run
    on the audio thread and allocate nothing. */
class VXDMetronome
{
public:
    static constexpr int highClick = 0;
    static constexpr int lowClick = 1;
    static constexpr int clickCount = 2;
    static constexpr int blockFrames = EngineBlock::frames;
    /** A click file longer than this is cut (ten seconds at 96 kHz). */
    static constexpr int maxFrames = 960000;
    /** A click file with more channels than this is no click (only the first one plays). */
    static constexpr unsigned maxChannels = 8;

    static constexpr const char* audioFolderName = "Audio";
    static constexpr const char* highClickFileName = "ClickHigh.aif";
    static constexpr const char* lowClickFileName = "ClickLow.aif";

    /** Reads both clicks from `resourcesFolder`/Audio. A missing file is first
        written there from the clicks the plug-in carries (read from those when
        the folder cannot be written); an unreadable one leaves its click empty. */
    void Load (const juce::File& resourcesFolder);
    /** Reads one click from a file; false (and an empty click) when it cannot be read. */
    bool LoadClick (int click, const juce::File& file);

    /** Starts a click from its first frame; the other one stops. */
    void Trigger (int click) noexcept;
    bool IsPlaying() const noexcept { return playing >= 0; }
    int GetPlayingClick() const noexcept { return playing; }

    /** The next 32 frames of the playing click's first channel times `volume`
        into `left` and `right` (the rest of the block silent). At the end of the
        sample the click stops. False, with nothing written, when none plays. */
    bool Render (float volume, float* left, float* right) noexcept;

    int GetFrameCount (int click) const noexcept;

private:
    bool LoadOrInstall (int click, const juce::File& file);
    bool ReadClick (int click, std::unique_ptr<juce::InputStream> stream);

    std::vector<float> samples[clickCount];
    int position = 0;
    int playing = -1;
};

} // namespace NORVELL_VEXEL
