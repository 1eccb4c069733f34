/*
 * Supplies the default factory for the instrument windows and the switch that puts another factory
 * in its place. Callers go through Get, which prefers the factory given to Set and otherwise
 * returns the built-in one. The edit view is made in the base class, so a replacement factory
 * inherits it unless it overrides that method.
 */
#include "InstrumentWindowFactory.h"

#include "VXD/commands/VXDSampleInstrumentEditor.h"
#include "VXD/gui/instrument/EditorLayerSampleSource.h"
#include "VXD/gui/instrument/SampleInstrumentEditorTreeView.h"
#include "VXD/gui/instrument/VXDInstrumentEditView.h"
#include "VXD/gui/graph/PluginEditorWindow.h"
#include "VXD/gui/graph/VXDParameterAssignPanel.h"

namespace NORVELL_VEXEL
{
namespace
{
class DefaultInstrumentWindows final : public InstrumentWindowFactory
{
public:
    std::unique_ptr<ModuleGraphWindow> CreateModuleGraphWindow (const Services& services) override
    {
        return std::make_unique<PluginEditorWindow> (services);
    }
    void OpenInstrumentParamAssignWindow (const Services& s, int instrument, int knob) override
    {
        // The services record takes the instrument counted from 1, the next argument counts from
        // 0: instrument 0 is passed as 1 and 0. A null window is simply not brought forward.
        if (auto* window = NORVELL_VEXEL::OpenInstrumentParamAssignWindow ({ s.gui, s.chunkManager, s.eventManager, instrument + 1 }, instrument, knob))
            window->toFront (true);
    }
    /** The tree of the stored records; the sample editing that changes them also gives the samples' paths. */
    std::unique_ptr<SampleInstrumentTree> CreateSampleInstrumentTree (VXDPresetChunkManager* chunkManager,
                                                                      SampleEditorListener* listener) override
    {
        // The cast gives null when the listener is not a VXDSampleInstrumentEditor.
        return std::make_unique<SampleInstrumentEditorTreeView> (
            std::make_unique<EditorLayerSampleSource> (chunkManager, dynamic_cast<VXDSampleInstrumentEditor*> (listener)), listener);
    }
};

// Not owned: whoever sets a factory must keep it alive until Set replaces it or clears it with
// null.
InstrumentWindowFactory* current = nullptr;
} // namespace

std::unique_ptr<InstrumentEditView> InstrumentWindowFactory::CreateInstrumentEditView (const ContentServices& services)
{
    jassert (services.gui != nullptr);
    return std::make_unique<VXDInstrumentEditView> (services.gui, 0, nullptr,
                                                    VXDInstrumentEditView::MakeSampleSource (services.chunkManager, services.eventManager),
                                                    services.currentProject, services.libraryContext);
}

InstrumentWindowFactory& InstrumentWindowFactory::Get()
{
    static DefaultInstrumentWindows defaults;
    return current != nullptr ? *current : defaults;
}

void InstrumentWindowFactory::Set (InstrumentWindowFactory* factory) noexcept { current = factory; }

} // namespace NORVELL_VEXEL
