#include "VXDPluginEditorFactory.h"

namespace NORVELL_VEXEL
{
VXDPluginEditorFactory& VXDPluginEditorFactory::Get() noexcept
{
    static VXDPluginEditorFactory factory;
    return factory;
}

} // namespace NORVELL_VEXEL
