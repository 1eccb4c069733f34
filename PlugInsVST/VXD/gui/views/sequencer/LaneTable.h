#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The 39 lanes of a track as the lane editor edits them: lanes 0 to 35 hold
    four sub-step values per step (floats 0 to 1, -2 unset) and follow a
    host parameter of the track; 36 repeat, 37 step position and 38 velocity
    hold one byte per step. Each lane writes through its own pattern action
    type. Codes outside 0 to 38 have no lane. */
class LaneTable
{
public:
    static constexpr int laneCount = 39;
    static constexpr int firstLane = 0;
    static constexpr int instrumentParameterLane = 6;
    static constexpr int panLane = 3;
    static constexpr int volumeLane = 2;
    static constexpr int aux1Lane = 4;
    static constexpr int aux2Lane = 5;
    static constexpr int firstFx1Lane = 12;
    static constexpr int firstFx2Lane = 24;
    static constexpr int repeatLane = 36;
    static constexpr int stepPositionLane = 37;
    static constexpr int velocityLane = 38;
    static constexpr float unset = -2.0f;
    static constexpr uint8_t onTheGrid = 128;

    /** How the editor draws a lane (also the row's background). */
    enum DisplayKind
    {
        pitchDisplay = 0,      // marks on a two-octave scale
        bipolarDisplay = 1,    // sub-step bars from the middle
        centredDisplay = 2,    // step bars from the middle
        stepBarsDisplay = 3,   // step bars from the bottom
        subStepBarsDisplay = 4 // sub-step bars from the bottom
    };

    static bool IsLane (int lane) noexcept { return lane >= firstLane && lane < laneCount; }
    static bool IsByteLane (int lane) noexcept { return lane >= repeatLane && lane <= velocityLane; }
    /** 1 for the byte lanes, else 4. */
    static int SlotsPerStep (int lane) noexcept { return IsByteLane (lane) ? 1 : 4; }
    /** The track's parameter the lane follows; -1 for the byte lanes and codes without a lane. */
    static int HostParameter (int lane, int track) noexcept;
    /** The pattern action type that writes the lane; -1 without a lane. */
    static int ActionType (int lane) noexcept;

    /** The byte a value 0 to 1 of a byte lane stores: repeat x 10, position x 255, velocity x 127. */
    static uint8_t ToByte (int lane, float value) noexcept;
    /** The value of a byte lane's byte, as the editor shows it. */
    static float FromByte (int lane, uint8_t byte) noexcept;
    /** What the eraser leaves: no trig (0) on the velocity lane, no repeat on
        the repeat lane, the grid (128/255) on the position lane, unset on the others. */
    static float ErasedValue (int lane) noexcept;

    /** Lane 6 shows the pitch layout while the track's instrument is an analog or physical-model one. */
    static bool UsesPitchLayout (int lane, int generatorKind) noexcept;
    static DisplayKind GetDisplayKind (int lane, int generatorKind) noexcept;

    LaneTable() = delete;
};

} // namespace NORVELL_VEXEL
