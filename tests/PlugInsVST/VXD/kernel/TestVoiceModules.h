#pragma once

#include "VXD/modules/runtime/ModuleSlot.h"

namespace NORVELL_VEXEL
{
class ModuleCatalogue;
class ModuleDispatchTable;
struct PortBuffer;
}

namespace vexel_test
{
/** The state of every small test module: the port table right after the
    ModuleSlot part, then what the tests read back. */
struct TestVoiceModule : NORVELL_VEXEL::ModuleSlot
{
    NORVELL_VEXEL::PortBuffer* ports[10] {};
    int note = -1;
    int velocity = -1;
    float gate = 0.0f;
    int blocks = 0;
    int releaseLeft = 0;
    bool running = false;
};

/** Small stand-ins of the voice modules, enough to watch the graph run:
    - Keyboard (kind 2): keeps the note the voice gives it; its gate output
      carries the voice's gate; pitch outputs carry note / 128;
    - Oscillator (3): fills its audio output with `oscillatorLevel`;
    - Filter (4): copies its first audio input to its output;
    - Envelope (6): runs while its gate input (first connection) is high, then
      `releaseBlocks` more blocks; with `holdBlocks` above 0 it ends after that
      many blocks whatever its gate (a one-shot);
    - Vca (7): adds its audio input to both outputs (the track pair), halved
      while its mode byte says gate off;
    - Lfo (8) and KeyTrigg (1): write 0.25 to their first output.
    Each counts its Init, process and release calls per instance. */
struct TestVoiceModules
{
    /** False when a kind's state does not fit its class. */
    static bool Register (NORVELL_VEXEL::ModuleDispatchTable& table, const NORVELL_VEXEL::ModuleCatalogue* catalogue);
    static void Reset();

    static int initCount[128];
    static int processCount[128];
    static int releaseCount[128];
    static float oscillatorLevel;
    static int releaseBlocks;
    static int holdBlocks;
};

} // namespace vexel_test
