#include "ContentViewFactory.h"

#include "EmptyControllerPanel.h"
#include "VXD/gui/instrument/InstrumentEditPages.h"
#include "VXD/gui/views/lower/VXDSeqPanel.h"
#include "VXD/storage/VXDPresetManager.h"

namespace NORVELL_VEXEL
{
namespace
{
class FrameViews final : public ContentViewFactory
{
public:
    /** The studio's edit layout shows the instrument edit view, the mixer page the mixer. */
    std::unique_ptr<TopScreenView> CreateTopPanel (const ContentServices& services) override
    {
        if (services.gui == nullptr)
            return std::make_unique<MixerTopScreenPages> (services.gui);
        return std::make_unique<InstrumentEditPages> (services);
    }
    std::unique_ptr<LowerScreenView> CreateSeqPanel (const ContentServices& services) override
    {
        return std::make_unique<VXDSeqPanel> (services);
    }
    std::unique_ptr<ControllerPanelView> CreateControllerMainPanel (const ContentServices& services) override
    {
        return std::make_unique<EmptyControllerPanel> (services.gui);
    }
};

ContentViewFactory* current = nullptr;
} // namespace

ContentViewFactory& ContentViewFactory::Get()
{
    static FrameViews frames;
    return current != nullptr ? *current : frames;
}

void ContentViewFactory::Set (ContentViewFactory* factory) noexcept { current = factory; }

} // namespace NORVELL_VEXEL
