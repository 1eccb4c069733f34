/*
 * Rewrites one stored module record into the current word layout of its kind. Upgrade picks a rule
 * by kind; the rule checks the stored version where it matters and the sizes through Fits, writes
 * the new header, copies or moves the words that still have a meaning, then sets the words the old
 * layout lacked. All rules work on a Conversion, which only views the caller's two buffers. These
 * must be separate memory, because rules read source words after they have written destination
 * words.
 */
#include "ModuleRecordUpgrade.h"

#include "VXD/modules/handlers/ParameterWord.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleRecordDefaults.h"
#include "VXD/modules/ModuleRecordHeader.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
namespace K = ModuleKinds;

constexpr int headerWords = ModuleRecordHeader::shortHeaderWords;
constexpr int fullScale = ParameterWord::fullScale;
constexpr int halfScale = 8128;

/** The two records of one conversion, every access bounded by its own size. */
class Conversion
{
public:
    Conversion (std::span<const int16_t> from, std::span<int16_t> to, int version) noexcept
        : source (from), destination (to), currentVersion (version) {}

    // Besides room for the new length it asks for source words 0 and 1, which NewHeader reads
    // without a test of its own.
    bool Fits (int lengthWords) const noexcept { return destination.size() >= (size_t) lengthWords && HasSource (1); }
    bool HasSource (int word) const noexcept { return word >= 0 && (size_t) word < source.size(); }

    /** Word 0: the source's level byte with the current version; word 1 as stored; the new length. */
    void NewHeader (int lengthWords) noexcept
    {
        // The cast to uint16_t keeps a negative word from spreading its sign. Level 3 with current
        // version 5 gives 3 | 0x500 = 0x0503.
        const int level = (uint16_t) source[0] & 0xff;
        destination[0] = (int16_t) (uint16_t) (level | (currentVersion << 8));
        destination[1] = source[1];
        destination[2] = (int16_t) lengthWords;
    }

    /** The source's parameter words behind its header, as far as both records reach. */
    void CopyParameters (int lengthWords) noexcept { CopyWords (headerWords, lengthWords); }

    /** Source words first..last-1 into the same places, as far as both records reach. */
    void CopyWords (int first, int end) noexcept
    {
        // Taking the smallest of the three ends means a short source leaves the remaining
        // destination words at their defaults; if that end lies before `first`, nothing is copied.
        const int last = std::min ({ end, (int) source.size(), (int) destination.size() });
        for (int w = first; w < last; ++w)
            destination[(size_t) w] = source[(size_t) w];
    }

    void Set (int word, int value) noexcept
    {
        // Words outside the destination are ignored, so rules can set positions without testing
        // each one.
        if (word >= 0 && (size_t) word < destination.size())
            destination[(size_t) word] = (int16_t) value;
    }

    /** Destination word `to` takes source word `from` when the source has it. */
    void Take (int to, int from) noexcept
    {
        if (HasSource (from))
            Set (to, source[(size_t) from]);
    }

    // Not bounded: callers test HasSource first.
    int Source (int word) const noexcept { return source[(size_t) word]; }

    std::span<const int16_t> source;
    std::span<int16_t> destination;
    int currentVersion;
};

// Versions above 4 get only the header and words 3 to 7; their output words stay as the
// destination had them.
bool Keyboard (Conversion& c, int stored) noexcept
{
    constexpr int length = 40;
    constexpr int oldFirstOutput = 8;
    constexpr int oldOutputWords = 5;
    if (! c.Fits (length))
        return false;
    c.NewHeader (length);
    c.CopyWords (3, 8);
    if (stored <= 4)
        for (int output = 0; output < ModuleRecordDefaults::keyboardOutputCount; ++output)
        {
            // Old outputs are packed five words apart from word 8, so output 2 is read from word
            // 18. The new spacing is wider, which is why each output is moved by itself and its
            // added words are set below.
            const int to = ModuleRecordDefaults::keyboardFirstOutputWord + output * ModuleRecordDefaults::keyboardOutputWords;
            const int from = oldFirstOutput + output * oldOutputWords;
            for (int w = 0; w < oldOutputWords; ++w)
                c.Take (to + w, from + w);
            c.Set (to + 5, 1);   // bend range
            c.Set (to + 6, 60);  // low slope
            c.Set (to + 7, 0);   // mode
        }
    return true;
}

