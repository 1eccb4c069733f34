/*
 * Turns raw transport numbers into play-head data in two steps: Compute fills a plain Fields
 * record, and ToPositionInfo copies that record into JUCE's PositionInfo. The frame-rate kind
 * links the two, so a kind changed in FrameRateFromCode must be changed in the switch of
 * ToPositionInfo as well.
 */
#include "HostPlayPosition.h"

namespace NORVELL_VEXEL
{
// Kinds do not follow the order of the codes: code 4 gives kind 4, but code 5 gives kind 3. Codes
// 1 and 7 share kind 0 and differ only in the rate. No case gives a rate of 0, so Compute can
// divide by it.
HostPlayPosition::FrameRate HostPlayPosition::FrameRateFromCode (int32_t code) noexcept
{
    switch (code)
    {
        case 1: return { 0, 24.0 };
        case 2: return { 1, 25.0 };
        case 3: return { 2, 29.97002997 };
        case 4: return { 4, 29.97002997 };
        case 5: return { 3, 30.0 };
        case 6: return { 5, 30.0 };
        case 7: return { 0, 23.976 };
        default: return { unknownFrameRateKind, 24.0 };
    }
}

HostPlayPosition::Fields HostPlayPosition::Compute (double tempo, int numerator, int denominator, bool playing,
                                                    int64_t ticks, int32_t frameRateCode, int64_t frameOffset) noexcept
{
    Fields fields;
    fields.tempo = tempo;
    fields.numerator = numerator;
    fields.denominator = denominator;
    fields.isPlaying = playing;
    // At 120 beats a minute, 1920000 ticks are 2 quarter notes, and 1920000 × 0.0000625 / 120
    // gives 1 second.
    fields.ppqPosition = double (ticks) / ticksPerQuarterNote;
    // 60 / 960000 seconds per tick at one beat a second; a host that reports
    // no tempo gets time 0 rather than an infinity.
    fields.timeInSeconds = tempo > 0.0 ? double (ticks) * 0.0000625 / tempo : 0.0;
    // The inputs hold neither a bar start nor a recording state, so both are reported as fixed
    // values.
    fields.ppqPositionOfLastBarStart = 0.0;
    fields.isRecording = false;
    fields.frameRate = FrameRateFromCode (frameRateCode);
    // An offset of 48 frames with code 1 gives 48 / 24 = 2 seconds.
    fields.editOriginTime = double (frameOffset) / fields.frameRate.framesPerSecond;
    return fields;
}

juce::AudioPlayHead::PositionInfo HostPlayPosition::ToPositionInfo (const Fields& fields)
{
    using Rate = juce::AudioPlayHead::FrameRate;

    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (fields.tempo);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { fields.numerator, fields.denominator });
    info.setTimeInSeconds (fields.timeInSeconds);
    info.setEditOriginTime (fields.editOriginTime);
    info.setPpqPosition (fields.ppqPosition);
    info.setPpqPositionOfLastBarStart (fields.ppqPositionOfLastBarStart);
    info.setIsPlaying (fields.isPlaying);
    info.setIsRecording (fields.isRecording);

    Rate rate;
    switch (fields.frameRate.kind)
    {
        // Kind 0 stands for both 24 and 23.976, so the rate itself decides whether the pull-down
        // is added.
        case 0: rate = fields.frameRate.framesPerSecond < 24.0 ? Rate().withBaseRate (24).withPullDown() : Rate().withBaseRate (24); break;
        case 1: rate = Rate().withBaseRate (25); break;
        case 2: rate = Rate().withBaseRate (30).withPullDown(); break;
        case 3: rate = Rate().withBaseRate (30); break;
        case 4: rate = Rate().withBaseRate (30).withPullDown().withDrop(); break;
        case 5: rate = Rate().withBaseRate (30).withDrop(); break;
        default: break; // base rate 0: the unknown type
    }
    info.setFrameRate (rate);
    return info;
}

} // namespace NORVELL_VEXEL
