#pragma once

#include "VXD/modules/connections/ConnectionManager.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class Program;
struct ModuleConnectionEntry;
struct ModuleSlot;
struct PortBuffer;

/** How a program's connection graph becomes running modules: the module
    states of a level, the lazy binding of every connection to a private,
    reference-counted buffer on its source output, the calls into a module's
    process with its connection view, and the moves of module tables after the
    graph is rebuilt. The order and the counts come from the program's
    connection table. Nothing here allocates memory; module states and buffers
    come from the kernel's pools. */
class ModuleGraph
{
public:
    static constexpr int voiceLevel = 0;
    static constexpr int programLevel = 1;
    static constexpr int globalLevel = 2;
    static constexpr int effectKind = 49;
    static constexpr int fxMixerKind = 48;
    static constexpr int voiceTableSize = 20;
    static constexpr int programTableSize = 16;

    /** What a module's process is given: its first connection (-1 none), that
        entry, and the connections per input from its first input on. */
    struct ConnectionView
    {
        int first = -1;
        const ModuleConnectionEntry* entry = nullptr;
        const uint8_t* counts = nullptr;
    };

    /** Module states for the voice level (positions 0..V-1 into `table`) or the
        program level (positions V..V+P-1 into table index position - V). Effect
        and FXMixer instances are left null unless the program runs its own
        effects. 0, or -1 at the first instance whose kind has no class or whose
        class is empty (the entries after it are left as they were). */
    static int AllocateLevelModules (Program& program, ModuleSlot** table, int level) noexcept;

    /** Binds every connection (level 1: only those with a program-level source)
        to the buffer of its source output, taking a buffer from the pool the
        first time an output is read, and counts one reference per connection.
        0, or -2 when the pool has no buffer left. A connection from an Effect
        or FXMixer is the fatal error (-14, 15). */
    static int BindConnections (Program& program, int level, ModuleSlot* const* voiceTable,
                                ModuleSlot* const* programTable, PortBuffer** sources) noexcept;

    /** Fills the output buffer of every voice-level source with 0 (a voice restart with its modules kept). */
    static void ResetConnectionSources (Program& program, PortBuffer* const* sources) noexcept;

    /** Returns every module of a table to its class (running its release first
        when the flag is 1) and empties the table. */
    static void ReleaseLevelModules (Program& program, ModuleSlot** table, int tableSize, int releaseFlag) noexcept;

    /** Puts each module of a null-terminated list at its instance's place in the program table. */
    static void PlaceProgramModules (Program& program, ModuleSlot* const* list, ModuleSlot** programTable) noexcept;

    /** After a rebuild with `remap`: moves the modules of a table from order
        positions oldBase.. to their new positions newBase.. . A module whose
        position is gone is released. */
    static void RemapModuleTable (Program& program, const ConnectionManager::RemapTable& remap, ModuleSlot** table,
                                  int tableSize, int oldBase, int oldCount, int newBase, int newCount) noexcept;

    /** The connection view of an instance. */
    static ConnectionView GetModuleConnections (const Program& program, int instance) noexcept;

    /** Runs a module's voice-path process with its connection view and the
        source buffers of its connections. */
    static void ProcessModule (const Program& program, ModuleSlot& module, int instance, PortBuffer* const* sources) noexcept;

    /** A fresh module state for an instance of the program (null: no class or none left). */
    static ModuleSlot* AllocateModule (Program& program, int instance) noexcept;
    /** Release hook when asked, then back to its class. */
    static void ReleaseModule (Program& program, ModuleSlot* module, bool runRelease) noexcept;

    /** True when the source port of a kind carries audio (Audio or Sync); false for modulation. */
    static bool IsAudioPort (const Program& program, int kind, int port) noexcept;
    /** A fresh pool buffer of the port's sort, installed as the module's output;
        null when the pool is empty or the module has no such port. */
    static PortBuffer* MakeOutputBuffer (Program& program, ModuleSlot& module, int port, bool audio) noexcept;
    /** Gives a buffer back when no connection reads it any more, and resets the output that held it. */
    static void DropSourceReference (Program& program, ModuleSlot* module, int port, PortBuffer* buffer, bool audio) noexcept;

    static int InstanceKind (const Program& program, int instance) noexcept;
    static int InstanceLevel (const Program& program, int instance) noexcept;

    ModuleGraph() = delete;
};

} // namespace NORVELL_VEXEL
