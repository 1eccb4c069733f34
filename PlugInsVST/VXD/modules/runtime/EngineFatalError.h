#pragma once

#include <atomic>
#include <cstdint>

namespace NORVELL_VEXEL
{
/** The two codes that identify one broken engine invariant. */
struct FatalErrorCodes
{
    int32_t first;
    int32_t second;
};

/** The fatal error pairs raised by the kernel core. */
namespace EngineFatalCode
{
    constexpr FatalErrorCodes unknownLongCommand { 54, 18 };
    constexpr FatalErrorCodes extendedCommandRefused { 4, 23 };
    constexpr FatalErrorCodes incompleteCommand { 4, 0x12345678 };
    constexpr FatalErrorCodes noBufferForEffect { 6, 17 };
    constexpr FatalErrorCodes noBufferForSend { 5, 15 };
    constexpr FatalErrorCodes holdInWrongState { -1, 0x56789ABC };
    constexpr FatalErrorCodes portFreeListCorrupt { 42, 54 };
    constexpr FatalErrorCodes badPortLayout { 4660, 9029 };
    constexpr FatalErrorCodes delayRegionOutOfRange { -1, (int32_t) 0x9ABCDEF0u };
    constexpr FatalErrorCodes noDelayLine { 35, 28 };
    constexpr FatalErrorCodes nullGateSource { 22, 14 };
    constexpr FatalErrorCodes effectClassOutOfRange { 30, 51 };
    constexpr FatalErrorCodes noStateForEffect { 30, 11 };
} // namespace EngineFatalCode

/** The fatal error record of one kernel. Raising it stops that kernel: it
    renders silence from then on, executes no further command and starts no
    voice; other kernels of the process are not affected, and a new kernel
    starts clean.

    Raise does return (the engine never unwinds the audio thread): every caller
    leaves its work at once, and the block loop checks IsStopped after each of
    its steps. The first pair raised is kept; later ones are consequences. The
    codes may be read from any thread once IsStopped is true. */
class EngineFatalError
{
public:
    EngineFatalError() = default;
    EngineFatalError (const EngineFatalError&) = delete;
    EngineFatalError& operator= (const EngineFatalError&) = delete;

    void Raise (int32_t firstCode, int32_t secondCode) noexcept;
    void Raise (FatalErrorCodes codes) noexcept { Raise (codes.first, codes.second); }

    bool IsStopped() const noexcept { return stopped.load (std::memory_order_acquire); }
    int32_t GetFirstCode() const noexcept { return firstCode.load (std::memory_order_relaxed); }
    int32_t GetSecondCode() const noexcept { return secondCode.load (std::memory_order_relaxed); }
    FatalErrorCodes GetCodes() const noexcept { return { GetFirstCode(), GetSecondCode() }; }

private:
    std::atomic<int32_t> firstCode { 0 };
    std::atomic<int32_t> secondCode { 0 };
    std::atomic<bool> stopped { false };
};

} // namespace NORVELL_VEXEL
