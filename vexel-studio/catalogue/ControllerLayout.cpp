#include "ControllerLayout.h"

namespace vexel_studio_resources
{
namespace
{
constexpr ControlBox switchBoxes[ControllerLayout::switchCount] = {
    // 0-15 the step keys along the top
    { 58, 30, 20, 24 }, { 84, 30, 20, 24 }, { 110, 30, 20, 24 }, { 138, 30, 20, 24 },
    { 164, 30, 20, 24 }, { 190, 30, 20, 24 }, { 216, 30, 20, 24 }, { 242, 30, 20, 24 },
    { 270, 30, 20, 24 }, { 297, 30, 20, 24 }, { 323, 30, 20, 24 }, { 350, 30, 20, 24 },
    { 375, 30, 20, 24 }, { 402, 30, 20, 24 }, { 429, 30, 20, 24 }, { 455, 30, 20, 24 },
    // 16-31 the pattern keys, a ring around the jog wheel
    { 483, 80, 17, 17 }, { 507, 85, 17, 17 }, { 525, 98, 17, 17 }, { 539, 115, 17, 17 },
    { 541, 139, 17, 17 }, { 539, 163, 17, 17 }, { 525, 181, 17, 17 }, { 507, 195, 17, 17 },
    { 483, 198, 17, 17 }, { 459, 195, 17, 17 }, { 443, 179, 17, 17 }, { 427, 163, 17, 17 },
    { 427, 139, 17, 17 }, { 427, 115, 17, 17 }, { 441, 97, 17, 17 }, { 459, 83, 17, 17 },
    // 32-35 banks A to D
    { 400, 105, 17, 17 }, { 397, 128, 17, 17 }, { 398, 150, 17, 17 }, { 400, 173, 17, 17 },
    // 36 Right, 37 Left
    { 269, 63, 20, 15 }, { 243, 63, 20, 15 },
    // 38 Select, 39 Solo, 40 Mute
    { 58, 200, 20, 27 }, { 146, 200, 20, 27 }, { 120, 200, 20, 27 },
    // 41 Filter, 42 Slicer, 43 Roller
    { 163, 117, 27, 18 }, { 163, 137, 27, 18 }, { 163, 157, 27, 18 },
    // 44 1-8/9-16, 45 Song, 46 Loop On, 47 Accent, 48 Erase
    { 93, 200, 20, 27 }, { 422, 78, 17, 17 }, { 336, 78, 20, 15 }, { 243, 83, 20, 15 }, { 269, 83, 20, 15 },
    // 49 Tap, 50 Play, 51 Stop, 52 Record
    { 164, 68, 25, 25 }, { 125, 68, 28, 25 }, { 92, 68, 25, 25 }, { 59, 68, 25, 25 },
    // 53 the jog wheel's push, 54 the loop knob's push
    { 465, 120, 55, 55 }, { 363, 68, 25, 25 },
};

constexpr int trackColumns[8] = { 65, 129, 192, 256, 319, 383, 447, 511 };
constexpr int trackRows[8][3] = {
    { 240, 278, 316 }, { 240, 278, 316 }, { 240, 278, 316 }, { 241, 278, 316 },
    { 241, 278, 316 }, { 241, 280, 316 }, { 241, 280, 316 }, { 241, 280, 316 },
};

constexpr ControlBox otherKnobs[12] = {
    // 24 TrackVol, 25 TrackPan, 26 TrckAux1, 27 TrckAux2, 28 TrackRes, 29 TrackCut
    { 407, 198, 25, 25 }, { 364, 198, 25, 25 }, { 321, 198, 25, 25 }, { 279, 198, 25, 25 }, { 236, 198, 25, 25 }, { 193, 198, 25, 25 },
    // 30 WheelRot, 31 Mstr Vol, 32 Mstr Shu, 33 LoopMvRt, 34 LoopSize, 35 Tempo
    { 465, 120, 55, 55 }, { 526, 30, 25, 25 }, { 488, 30, 25, 25 }, { 363, 68, 25, 25 }, { 303, 68, 25, 25 }, { 201, 68, 25, 25 },
};

constexpr int padColumns[ControllerLayout::padCount] = { 55, 119, 183, 247, 310, 374, 438, 501 };
} // namespace

ControlBox ControllerLayout::Switch (int id) noexcept
{
    return id >= 0 && id < switchCount ? switchBoxes[id] : ControlBox {};
}

ControlBox ControllerLayout::Knob (int id) noexcept
{
    if (id < 0 || id >= knobCount)
        return {};
    if (id < 24)
    {
        const int track = id / 3;
        return { trackColumns[track], trackRows[track][id % 3], 25, 25 };
    }
    return otherKnobs[id - 24];
}

ControlBox ControllerLayout::Pad (int id) noexcept
{
    return id >= 0 && id < padCount ? ControlBox { padColumns[id], 355, 45, 45 } : ControlBox {};
}

ControlBox ControllerLayout::TouchPad() noexcept
{
    return { 60, 120, 88, 53 };
}

} // namespace vexel_studio_resources
