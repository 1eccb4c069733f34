#pragma once

#include "VXD/modules/handlers/ModuleParameterHandlers.h"

#include <cstdint>
#include <span>

namespace NORVELL_VEXEL
{
/** The LOAD of an effect kind: its SET handler run over the record's columns in
    a fixed order, so that a loaded state is the state the same edits would
    have made. A project saved and loaded again then sounds as it did. */
class EffectColumnLoader
{
public:
    /** False, with the state unchanged, for a record without a short header;
        columns past the record's length read as 0. */
    static bool Load (const int16_t* record, int lengthWords, ModuleStateWords state, const ModuleHandlerContext& context,
                      std::span<const int> columns, ModuleSetHandler set) noexcept;

    EffectColumnLoader() = delete;
};

} // namespace NORVELL_VEXEL
