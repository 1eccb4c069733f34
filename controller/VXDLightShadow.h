#pragma once

#include <atomic>

namespace NORVELL_VEXEL
{
/** The shadow of the engine state the controller's lights show, kept by the
    feedback manager: the threads that set parameters write it, the audio
    thread's tick and the refreshes read it. */
struct VXDLightShadow
{
    std::atomic<int> queuedPattern { -1 }, queuedBank { -1 }, currentPattern { 0 }, currentBank { 0 };
    std::atomic<int> selectedInstrument { 0 }, playheadStep { -1 }, songPosition { 0 }, queuedSongPosition { -1 };
    std::atomic<int> stepPage { 0 }, copyMode { 0 };
    std::atomic<bool> recordBlink { false }, recordIdle { true }, songMode { false }, lengthView { false };
    std::atomic<bool> soloActive { false }, muteActive { false }, patternBankRefresh { false };
    std::atomic<bool> latches[6] {};

    std::atomic<bool> fullRefreshRequested { false };
    /** Blocks until the step lights are refreshed (0: none due). */
    std::atomic<int> stepCountdown { 0 };
};

} // namespace NORVELL_VEXEL
