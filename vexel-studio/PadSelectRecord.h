#pragma once

#include "ContextDrivingRecord.h"

namespace NORVELL_STUDIO
{
/** A pad's fifth record: stored and sent like an assignment record (record
    type 1), and, while the pads are in their "Select" context, the record
    that makes the pad's index the track context (value = pad index, mode 0). */
class PadSelectRecord final : public ContextDrivingRecord
{
};

} // namespace NORVELL_STUDIO
