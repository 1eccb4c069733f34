#pragma once

namespace NORVELL_VEXEL
{
/** The controller's light codes, as the feedback manager sets them. Steps
    are lights 0 to 15, the patterns 16 to 31 and the banks 32 to 35. */
namespace LightCodes
{
    inline constexpr int firstPattern = 16;
    inline constexpr int firstBank = 32;
    inline constexpr int pair[2] = { 36, 37 };
    inline constexpr int select = 38;
    inline constexpr int solo = 39;
    inline constexpr int mute = 40;
    inline constexpr int liveEffect[6] = { 41, 42, 43, 92, 93, 94 };
    inline constexpr int secondHalf = 44;
    inline constexpr int song = 45;
    inline constexpr int loop = 46;
    inline constexpr int accent = 47;
    inline constexpr int copy = 48;
    inline constexpr int tempo = 49;
    inline constexpr int record = 50;
    inline constexpr int stop = 51;
    inline constexpr int recordButton = 52;
    inline constexpr int firstPad = 53;
    inline constexpr int firstInstrument = 61;
    inline constexpr int firstStepPage = 84;
    inline constexpr int jog[3] = { 88, 89, 90 }; // jog modes 2, 1, 0
    inline constexpr int tune = 91;
    inline constexpr int copyMode[2] = { 95, 96 }; // copy modes 2 and 1
    // The step keys' mode lights of the small controller (modes 1, 2 and 0).
    inline constexpr int stepKeyMode[3] = { 69, 70, 71 };
} // namespace LightCodes

} // namespace NORVELL_VEXEL
