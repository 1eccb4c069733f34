#pragma once

#include "ModuleHandlerContext.h"
#include "ModuleStateWords.h"
#include "ParameterReport.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** A kind's SET handler: applies one raw parameter word of one record column to
    the module state, says how to show it and which state words changed. A
    column the kind does not know changes nothing and reports nothing. The
    caller clears the report before the call. */
using ModuleSetHandler = void (*) (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                   const ModuleHandlerContext& context);

/** A kind's LOAD handler: fills the module state from a whole stored record of
    `lengthWords` words (header included). False when the record cannot be
    loaded (too short for its header or payload); the state is then unchanged. */
using ModuleLoadHandler = bool (*) (const int16_t* record, int lengthWords, ModuleStateWords state,
                                    const ModuleHandlerContext& context);

/** The two per-kind handler tables (one SET and one LOAD handler for every kind
    code 0 to 104; kinds without code hold the shared no-op handlers) and the
    entry points through which the GUI side, the parameter mapper and the
    kernel run them. Nothing here allocates: the kernel calls these on the
    audio thread. */
class ModuleParameterHandlers
{
public:
    static constexpr int kindCount = 105;

    /** The handlers of a kind; the no-op handlers for kinds without code and for
        codes outside 0..104. */
    static ModuleSetHandler GetSetHandler (int kind) noexcept;
    static ModuleLoadHandler GetLoadHandler (int kind) noexcept;
    static bool HasSetHandler (int kind) noexcept { return GetSetHandler (kind) != &NoOpSet; }
    static bool HasLoadHandler (int kind) noexcept { return GetLoadHandler (kind) != &NoOpLoad; }

    /** Runs the SET handler of `kind`. */
    static void Set (int kind, int raw, int column, ParameterReport& report, ModuleStateWords state,
                     const ModuleHandlerContext& context) noexcept;

    /** Runs the LOAD handler of `kind` on a record. */
    static bool Load (int kind, const int16_t* record, int lengthWords, ModuleStateWords state,
                      const ModuleHandlerContext& context) noexcept;

    /** Loads a stored record into a module state, taking the kind from the
        record's header (either form). False for a record shorter than its
        header, a kind without a LOAD handler, or a record its handler refuses. */
    static bool LoadRecord (const int16_t* record, int lengthWords, ModuleStateWords state,
                            const ModuleHandlerContext& context) noexcept;

    /** Words of the engine record (the 6 header words included) that a kind's
        handlers fill: how large its DSP value block must be. 0 for kinds
        without handlers. */
    static int GetStateWordCount (int kind) noexcept;

    static void NoOpSet (int, int, ParameterReport&, ModuleStateWords, const ModuleHandlerContext&) noexcept {}
    static bool NoOpLoad (const int16_t*, int, ModuleStateWords, const ModuleHandlerContext&) noexcept { return false; }

    ModuleParameterHandlers() = delete;
};

} // namespace NORVELL_VEXEL
