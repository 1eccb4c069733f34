/*
 * Sets up the loader thread for an undo or redo reload and shuts it down again.
 */
#include "VXDUndoRedoPresetLoader.h"

namespace NORVELL_VEXEL
{
VXDUndoRedoPresetLoader::VXDUndoRedoPresetLoader (VXDUIEventManager& manager, VXDPresetLoadService& loads)
    : VXDPresetLoader (manager, loads, nullptr, saveKind, "Undo...")
{
    ReportProgress (0.2);
}

VXDUndoRedoPresetLoader::~VXDUndoRedoPresetLoader()
{
    // Stopped here, while the DoWork override still exists.
    StopLoaderThread();
}

} // namespace NORVELL_VEXEL
