#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;

/** The one way the parameter mapper reaches the module parameter handlers:
    runs the SET handler of a kind for one raw word of one column over a
    module state built from a stored record (the LOAD handler of the same
    kind fills it first), and gives the handler's shown value and unit. The
    adapter over the module library's handler tables implements it; tests
    use a fake. Implementations must not allocate, lock or wait. */
class VXDModuleParameterSetter
{
public:
    virtual ~VXDModuleParameterSetter() = default;

    /** False when the kind has no handler or the record cannot be loaded;
        `shown` and `unit` are then unchanged. */
    virtual bool ShowModuleParameter (int kind, const int16_t* record, int recordWords, int raw, int column,
                                      const KernelGlobals* engineData, float& shown, int& unit) const = 0;
};

} // namespace NORVELL_VEXEL
