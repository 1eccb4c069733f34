#pragma once

#include "VXDPresetLoader.h"

namespace NORVELL_VEXEL
{
/** The thread ("Undo...") of an undo's or a redo's reload: it has no work of
    its own and only waits for the track sends that take what the undo wrote
    back to the kernel, so that no load starts meanwhile. */
class VXDUndoRedoPresetLoader : public VXDPresetLoader
{
public:
    VXDUndoRedoPresetLoader (VXDUIEventManager& eventManager, VXDPresetLoadService& service);
    ~VXDUndoRedoPresetLoader() override;

protected:
    bool DoWork() override { return true; }
};

} // namespace NORVELL_VEXEL
