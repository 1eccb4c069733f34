/*
 * Holds the one factory pointer every instance shares, null until Set is called.
 */
#include "VXDEditorFactory.h"

namespace NORVELL_VEXEL
{
namespace
{
VXDEditorFactory* current = nullptr;
}

void VXDEditorFactory::Set (VXDEditorFactory* factory) noexcept { current = factory; }
VXDEditorFactory* VXDEditorFactory::Get() noexcept { return current; }

} // namespace NORVELL_VEXEL
