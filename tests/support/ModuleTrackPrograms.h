#pragma once

#include "VXD/commands/TrackProgramBuilder.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vexel_test
{
/** Drum-track programs for hearing the synthesis modules through the host
    stand-in, built with the program builder (the factory kit holds none of
    them): a held voice whose source (a middle-C sine, white noise louder than
    full scale, or a short noise burst) passes through one module before two
    amplifiers panned hard left and right, held while the pad is down; and an
    effect on a track's first insert. */
class ModuleTrackPrograms
{
public:
    enum class Source
    {
        tone,
        noise,
        /** Noise that dies away within about 70 ms: what plucks a string or strikes the chain. */
        burst
    };

    /** Instances the voices use. */
    static constexpr int keyboard = 0;
    static constexpr int oscillator = 1;
    static constexpr int envelope = 14;
    static constexpr int burstEnvelope = 15;
    static constexpr int leftVca = 20;
    static constexpr int rightVca = 21;
    static constexpr int miniMixer = 24;
    static constexpr int ringMod = 28;
    static constexpr int bodShift = 30;
    static constexpr int cvModulator = 38;
    static constexpr int karplusStrong = 42;
    static constexpr int springMass = 44;
    static constexpr int firstInsert = 49;
    /** The tone's pitch: middle C. */
    static constexpr double toneHz = 261.6256;

    /** The voice of `source` on `track` through the module of kind `kind`
        (none for any other kind), each set as its test hears it: the mini
        mixer at half gain, the ring modulator at full depth with its inner
        sine at 600 Hz, the frequency shifter 200 Hz up, the CV modulator
        raising the pitch an octave, the string at 220 Hz and the chain with
        five unit masses. */
    static NORVELL_VEXEL::TrackProgramBuilder Voice (int track, Source source, int kind);

    /** Puts `kind` on the program's first insert, its nested record columns set as given. */
    static bool SetInsert (NORVELL_VEXEL::TrackProgramBuilder& program, int kind,
                           const std::vector<std::pair<int, int>>& columns = {});

    /** "kind" or "kind:column=value,column=value": an insert as SetInsert takes it. */
    struct InsertText
    {
        int kind = -1;
        std::vector<std::pair<int, int>> columns;
    };
    static std::optional<InsertText> ParseInsert (const std::string& text);

    /** "track=kind/source,track=kind/source", the source one of tone, noise, burst. */
    struct VoiceText
    {
        int track;
        int kind;
        Source source;
    };
    static std::vector<VoiceText> ParseVoices (const std::string& text);

    ModuleTrackPrograms() = delete;
};

} // namespace vexel_test