bool Oscillator (Conversion& c, int stored) noexcept
{
    constexpr int length = 23;
    if (stored != 2 || ! c.Fits (length))
        return false;
    c.NewHeader (length);
    c.CopyParameters (length);
    // These sets must follow CopyParameters, which would otherwise put the source's words 13 to 15
    // back.
    for (int w : { 13, 14, 15 })
        c.Set (w, 11);  // wave outs 2 to 4
    c.Set (20, 0);          // internal pwm on
    c.Set (21, halfScale);  // internal pwm rate
    c.Set (22, halfScale);  // internal pwm amount
    return true;
}

// The version tests build on each other, so an old record passes through several. For version 1,
// word 19 first takes source word 16 and then source word 12, and the later value stands. Version
// 4 and above are copied under a new header.
bool Envelope (Conversion& c, int stored) noexcept
{
    constexpr int length = 20;
    constexpr int attackSlope = 12, releaseSlope = 16, delayTime = 17, noSustain = 18, decaySlope = 19;
    if (! c.Fits (length))
        return false;
    c.NewHeader (length);
    c.CopyParameters (length);
    if (stored <= 3)
        c.Take (decaySlope, releaseSlope);
    if (stored <= 2)
        c.Set (noSustain, 0);
    if (stored <= 1)
    {
        c.Take (releaseSlope, attackSlope);
        c.Take (decaySlope, attackSlope);
        c.Set (delayTime, 0);
    }
    return true;
}

bool Vca (Conversion& c, int stored) noexcept
{
    constexpr int length = 10;
    if (stored > 3 || ! c.Fits (length))
        return false;
    c.NewHeader (length);
    c.CopyParameters (length);
    // Version 3 already has a level in word 8, so it keeps the copied one.
    if (stored <= 2)
        c.Set (8, fullScale);  // level
    c.Set (9, halfScale);      // out_gain
    return true;
}

// Version 1 and older are copied word for word, as their slices already take four words. Version 2
// is unpacked from three words a slice to four.
bool Mixer20 (Conversion& c, int stored, int level, int number) noexcept
{
    constexpr int length = 85;
    constexpr int firstSlice = 4, slices = 20, computePeak = 84;
    if (stored > 2 || ! c.Fits (length))
        return false;
    if (stored <= 1)
    {
        c.NewHeader (length);
        c.CopyParameters (length);
        // Only the instance with number 0 starts with this word on.
        c.Set (computePeak, number == 0 ? 1 : 0);
        return true;
    }
    // Version 2 kept three words a slice (level, mute, solo) and no output number.
    if (ModuleRecordDefaults::Write (K::mixer20, number, level, c.destination) != length)
        return false;
    // The defaults are written first and the stored words laid over them. NewHeader is not called
    // on this path, so the header is the one the defaults bring.
    c.Set (3, 0);
    for (int slice = 0; slice < slices; ++slice)
    {
        // Slice 5 goes from source words 19 to 21 to destination words 24 to 26, and word 27 is
        // cleared.
        const int to = firstSlice + 4 * slice;
        const int from = firstSlice + 3 * slice;
        for (int w = 0; w < 3; ++w)
            c.Take (to + w, from + w);
        c.Set (to + 3, 0);
    }
    // In the packed layout this word came right after the slices, at 4 + 3 * 20 = 64; it moves to
    // 84.
    c.Take (computePeak, firstSlice + 3 * slices);
    return true;
}

bool SampleServerSettings (Conversion& c, int stored) noexcept
{
    constexpr int length = 10;
    constexpr int attackStart = 5, attackEnd = 6, releaseStart = 7, releaseEnd = 8, gain = 9;
    if (stored > 2 || ! c.Fits (length))
        return false;
    c.NewHeader (length);
    c.CopyParameters (length);
    if (stored <= 1)
    {
        // Version 1 had no separate attack end and release start.
        if (c.HasSource (attackEnd))
            c.Take (attackEnd, attackStart);
        // Word 7 takes the stored release end from word 8, so both ends start out equal. It is
        // replaced only if the source reached it; otherwise the default stays.
        if (c.HasSource (releaseStart))
            c.Take (releaseStart, releaseEnd);
    }
    c.Set (gain, halfScale);
    return true;
}

