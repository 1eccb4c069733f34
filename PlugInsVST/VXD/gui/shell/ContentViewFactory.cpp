/*
 * Supplies the concrete screens, pages and controller panel behind the abstract factory. Get hands
 * out the factory set last or, without one, a built-in instance; the top panel also receives a
 * reference to the factory that makes it.
 */
#include "ContentViewFactory.h"

#include "EmptyControllerPanel.h"
#include "VXDTopPanel.h"

#include "VXD/gui/library/VXDLibraryAllView.h"
#include "VXD/gui/mixer/MixerPage.h"
#include "VXD/gui/panel/VXDMainPanel.h"
#include "VXD/gui/views/lower/VXDSeqPanel.h"
#include "VXD/storage/VXDPresetManager.h"

namespace NORVELL_VEXEL
{
namespace
{
class FrameViews final : public ContentViewFactory
{
public:
    std::unique_ptr<TopScreenView> CreateTopPanel (const ContentServices& services) override
    {
        return std::make_unique<VXDTopPanel> (services, *this);
    }
    std::unique_ptr<TopPanelPage> CreateMixerPage (const ContentServices& services) override
    {
        return std::make_unique<MixerPage> (services.gui);
    }
    std::unique_ptr<TopPanelPage> CreateLibraryPage (const ContentServices& services) override
    {
        return std::make_unique<VXDLibraryAllView> (services);
    }
    std::unique_ptr<LowerScreenView> CreateSeqPanel (const ContentServices& services) override
    {
        return std::make_unique<VXDSeqPanel> (services);
    }
    std::unique_ptr<ControllerPanelView> CreateControllerMainPanel (const ContentServices& services) override
    {
        // The namespace qualifier is needed: the bare name would find this member function and
        // recurse without end. The free function may return null, which leads to the empty panel
        // below.
        if (std::unique_ptr<ControllerPanelView> panel = NORVELL_VEXEL::CreateControllerMainPanel (services))
            return panel;
        // A model the panel does not know still gets the frame, so the editor opens whole.
        return std::make_unique<EmptyControllerPanel> (services.gui);
    }
};

// A plain pointer without ownership, so whoever sets a factory must put null back before
// destroying it.
ContentViewFactory* current = nullptr;
} // namespace

ContentViewFactory& ContentViewFactory::Get()
{
    // Built on the first call and kept until the program exits, so the returned reference stays
    // valid.
    static FrameViews frames;
    return current != nullptr ? *current : frames;
}

void ContentViewFactory::Set (ContentViewFactory* factory) noexcept { current = factory; }

} // namespace NORVELL_VEXEL
