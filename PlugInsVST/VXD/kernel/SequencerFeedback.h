#pragma once

namespace NORVELL_VEXEL
{
class SequencerEngine;
class SequencerKernel;
class SequencerPattern;

/** The kernel's half of the sequencer's reports, run once per block right after
    the transport step: the beat, the play position once per step, the bank and
    pattern at a pattern change and the song chain's advance. The kernel calls
    Report and uses the beat for its metronome and the controller's tempo light;
    its reaction to a new song position calls ApplySongPosition. */
class SequencerFeedback
{
public:
    struct BlockReport
    {
        bool beat = false;
        bool downbeat = false;
        bool stepReport = false;
        int previousStep = 0;
        int currentStep = 0;
        bool barStart = false;
    };

    static BlockReport Report (SequencerEngine& engine, SequencerKernel& kernel) noexcept;

    /** The song position after `position`: the next chain entry, 0 after the last
        (and for a position outside the chain). */
    static int NextSongPosition (const SequencerPattern& pattern, int position) noexcept;

    /** In song mode, queues the chain entry at `position` as the next bank and
        pattern; false (nothing queued) for an empty or invalid entry. */
    static bool ApplySongPosition (const SequencerPattern& pattern, SequencerKernel& kernel, int position) noexcept;
};
} // namespace NORVELL_VEXEL
