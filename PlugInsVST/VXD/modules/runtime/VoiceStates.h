#pragma once

namespace NORVELL_VEXEL
{
/** The states of one of the kernel's voices, as the kernel keeps them in a
    voice's state word and reports them to the modules
    (KernelMessenger::GetVoiceState). */
struct VoiceStates
{
    static constexpr int stateUnused = 1;
    static constexpr int stateStopped = 2;
    static constexpr int stateStarted = 3;
    static constexpr int stateFinished = 4;
    static constexpr int stateGateOn = 5;
    static constexpr int stateSounding = 6;
    static constexpr int stateGateOff = 7;
    static constexpr int stateFastReleaseRequested = 8;
    static constexpr int stateFastRelease = 9;
    static constexpr int stateReleasing = 10;
};

} // namespace NORVELL_VEXEL
