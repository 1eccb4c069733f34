/*
 * Converts a module connection between its stored form of eight 16-bit words and the packed entry
 * used at run time. The stored form names each module by level, kind and number, the entry by its
 * instance index, and the catalogue translates between them. Decode and Encode must therefore
 * agree on which byte holds what.
 */
#include "ModuleConnection.h"

#include "VXD/modules/runtime/ModuleCatalogue.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr uint16_t flagField = MakeFieldDescriptor (1, 3);
constexpr uint16_t subIndexField = MakeFieldDescriptor (4, 28);

int Low (int16_t word) noexcept { return (uint16_t) word & 0xff; }
int High (int16_t word) noexcept { return ((uint16_t) word >> 8) & 0xff; }
// Both parts are cut to 8 bits, so Pack (1, 2) gives 0x0102 and larger values lose their upper
// bits.
int16_t Pack (int high, int low) noexcept { return (int16_t) (uint16_t) (((high & 0xff) << 8) | (low & 0xff)); }

// An index above the connectable limit becomes -1, and a negative lookup result passes through, so
// callers need only test for a negative value.
int Resolve (const ModuleCatalogue& catalogue, int level, int kind, int number) noexcept
{
    const int instance = GetModuleInstanceIndex (catalogue, level, kind, number);
    return instance <= ModuleConnection::maxConnectableInstance ? instance : -1;
}
} // namespace

int ModuleConnection::Decode (const int16_t stored[storedWords], const ModuleCatalogue& catalogue, ModuleConnectionEntry& out) noexcept
{
    const int source = Resolve (catalogue, High (stored[0]), Low (stored[1]), High (stored[1]));
    const int destination = Resolve (catalogue, High (stored[3]), Low (stored[4]), High (stored[4]));
    // Both ends are checked before out is written, so a failed decode leaves the entry as it was.
    if (source < 0 || destination < 0)
        return -1;

    uint32_t word = 0;
    word = BitSetField (word, (uint32_t) High (stored[2]), ModuleConnectionEntry::signalClassField);
    word = BitSetField (word, (uint32_t) Low (stored[0]), flagField);
    word = BitSetField (word, (uint32_t) source, ModuleConnectionEntry::sourceInstanceField);
    word = BitSetField (word, (uint32_t) Low (stored[2]), ModuleConnectionEntry::sourcePortField);
    word = BitSetField (word, (uint32_t) Low (stored[3]), ModuleConnectionEntry::modeField);
    word = BitSetField (word, (uint32_t) destination, ModuleConnectionEntry::destinationInstanceField);
    word = BitSetField (word, (uint32_t) Low (stored[5]), ModuleConnectionEntry::destinationPortField);
    word = BitSetField (word, (uint32_t) High (stored[5]), subIndexField);

    out.word = word;
    out.amount = stored[6];
    out.secondValue = stored[7];
    return 0;
}

// Mirrors Decode byte for byte: a field moved in one has to move in the other, or stored
// connections read back wrongly.
void ModuleConnection::Encode (const ModuleConnectionEntry& entry, const ModuleCatalogue& catalogue, int16_t stored[storedWords]) noexcept
{
    const int source = entry.GetSourceInstance();
    const int destination = entry.GetDestinationInstance();
    const uint32_t word = entry.word;

    stored[0] = Pack (catalogue.GetInstanceLevel (source), (int) GetBitField (word, flagField));
    stored[1] = Pack (catalogue.GetInstanceNumber (source), catalogue.GetInstanceKind (source));
    stored[2] = Pack ((int) GetBitField (word, ModuleConnectionEntry::signalClassField), entry.GetSourcePort());
    stored[3] = Pack (catalogue.GetInstanceLevel (destination), entry.GetMode());
    stored[4] = Pack (catalogue.GetInstanceNumber (destination), catalogue.GetInstanceKind (destination));
    stored[5] = Pack ((int) GetBitField (word, subIndexField), entry.GetDestinationPort());
    stored[6] = entry.amount;
    stored[7] = entry.secondValue;
}

} // namespace NORVELL_VEXEL
