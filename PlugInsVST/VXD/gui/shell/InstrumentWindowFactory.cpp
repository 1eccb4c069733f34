#include "InstrumentWindowFactory.h"

namespace NORVELL_VEXEL
{
namespace
{
/** The tree while the instrument editors are not built: an empty, light panel. */
class EmptySampleInstrumentTree final : public SampleInstrumentTree
{
public:
    void RebuildTree() override { ++rebuilds; }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }

    int rebuilds = 0;
};

class DefaultInstrumentWindows final : public InstrumentWindowFactory
{
public:
    std::unique_ptr<ModuleGraphWindow> CreateModuleGraphWindow (const Services&) override { return nullptr; }
    void OpenInstrumentParamAssignWindow (const Services&, int, int) override {}
    std::unique_ptr<SampleInstrumentTree> CreateSampleInstrumentTree (VXDPresetChunkManager*, SampleEditorListener*) override
    {
        return std::make_unique<EmptySampleInstrumentTree>();
    }
};

InstrumentWindowFactory* current = nullptr;
} // namespace

InstrumentWindowFactory& InstrumentWindowFactory::Get()
{
    static DefaultInstrumentWindows defaults;
    return current != nullptr ? *current : defaults;
}

void InstrumentWindowFactory::Set (InstrumentWindowFactory* factory) noexcept { current = factory; }

} // namespace NORVELL_VEXEL
