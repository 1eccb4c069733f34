#pragma once

#include "CoverFlowContext.h"
#include "VXDCoverContextListener.h"
#include "VXDCoverFlowListener.h"

#include "VXD/gui/widgets/VXDSwitchButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace NORVELL_VEXEL
{
/** The cover-flow panel of the library screen: the GL view of the covers
    to the right of an information area that names the chosen project and
    its author, with EDIT (the chosen cover is the loaded project) or LOAD.
    It renders the picture under the covers when the view's context is
    created and frees the covers when it is hidden. Message thread only. */
class CoverFlowComponent : public juce::Component,
                           private juce::ComponentListener,
                           private juce::Button::Listener,
                           private juce::Timer,
                           private VXDCoverContextListener
{
public:
    static constexpr int viewInset = 130;
    static constexpr int viewFootInset = 4;
    static constexpr int firstResizeDelayMs = 500;
    static constexpr int backgroundTextureWidth = 1024;
    static constexpr int backgroundTextureHeight = 256;
    /** Where the part of the framed screen behind the view starts in its picture. */
    static constexpr int screenPictureX = 199;
    static constexpr int screenPictureY = 56;
    static constexpr float fontHeight = 14.0f;

    explicit CoverFlowComponent (VXDCoverFlowListener* listener);
    ~CoverFlowComponent() override;

    void ClearCovers();
    void SelectCover (int index);
    void SetCurrentProjectIndex (int index);
    int GetCurrentProjectIndex() const noexcept { return loadedProjectIndex; }
    /** The view, through which the library screen adds the covers. */
    CoverFlowContext& GetContext() noexcept { return *context; }

    void setVisible (bool shouldBeVisible) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    // What the tests read.
    juce::Button& GetEditButton() noexcept { return *editButton; }
    juce::Button& GetLoadButton() noexcept { return *loadButton; }
    juce::String GetProjectText() const { return projectLabel.getText(); }
    juce::String GetAuthorText() const { return authorLabel.getText(); }
    /** The picture handed to the view as its background; invalid before the context exists. */
    const juce::Image& GetRenderedBackground() const noexcept { return renderedBackground; }

private:
    void UpdateInfo();
    void RenderBackground();
    void RepaintView();

    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;

    void ContextCreated() override;
    bool IsOwnerVisible() const override { return isVisible(); }
    void CoverClicked (int index, const juce::String& name, const juce::String& author) override;
    void CoverDoubleClicked (int index, const juce::String& name, const juce::String& author) override;

    VXDCoverFlowListener* listener = nullptr;
    std::unique_ptr<CoverFlowContext> context;
    juce::Image backgroundPicture;
    juce::Image renderedBackground;
    std::unique_ptr<VXDSwitchButton> editButton;
    std::unique_ptr<VXDSwitchButton> loadButton;
    juce::Label authorLabel { "author" };
    juce::Label projectLabel { "project" };
    juce::Label byCaption { "author", "By:" };
    juce::Label projectCaption { "project", "Project:" };
    int loadedProjectIndex = 0;
    bool firstResizePending = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CoverFlowComponent)
};

} // namespace NORVELL_VEXEL
