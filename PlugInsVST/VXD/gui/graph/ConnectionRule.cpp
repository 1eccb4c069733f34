/*
 * Decides whether two module ends may be joined, and converts connection keys and amounts to the
 * forms the program stores. The functions keep no state; CanConnect only reads the table it is
 * given.
 */
#include "ConnectionRule.h"

#include "GraphPortModel.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/modules/connections/ConnectionWord.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
bool ConnectionRule::CanConnect (int source, int sourcePin, int destination, int destinationPort, const ConnectionManager* table) noexcept
{
    const int sourceKind = ModuleInstanceTable::GetKind (source), destinationKind = ModuleInstanceTable::GetKind (destination);
    const int inputKind = GraphPortModel::GetInputPortKind (destinationKind, destinationPort);
    const int outputKind = GraphPortModel::GetOutputPinKind (sourceKind, sourcePin);
    if (! GraphPortModel::IsPortKindCompatible (outputKind, inputKind))
        return false;
    // Without a table only the pin kinds are judged.
    if (table == nullptr)
        return true;
    // The table stores port numbers, not pins, so the pin is converted before the comparison.
    const int sourcePort = GraphPortModel::PinToPortIndex (sourceKind, sourcePin);
    for (int i = 0; i < table->GetConnectionCount(); ++i)
    {
        const uint32_t w = table->GetEntries()[i].word;
        if (ConnectionWord::GetSourcePort (w) == sourcePort && ConnectionWord::GetDestinationInstance (w) == destination
            && ConnectionWord::GetDestinationPort (w) == destinationPort
            && (inputKind == GraphPortModel::inAudio || ConnectionWord::GetSourceInstance (w) == source))
            return false;
    }
    return true;
}

// Key 0x523141 gives Pack the values 20, 1, 3, 5 and 2 in argument order. The other three
// arguments are zero, so the word holds nothing beyond what the key names.
uint32_t ConnectionRule::KeyToWord (uint32_t key) noexcept
{
    return ConnectionWord::Pack (0, (int) ((key >> 4) & 0x7fu), (int) (key & 0xfu), (int) ((key >> 12) & 0xfu), (int) ((key >> 20) & 0x7fu),
                                 (int) ((key >> 16) & 0xfu), 0, 0);
}

// Converting NaN to an integer is undefined, so non-finite input becomes 0. Clamping keeps the
// result within 16 bits, and the cast drops the fraction: 0.001 gives 16.256, stored as 16.
int16_t ConnectionRule::AmountToWord (double amount) noexcept
{
    if (! std::isfinite (amount))
        return 0;
    return (int16_t) (int) (std::clamp (amount, -1.0, 1.0) * 16256.0);
}

} // namespace NORVELL_VEXEL
