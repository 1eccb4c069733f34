/*
 * Fills a record header from the instance list and gives bounds-checked access to its value block.
 */
#include "ModuleInstance.h"

#include "KernelGlobals.h"
#include "ModuleCatalogue.h"

namespace NORVELL_VEXEL
{
void ModuleInstance::Init (int row, int instance, KernelGlobals* kernelGlobals) noexcept
{
    globals = kernelGlobals;
    connectionsIn = 0;
    connectionsOut = 0;
    clearedByte = 0;
    phase = 0;
    trackRow = (uint8_t) row;
    instanceIndex = (uint16_t) instance;

    const ModuleCatalogue* catalogue = kernelGlobals != nullptr && kernelGlobals->catalogue != nullptr
                                     ? kernelGlobals->catalogue : &EmptyModuleCatalogue::Get();
    const int instanceKind = catalogue->GetInstanceKind (instance);
    // The fields are unsigned, so the catalogue's -1 is stored as 0; a 0 here can also mean an
    // instance outside the list.
    kind = (uint8_t) (instanceKind < 0 ? 0 : instanceKind);
    const int instanceLevel = catalogue->GetInstanceLevel (instance);
    level = (uint8_t) (instanceLevel < 0 ? 0 : instanceLevel);
    const int instanceNumber = catalogue->GetInstanceNumber (instance);
    number = (uint16_t) (instanceNumber < 0 ? 0 : instanceNumber);
}

uint8_t* ModuleInstance::GetDspBytes (size_t offset, size_t size) noexcept
{
    // Comparing with the room left avoids a wrapping offset + size. With capacity 64 and offset
    // 60, size 4 passes and size 8 fails.
    if (dspValues == nullptr || offset > dspCapacity || size > dspCapacity - offset)
        return nullptr;
    return dspValues + offset;
}

uint32_t* ModuleInstance::GetRecordWord (int wordIndex) noexcept
{
    // A negative difference would become a huge size_t below. Word 8 maps to byte (8 - 6) * 4 = 8.
    if (wordIndex < wireHeaderWords)
        return nullptr;
    return reinterpret_cast<uint32_t*> (GetDspBytes ((size_t) (wordIndex - wireHeaderWords) * 4, 4));
}

} // namespace NORVELL_VEXEL
