#pragma once

#include "ContentServices.h"
#include "ControllerPanelView.h"
#include "LowerScreenView.h"
#include "TopPanelPage.h"
#include "TopScreenView.h"

#include <memory>

namespace NORVELL_VEXEL
{
/** Makes the views the content component holds: the two screens' pages and
    the controller panel for the editor's model. The upper screen is the top
    panel (studio, mixer and library pages), the lower screen the sequencer
    panel, the controller panel the model's VXDMainPanel, the library page the
    library screen; for a model the
    panel does not know EmptyControllerPanel, so the editor opens whole. A test may set a factory of its own. Message thread only. */
class ContentViewFactory
{
public:
    virtual ~ContentViewFactory() = default;

    virtual std::unique_ptr<TopScreenView> CreateTopPanel (const ContentServices& services) = 0;
    virtual std::unique_ptr<LowerScreenView> CreateSeqPanel (const ContentServices& services) = 0;
    /** The top panel's mixer and library pages; an empty page where one is not built. */
    virtual std::unique_ptr<TopPanelPage> CreateMixerPage (const ContentServices&) { return std::make_unique<TopPanelPage>(); }
    virtual std::unique_ptr<TopPanelPage> CreateLibraryPage (const ContentServices&) { return std::make_unique<TopPanelPage>(); }
    /** For NJGuiInterface::GetControllerModel of the services' interface. */
    virtual std::unique_ptr<ControllerPanelView> CreateControllerMainPanel (const ContentServices& services) = 0;

    /** The factory in use: the one set last, else the frames'. */
    static ContentViewFactory& Get();
    /** Not owned; null puts the frames back. */
    static void Set (ContentViewFactory* factory) noexcept;
};

} // namespace NORVELL_VEXEL
