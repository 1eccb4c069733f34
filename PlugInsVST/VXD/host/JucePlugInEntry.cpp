// The plug-in's side of the entry points: the library's NewPlugIn asks for the
// group, whose processes get their processor from the toolkit's factory. This
// is the only place that names the factory, so tests can build the binding
// with processors of their own.

#include "JucePlugInGroup.h"
#include "JucePlugInProcess.h"

#include "platform/rtas/PlugInGroupFactory.h"

namespace NORVELL_VEXEL
{
namespace
{
platform::CEffectProcess* CreateProcessFromFactory()
{
    return JucePlugInProcess::Create (&createPluginFilter);
}
} // namespace
} // namespace NORVELL_VEXEL

namespace platform
{
CEffectGroupMIDI* CreatePlugInGroup()
{
    // The toolkit's non-GUI side needs no start-up of its own; its GUI side
    // is started by the first process.
    return new NORVELL_VEXEL::JucePlugInGroup (true, &NORVELL_VEXEL::CreateProcessFromFactory);
}
} // namespace platform
