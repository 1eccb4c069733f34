/*
 * Joins the library screen and the OpenGL cover flow in both directions: calls from the screen go
 * down to the component or its context, and the listener calls coming back are passed on to the
 * screen. The factory returns the adapter as the abstract interface, which hides the component's
 * type.
 */
#include "LibraryCoverFlowView.h"

#include "VXDLibraryAllView.h"
#include "coverflow/CoverFlowComponent.h"
#include "coverflow/VXDCoverFlowListener.h"

namespace NORVELL_VEXEL
{
namespace
{
/** The OpenGL cover flow as the screen holds it; what it reports goes to the screen. */
class CoverFlowOfTheScreen final : public LibraryCoverFlowView, private VXDCoverFlowListener
{
public:
    // The component gets this object as its listener. The screen is declared before the flow, so
    // the reference is already bound when the flow is built.
    explicit CoverFlowOfTheScreen (VXDLibraryAllView& owner) : screen (owner), flow (this) {}

    juce::Component& GetComponent() override { return flow; }
    void ClearCovers() override { flow.ClearCovers(); }
    void AddCover (const juce::String& author, const juce::String& name, const juce::Image& cover) override
    {
        flow.GetContext().AddCover (author, name, cover);
    }
    void SetCurrentProjectIndex (int row) override { flow.SetCurrentProjectIndex (row); }
    void SelectCover (int row) override { flow.SelectCover (row); }

private:
    void EditClicked() override { screen.EditClicked(); }
    void LoadClicked() override { screen.LoadClicked(); }
    void CoverFlowReady() override { screen.CoverFlowReady(); }
    void CoverChosen (int index, bool doubleClicked) override { screen.CoverChosen (index, doubleClicked); }

    // Held by reference, so the screen must outlive this object.
    VXDLibraryAllView& screen;
    CoverFlowComponent flow;
};
} // namespace

std::unique_ptr<LibraryCoverFlowView> CreateLibraryCoverFlow (VXDLibraryAllView& screen)
{
    return std::make_unique<CoverFlowOfTheScreen> (screen);
}

} // namespace NORVELL_VEXEL