bool GlobalKernelSettings (Conversion& c, int stored) noexcept
{
    constexpr int length = 26;
    constexpr int tempo = 4, firstChoke = 10, lastChoke = 25;
    if ((stored != 2 && stored != 3) || ! c.Fits (length))
        return false;
    // The copy includes the old header words, so NewHeader has to run after it.
    c.CopyWords (0, length);
    c.NewHeader (length);
    // Version 3 needs no more than the new header. In version 2 the tempo is scaled from 10 to 300
    // onto 0 to full scale: 10 gives 0 and 155 gives (155 - 10) / 290, half of full scale. The
    // choke words are cleared even if the source had something there.
    if (stored == 2)
    {
        // Version 2 kept the tempo in beats per minute.
        if (c.HasSource (tempo))
            c.Set (tempo, (int) ((float) (c.Source (tempo) - 10) * (1.0f / 290.0f) * (float) fullScale));
        for (int w = firstChoke; w <= lastChoke; ++w)
            c.Set (w, 0);
    }
    return true;
}

bool CVModulator (Conversion& c, int stored) noexcept
{
    constexpr int length = 10;
    if (stored != 1 || ! c.Fits (length))
        return false;
    c.NewHeader (length);
    c.CopyParameters (length);
    c.Set (9, halfScale);  // am_offset
    return true;
}

// Takes any version. Above version 1 the stored header stays, with its own version byte, and only
// its length is limited; a stored length of 20 becomes 15.
bool SampleOscillator (Conversion& c, int stored) noexcept
{
    constexpr int length = 15;
    if (! c.Fits (length))
        return false;
    c.CopyWords (0, length);
    // The copied length never claims more than the record holds.
    if (c.HasSource (2))
        c.Set (2, std::clamp<int> (c.Source (2), headerWords, length));
    // NewHeader replaces the length clamped above with the full 15, as the four words added here
    // complete the record.
    if (stored <= 1)
    {
        c.NewHeader (length);
        c.Set (11, 3);  // nb_sample_param1
        c.Set (12, 3);  // nb_sample_param2
        c.Set (13, 0);  // sample_id_param1
        c.Set (14, 0);  // sample_id_param2
    }
    return true;
}

// Only version 3 has its slots carried over. Any other version gets a new header and word 3, and
// its slots keep the destination's words.
bool ProgSpec (Conversion& c, int stored) noexcept
{
    constexpr int length = 364;
    constexpr int oldSlotWords = 14;
    if (! c.Fits (length))
        return false;
    c.NewHeader (length);
    c.Take (3, 3);
    if (stored == 3)
        for (int slot = 0; slot < ModuleRecordDefaults::progSpecSlotCount; ++slot)
        {
            // Old slots lie 14 words apart: slot 2 begins 28 words after the first. The new slots
            // have one more field after those 14, set to 0 below.
            const int to = ModuleRecordDefaults::progSpecFirstSlotWord + slot * ModuleRecordDefaults::progSpecSlotWords;
            const int from = ModuleRecordDefaults::progSpecFirstSlotWord + slot * oldSlotWords;
            for (int w = 0; w < oldSlotWords; ++w)
                c.Take (to + w, from + w);
            c.Set (to + oldSlotWords, 0);  // Mode
        }
    return true;
}

// Keeps only word 3 of the stored parameters, whatever the version; words 4 to 23 stay as the
// destination had them.
bool TopSpec (Conversion& c) noexcept
{
    constexpr int length = 25;
    if (! c.Fits (length))
        return false;
    c.NewHeader (length);
    c.Take (3, 3);
    c.Set (24, 0);  // SoftClip
    return true;
}
} // namespace

bool ModuleRecordUpgrade::Upgrade (int kind, int level, int number, int storedVersion, int currentVersion,
                                   std::span<const int16_t> source, std::span<int16_t> destination) noexcept
{
    if (kind < K::keyboard || kind > K::topSpec)
        return false;
    Conversion c (source, destination, currentVersion);
    // The rules return false before their first write when the version or the sizes do not suit
    // them. A kind with a new layout needs a case here, or its old records are refused.
    switch (kind)
    {
        case K::keyboard:             return Keyboard (c, storedVersion);
        case K::oscillator:           return Oscillator (c, storedVersion);
        case K::envelope:             return Envelope (c, storedVersion);
        case K::vca:                  return Vca (c, storedVersion);
        case K::mixer20:              return Mixer20 (c, storedVersion, level, number);
        case K::sampleServerSettings: return SampleServerSettings (c, storedVersion);
        case K::globalKernelSettings: return GlobalKernelSettings (c, storedVersion);
        case K::cvModulator:          return CVModulator (c, storedVersion);
        case K::sampleOscillator:     return SampleOscillator (c, storedVersion);
        case K::progSpec:             return ProgSpec (c, storedVersion);
        case K::topSpec:              return TopSpec (c);
        default:                      return false;
    }
}

} // namespace NORVELL_VEXEL
