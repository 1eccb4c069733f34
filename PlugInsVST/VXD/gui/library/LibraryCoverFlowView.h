#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace NORVELL_VEXEL
{
class VXDLibraryAllView;

/** What the library screen asks of its cover flow: the component it shows
    over the upper half, and the covers it holds and marks. The cover flow
    tells the screen it is ready, and what was chosen, through the screen's
    CoverFlowReady, CoverChosen, EditClicked and LoadClicked. */
class LibraryCoverFlowView
{
public:
    virtual ~LibraryCoverFlowView() = default;

    virtual juce::Component& GetComponent() = 0;
    virtual void ClearCovers() = 0;
    virtual void AddCover (const juce::String& author, const juce::String& name, const juce::Image& cover) = 0;
    virtual void SetCurrentProjectIndex (int row) = 0;
    virtual void SelectCover (int row) = 0;
};

/** The screen's cover flow (the OpenGL one). A screen given none shows its
    upper half in cover-flow mode too. */
std::unique_ptr<LibraryCoverFlowView> CreateLibraryCoverFlow (VXDLibraryAllView& screen);

} // namespace NORVELL_VEXEL
