/*
 * Gives the kernel and its parts a single way to read and write parameters through the objects the
 * processor binds. The setters differ in the flag set they pass, which decides whether the kernel
 * reacts and whether the host is told. Every bound pointer used here is checked first, so calls
 * made before binding do nothing harmful: reads give 0, and only SetKernelParameter still has an
 * effect.
 */
#include "VXDKernelBindings.h"

#include "KernelParameterMath.h"
#include "PluginSoftwareKernel.h"

#include "VXD/parameters/AudioProcessorInterface.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/ParameterReaderInterface.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
using KernelParameterMath::ToInt;

ParameterSetFlags KernelFlags() noexcept
{
    // gui, kernel, controller; assign allowed; no host, record, force, suspend or undo.
    return ParameterSetFlags { true, true, true, false, false, false, true, false, false };
}
} // namespace

float VXDKernelBindings::ReadParameter (int id) const noexcept
{
    return parameterReader != nullptr ? parameterReader->GetParameter (id) : 0.0f;
}

void VXDKernelBindings::SetKernelParameter (int id, float value) noexcept
{
    if (processorParameters != nullptr)
        processorParameters->SetParameterWithFlags (id, value, KernelFlags());
    else
        kernel.ApplyParameter (id, value, false);
}

// Differs from KernelFlags in the second flag, the kernel's. Without a processor the write is
// dropped, since passing it to the kernel would cause the very reaction this call leaves out.
void VXDKernelBindings::SetStoredParameter (int id, float value) noexcept
{
    if (processorParameters != nullptr)
        processorParameters->SetParameterWithFlags (id, value,
                                                    ParameterSetFlags { true, false, true, false, false, false, true, false, false });
}

// KernelFlags with the fourth flag, the host's, set as well.
void VXDKernelBindings::SetHostParameter (int id, float value) noexcept
{
    if (processorParameters != nullptr)
        processorParameters->SetParameterWithFlags (id, value,
                                                    ParameterSetFlags { true, true, true, true, false, false, true, false, false });
}

void VXDKernelBindings::SendControlEvent (int id, int status, int data1, int data2) noexcept
{
    if (processorParameters != nullptr)
        processorParameters->HandleControlEvent (id, status, data1, data2, 0, 0, 2);
}

// The clamp keeps the result usable as an index whatever is stored: 5 gives bank 3, -1 gives bank
// 0, and a missing reader gives bank 0.
int VXDKernelBindings::CurrentBank() const noexcept { return std::clamp (ToInt (ReadParameter (P::currentBank)), 0, 3); }
int VXDKernelBindings::CurrentPattern() const noexcept { return std::clamp (ToInt (ReadParameter (P::currentPattern)), 0, 15); }

} // namespace NORVELL_VEXEL
