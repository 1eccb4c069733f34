#pragma once

#include "VXDModuleParameterSetter.h"

namespace NORVELL_VEXEL
{
/** The module parameter handlers of the module library behind the parameter
    mapper: the kind's LOAD handler fills a module state from the stored
    record, then its SET handler shows the raw word, exactly as the kernel
    applies it, so a text made here reads as the engine's. The state lives on
    the stack; nothing allocates, locks or waits. Stateless; one shared
    instance serves every plug-in instance. */
class VXDModuleLibrarySetter : public VXDModuleParameterSetter
{
public:
    /** The largest module state shown: the engine record of any kind fits. */
    static constexpr int maxStateBytes = 4096;

    bool ShowModuleParameter (int kind, const int16_t* record, int recordWords, int raw, int column,
                              const KernelGlobals* engineData, float& shown, int& unit) const override;

    static const VXDModuleLibrarySetter& GetShared() noexcept;
};

} // namespace NORVELL_VEXEL
