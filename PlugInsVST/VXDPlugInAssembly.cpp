// The plug-in library is the one place that links every layer, so it is where
// the editor layer is handed to the processor's layer below it: before any
// instance opens (the library's static objects are made when it is loaded),
// the process-wide objects learn how to make the editor's, and the processor
// how to make its editor.

#include "VXD/gui/shell/VXDEditorObjects.h"
#include "VXD/gui/shell/VXDPluginEditorFactory.h"
#include "VXD/host/VXDEditorFactory.h"
#include "VXD/host/VXDProcessWideObjects.h"

namespace NORVELL_VEXEL
{
namespace
{
const bool editorObjectsSet = [] {
    VXDProcessWideObjects::SetEditorObjects (&VXDEditorObjects::Get());
    VXDEditorFactory::Set (&VXDPluginEditorFactory::Get());
    return true;
}();
} // namespace
} // namespace NORVELL_VEXEL
