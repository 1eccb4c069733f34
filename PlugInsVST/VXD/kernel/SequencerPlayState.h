#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The transport values that the sequencer's parts share: written by the
    transport (SequencerEngine), read by the step scheduler, the lanes and the
    roller. Positions are in beats (quarter notes) unless named otherwise. */
struct SequencerPlayState
{
    int request = 0;                 // 0 stop, 1 play, 2 pause
    int length = 16;                 // pattern length in steps, 1 to 64
    double stepsPerBeat = 4.0;
    int currentStep = -2;            // step being played
    int previousStep = 0;
    int loopStep = 0;                // the step actually played while a loop is on
    int loopStart = 0;
    bool loopActive = false;
    double position = 0.0;           // swung musical position
    double target = 0.0;             // position at the end of this block
    double runningPosition = 0.0;    // unswung position
    int blockInStep = 0;             // blocks since the current step began
    int stepBlocks = 0;              // length of the current step in whole blocks
    int gridCorrection = 0;          // blocks by which the grid point lies after the step's centre block (0 or 1)
    bool firstBlock = true;          // the first advancing block after a start
    int bank = 0;
    int pattern = 0;
    float velocityScale = 1.0f;      // from swing
    double beatDuration = 0.5;       // seconds per beat
    double stepDuration = 0.0;       // seconds of the current step, swing included
    double blockSeconds = 32.0 / 44100.0;
    int laneInterpolationSteps = 0;
};
} // namespace NORVELL_VEXEL
