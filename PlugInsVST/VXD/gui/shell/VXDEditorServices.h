#pragma once

namespace juce
{
class UndoManager;
}

namespace NORVELL_VEXEL
{
class NorvellMidiManager;
class UIToUICmdSender;
class VXDAudioProcessor;
class VXDKernelEventDispatcher;
class VXDParameterMapper;
class VXDPresetChunkManager;
class VXDPresetFilterManager;
class VXDPresetManager;
class VXDTimer;
class VXDUIEventManager;

/** The per-instance services the editor works through, all owned by the
    processor (the preset manager by the process) and only referenced. */
struct VXDEditorServices
{
    VXDAudioProcessor* processor = nullptr;
    NorvellMidiManager* midiManager = nullptr;
    VXDUIEventManager* eventManager = nullptr;
    UIToUICmdSender* commandSender = nullptr;
    VXDPresetChunkManager* chunkManager = nullptr;
    VXDPresetManager* presetManager = nullptr;
    VXDPresetFilterManager* currentProject = nullptr;
    VXDPresetFilterManager* libraryContext = nullptr;
    VXDKernelEventDispatcher* dispatcher = nullptr;
    VXDParameterMapper* parameterMapper = nullptr;
    VXDTimer* blinkTimer = nullptr;
    juce::UndoManager* undoManager = nullptr;

    /** The processor's own services. */
    static VXDEditorServices Of (VXDAudioProcessor& processor);
};

} // namespace NORVELL_VEXEL
