#pragma once

#include "VXD/modules/runtime/BitField.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The Lfo's (kind 8) DSP value block, in engine record words. */
namespace LfoWords
{
    constexpr int mode = 6;            ///< "synth type" (integer); mode 2 runs 1.824 times faster
    constexpr int rate = 7;            ///< Hz
    constexpr int syncedDivision = 8;  ///< the tempo-synced note value of "rate"
    constexpr int shape = 9;           ///< integer: 0 ramp, 1 square, 2 sine, 3 triangle, 4 and 5 random
    constexpr int width = 10;          ///< 0..1
    constexpr int syncToTempo = 11;    ///< "sync midi on", as a float
    constexpr int rateRange = 12;      ///< 2 = fast
    constexpr int delay = 13;          ///< ms
    constexpr int fadeIn = 14;         ///< ms
    constexpr int periodSamples = 16;  ///< integer: the sample rate over the rate
    /** Messaging word: "enable_messaging" in the low half (LOAD fills it from the
        "feedback info" column) and "message_rate" in the high half. */
    constexpr int messaging = 17;
    constexpr uint16_t messagingEnableField = MakeFieldDescriptor (16, 0);
    constexpr uint16_t messageRateField = MakeFieldDescriptor (16, 16);

    constexpr int wordCount = 18;

    constexpr int fastMode = 2;
    constexpr float fastModeFactor = 1.824f;
    constexpr float fastRateRange = 2.0f;
} // namespace LfoWords

} // namespace NORVELL_VEXEL
