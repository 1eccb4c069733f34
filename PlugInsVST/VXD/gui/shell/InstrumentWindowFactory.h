#pragma once

#include "ContentServices.h"
#include "InstrumentEditView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class SampleEditorListener;
class VXDPresetChunkManager;
class VXDPresetFilterManager;
class VXDPresetManager;
class VXDUIEventManager;

/** The module-graph window of sound-designer mode, as the editor drives it. */
class ModuleGraphWindow
{
public:
    virtual ~ModuleGraphWindow() = default;
    /** Shows the module graph of instrument 0 to 15. */
    virtual void SetInstrument (int instrument) = 0;
    virtual void Show() = 0;
};

/** The tree of sample instruments inside the sample-instrument editor window. */
class SampleInstrumentTree : public juce::Component
{
public:
    /** Reads the sixteen instruments' stored records again. */
    virtual void RebuildTree() = 0;
};

/** Makes the windows and views of the instrument editors the editor opens:
    the module graph, the parameter-assignment window and the sample
    instrument tree. The editors' layer hands its factory over; until it
    does there is no module graph or assignment window, and the tree is the
    one of the stored records. Message thread only. */
class InstrumentWindowFactory
{
public:
    struct Services
    {
        NJGuiInterface* gui = nullptr;
        VXDPresetChunkManager* chunkManager = nullptr;
        VXDPresetManager* presetManager = nullptr;
        VXDPresetFilterManager* currentProject = nullptr;
        VXDUIEventManager* eventManager = nullptr;
    };

    virtual ~InstrumentWindowFactory() = default;

    /** Null when there is none. */
    virtual std::unique_ptr<ModuleGraphWindow> CreateModuleGraphWindow (const Services& services) = 0;
    /** Shows (or brings forward) the assignment window of an instrument's knob. */
    virtual void OpenInstrumentParamAssignWindow (const Services& services, int instrument, int knob) = 0;
    virtual std::unique_ptr<SampleInstrumentTree> CreateSampleInstrumentTree (VXDPresetChunkManager* chunkManager,
                                                                              SampleEditorListener* listener) = 0;
    /** The studio page's instrument edit view of the selected drum. */
    virtual std::unique_ptr<InstrumentEditView> CreateInstrumentEditView (const ContentServices& services);

    /** The factory in use: the one set last, else the one that makes only the empty tree. */
    static InstrumentWindowFactory& Get();
    /** Not owned; null puts the default back. */
    static void Set (InstrumentWindowFactory* factory) noexcept;
};

} // namespace NORVELL_VEXEL
