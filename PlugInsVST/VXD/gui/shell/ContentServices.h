#pragma once

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class UIToUICmdSender;
class VXDKernelEventDispatcher;
class VXDPatternRecallInfoReader;
class VXDPresetChunkManager;
class VXDPresetFilterManager;
class VXDPresetManager;
class VXDTimer;
class VXDUIEventManager;
class VXDWheelHandler;

/** What the editor hands to the content component and the views it makes:
    the editor interface and the instance's services (none owned; any may be
    null in a test that leaves it out). */
struct ContentServices
{
    NJGuiInterface* gui = nullptr;
    VXDTimer* blinkTimer = nullptr;
    UIToUICmdSender* commandSender = nullptr;
    VXDUIEventManager* eventManager = nullptr;
    VXDKernelEventDispatcher* dispatcher = nullptr;
    VXDPresetChunkManager* chunkManager = nullptr;
    VXDPresetManager* presetManager = nullptr;
    VXDPresetFilterManager* currentProject = nullptr;
    VXDPresetFilterManager* libraryContext = nullptr;
    /** The chunk manager's, or null without a preset manager. */
    VXDPatternRecallInfoReader* patternReader = nullptr;
    VXDWheelHandler* wheelHandler = nullptr;
};

} // namespace NORVELL_VEXEL
