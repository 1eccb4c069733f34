// The plug-in library is the one place that links every layer, so it is where
// the editor layer is handed to the processor's layer below it: before any
// instance opens (the library's static objects are made when it is loaded),
// the process-wide objects learn how to make the editor's.

#include "VXD/gui/shell/VXDEditorObjects.h"
#include "VXD/host/VXDProcessWideObjects.h"

namespace NORVELL_VEXEL
{
namespace
{
const bool editorObjectsSet = [] {
    VXDProcessWideObjects::SetEditorObjects (&VXDEditorObjects::Get());
    return true;
}();
} // namespace
} // namespace NORVELL_VEXEL
