/*
 * Turns the stored words of a knob unit into named fields, and converts knob values and parameter
 * ids for those who use them. Read finds the words and passes them to Decode, which reads them by
 * AssignmentSlot position and does not check the pointer.
 */
#include "AssignmentEntry.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/storage/AssignmentSlot.h"
#include "VXD/storage/VXDProgramPreset.h"

#include <cmath>

namespace NORVELL_VEXEL
{
AssignmentEntry AssignmentEntry::Decode (const int16_t* w) noexcept
{
    using S = AssignmentSlot;
    AssignmentEntry e;
    e.type = w[S::type];
    e.track = w[S::target];
    // Level, kind and instance words together are resolved to a single instance number.
    e.module = ModuleInstanceTable::FindInstance (w[S::moduleLevel], w[S::moduleKind], w[S::moduleInstance]);
    e.parameter = w[S::parameterId];
    e.minimum = w[S::start];
    e.maximum = w[S::end];
    e.destination = ModuleInstanceTable::FindInstance (w[S::destinationLevel], w[S::destinationKind], w[S::destinationInstance]);
    e.sourcePort = w[S::sourceOutputPort];
    e.destinationPort = w[S::destinationInputPort];
    e.mode = w[S::mode];
    return e;
}

std::optional<AssignmentEntry> AssignmentEntry::Read (const VXDProgramPreset& program, int knob, int entry) noexcept
{
    const int16_t* words = program.GetAssignmentSlot (knob, entry);
    if (words == nullptr)
        return std::nullopt;
    return Decode (words);
}

uint32_t AssignmentEntry::GetConnectionKey() const noexcept
{
    return ConnectionWord::MakeKey (module, sourcePort, 0, destination, destinationPort);
}

int AssignmentEntry::AbsoluteRaw (float knobValue) const noexcept
{
    // Linear between the ends, cut toward zero: 10 to 110 at 0.25 gives 35. A reversed range works
    // too: 100 to 0 at 0.25 gives 75. A NaN or infinite knob value gives the minimum.
    const double raw = (double) (maximum - minimum) * knobValue + minimum;
    return std::isfinite (raw) ? (int) raw : minimum;
}

int AssignmentEntry::KnobOfParameter (int track, int id) noexcept
{
    // For track 2 the ids are 144, 160 and 176, so id 160 gives knob 1.
    for (int k = 0; k < followedKnobs; ++k)
        if (id == KnobParameterId (track, k))
            return k;
    return -1;
}

} // namespace NORVELL_VEXEL
