#pragma once

#include "ParameterId.h"
#include "ParameterTarget.h"

namespace NORVELL_VEXEL
{
/** What the kernel and the GUI event manager ask of the instance's parameter
    mapper: the engine targets of a parameter, the shown value a module
    parameter gives, the display table and the selected drum. The mapper
    (VXDParameterMapper) implements it; every call runs on the audio thread as
    well as on the message thread, and none allocates, locks or waits. */
class ParameterMapperInterface
{
public:
    virtual ~ParameterMapperInterface() = default;

    /** The selected drum as the kernel applies parameter 3116. */
    virtual void SetSelectedDrumValue (float value) noexcept = 0;

    /** Up to four engine targets of `id` for `value`, and what to show:
        `displayIndex` names the target whose application gives `shown` and
        `unit`, or is negative when they are final. */
    virtual void ResolveParameter (ParameterId id, float value, ParameterTargetList& targets, int& displayIndex,
                                   float& shown, int& unit) noexcept = 0;

    /** The shown value and unit that the module behind `id` gives `value`;
        false when it gives none. */
    virtual bool ApplyModuleParameter (ParameterId id, float value, float& shown, int& unit) noexcept = 0;

    virtual void StoreDisplayValue (ParameterId id, float shown, int unit) noexcept = 0;
};

} // namespace NORVELL_VEXEL
