/*
 * Joins the cover flow view, a CoverFlowContext, with an information strip at its left that holds
 * the project and author labels and the EDIT and LOAD keys. Changes of the covers, the selection
 * or the loaded project end in UpdateInfo, where CoverFlowInfo::Decide settles which key shows and
 * what the labels do. The context reports back through ContextCreated and the cover click methods,
 * and the clicks go on to the VXDCoverFlowListener. RenderBackground composes the picture behind
 * the covers once the context reports its creation.
 */
#include "CoverFlowComponent.h"

#include "CoverFlowInfo.h"

#include "VXD/gui/shell/EmbeddedPictures.h"
#include "VXD/gui/shell/ImageRegistry.h"
#include "VXD/gui/shell/VXDLookAndFeel.h"

namespace NORVELL_VEXEL
{
namespace
{
using vexel_resources::LoosePicture;
using State = SwitchButtonPictures::State;

// The on states reuse the same three pictures, so a key looks alike whether its toggle state is on
// or off.
SwitchButtonPictures KeyPictures (LoosePicture normal, LoosePicture over, LoosePicture pressed)
{
    const juce::Image n = EmbeddedPictures::Load (normal), o = EmbeddedPictures::Load (over), p = EmbeddedPictures::Load (pressed);
    return SwitchButtonPictures::Of ({ { State::normal, n }, { State::hover, o }, { State::pressed, p },
                                       { State::onNormal, n }, { State::onHover, o }, { State::onPressed, p } });
}

const juce::Colour nameColour (255, 153, 0);
const juce::Colour fallbackHighlight (122, 172, 222);
} // namespace

CoverFlowComponent::CoverFlowComponent (VXDCoverFlowListener* listenerToUse) : listener (listenerToUse)
{
    JUCE_ASSERT_MESSAGE_THREAD
    context = std::make_unique<CoverFlowContext> (static_cast<VXDCoverContextListener*> (this));
    addAndMakeVisible (*context);
    context->StartAnimation (CoverFlowContext::animationPriority);
    // Brings the view's size changes to componentMovedOrResized; resized() is what sets those
    // bounds.
    context->addComponentListener (this);

    backgroundPicture = EmbeddedPictures::Load (LoosePicture::coverFlowBackground);

    editButton = std::make_unique<VXDSwitchButton> (nullptr, NJSwitchButton::noParameter,
                                                    KeyPictures (LoosePicture::coverFlowEditNormal, LoosePicture::coverFlowEditOver,
                                                                 LoosePicture::coverFlowEditPressed));
    addAndMakeVisible (*editButton);
    editButton->addListener (this);
    loadButton = std::make_unique<VXDSwitchButton> (nullptr, NJSwitchButton::noParameter,
                                                    KeyPictures (LoosePicture::coverFlowLoadNormal, LoosePicture::coverFlowLoadOver,
                                                                 LoosePicture::coverFlowLoadPressed));
    // Added hidden because LOAD lies on the same spot as EDIT; UpdateInfo sets the visibility of
    // both.
    addChildComponent (*loadButton);
    loadButton->addListener (this);

    // Without a look and feel instance, a default font and fallbackHighlight stand in.
    const auto* look = VXDLookAndFeel::GetInstance();
    juce::Font font = look != nullptr ? look->GetMainFont() : juce::Font();
    font.setHeight (fontHeight);
    const juce::Colour highlight = look != nullptr ? look->GetHighlightColour() : fallbackHighlight;
    for (auto* label : { &projectLabel, &authorLabel })
    {
        label->setFont (font);
        label->setColour (juce::Label::textColourId, nameColour);
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }
    for (auto* caption : { &projectCaption, &byCaption })
    {
        caption->setFont (font);
        caption->setColour (juce::Label::textColourId, highlight);
        caption->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*caption);
    }
}

CoverFlowComponent::~CoverFlowComponent()
{
    JUCE_ASSERT_MESSAGE_THREAD
    stopTimer();
    context->removeComponentListener (this);
    context->SetListener (nullptr);
    editButton->removeListener (this);
    loadButton->removeListener (this);
    context.reset();
}

void CoverFlowComponent::ClearCovers()
{
    JUCE_ASSERT_MESSAGE_THREAD
    context->ClearCovers();
    // Has to follow the clearing, so that Decide sees the new cover count; otherwise the strip
    // would go on describing a cover that is gone.
    UpdateInfo();
}

void CoverFlowComponent::SelectCover (int index)
{
    JUCE_ASSERT_MESSAGE_THREAD
    context->SetCurrentIndex (index);
    // The labels are filled before UpdateInfo because Decide is also told whether projectLabel is
    // empty.
    projectLabel.setText (context->GetCoverName (index), juce::dontSendNotification);
    authorLabel.setText (context->GetCoverAuthor (index), juce::dontSendNotification);
    UpdateInfo();
}

void CoverFlowComponent::SetCurrentProjectIndex (int index)
{
    // Moves no cover: the index is kept for Decide, which gets it beside the view's current index.
    JUCE_ASSERT_MESSAGE_THREAD
    loadedProjectIndex = index;
    UpdateInfo();
}

void CoverFlowComponent::UpdateInfo()
{
    const int current = context->GetCurrentIndex();
    const auto shown = CoverFlowInfo::Decide (context->GetCoverCount(), current, loadedProjectIndex, projectLabel.getText().isEmpty());
    editButton->setVisible (shown.edit);
    loadButton->setVisible (shown.load);
    // A third outcome is possible: for a value other than clear or fillFromCurrent the labels keep
    // their text.
    if (shown.labels == CoverFlowInfo::Labels::clear)
    {
        projectLabel.setText ({}, juce::dontSendNotification);
        authorLabel.setText ({}, juce::dontSendNotification);
    }
    else if (shown.labels == CoverFlowInfo::Labels::fillFromCurrent)
    {
        projectLabel.setText (context->GetCoverName (current), juce::dontSendNotification);
        authorLabel.setText (context->GetCoverAuthor (current), juce::dontSendNotification);
    }
}

void CoverFlowComponent::setVisible (bool shouldBeVisible)
{
    JUCE_ASSERT_MESSAGE_THREAD
    context->setVisible (shouldBeVisible);
    juce::Component::setVisible (shouldBeVisible);
    // Hiding also drops the covers, so they have to be filled in again before the flow is next
    // shown.
    if (! shouldBeVisible)
        ClearCovers();
}

void CoverFlowComponent::resized()
{
    // The view gets what lies right of viewInset and above viewFootInset; jmax keeps its size from
    // going negative while the component is smaller than those insets.
    context->setBounds (viewInset, 0, juce::jmax (0, getWidth() - viewInset), juce::jmax (0, getHeight() - viewFootInset));
    editButton->setTopLeftPosition (26, 147);
    loadButton->setTopLeftPosition (26, 147);
    projectCaption.setBounds (2, 2, 50, 20);
    byCaption.setBounds (2, 30, 25, 20);
    projectLabel.setBounds (45, 2, 115, 20);
    authorLabel.setBounds (22, 30, 100, 20);
}

// Takes the first viewInset columns of the art at their own width and stretches them to the
// component's height. RenderBackground uses the columns from viewInset on.
void CoverFlowComponent::paint (juce::Graphics& g)
{
    // The information area stands on the left part of the art; the view draws the rest.
    if (backgroundPicture.isValid())
        g.drawImage (backgroundPicture, 0, 0, viewInset, getHeight(), 0, 0, viewInset, backgroundPicture.getHeight());
}

// Reacts to size changes of the view, not to moves. Until the first delay has run out, each resize
// restarts the timer, so a burst during layout ends in one frame; after that a resize requests its
// frame at once.
void CoverFlowComponent::componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized)
{
    juce::ignoreUnused (wasMoved);
    if (component.getName() != CoverFlowContext::viewName || ! wasResized)
        return;
    if (firstResizePending)
        startTimer (firstResizeDelayMs);
    else
        RepaintView();
}

void CoverFlowComponent::timerCallback()
{
    // JUCE timers repeat, so this one is stopped to fire once. Clearing the flag sends later
    // resizes straight to RepaintView.
    stopTimer();
    firstResizePending = false;
    RepaintView();
}

void CoverFlowComponent::RepaintView()
{
    // The view paints no components: its frames are the GL thread's.
    context->RequestFrame();
}

void CoverFlowComponent::buttonClicked (juce::Button* button)
{
    if (listener == nullptr)
        return;
    if (button == editButton.get())
        listener->EditClicked();
    else if (button == loadButton.get())
        listener->LoadClicked();
}

void CoverFlowComponent::ContextCreated()
{
    RenderBackground();
}

void CoverFlowComponent::RenderBackground()
{
    // The listener is told before the picture is composed, so whatever it does in this call comes
    // ahead of SetBackground.
    if (listener != nullptr)
        listener->CoverFlowReady();
    juce::Image image (juce::Image::ARGB, backgroundTextureWidth, backgroundTextureHeight, true);
    {
        // The inner scope destroys the Graphics before the image is handed on, so drawing has
        // ended by then.
        juce::Graphics g (image);
        const juce::Rectangle<int> whole = image.getBounds();
        // The part of the framed screen that lies behind the view (its dark glass), then the flow's own art over it.
        const juce::Image screen = ImageRegistry::GetImage (ImageKey::Of ((int) RegistryImageId::upperScreenFrame, 0, 0));
        // The size of the view, used as the size of the area cut from the screen picture and kept
        // to at least 1 so that area is not empty before layout. The cut is then stretched over
        // the whole texture.
        const int w = juce::jmax (1, getWidth() - viewInset), h = juce::jmax (1, getHeight() - viewFootInset);
        if (screen.isValid())
            g.drawImage (screen, whole.getX(), whole.getY(), whole.getWidth(), whole.getHeight(), screenPictureX, screenPictureY, w, h);
        // The source starts at column viewInset, so a picture no wider than that has nothing left
        // to draw here.
        if (backgroundPicture.isValid() && backgroundPicture.getWidth() > viewInset)
            g.drawImage (backgroundPicture, whole.getX(), whole.getY(), whole.getWidth(), whole.getHeight(), viewInset, 0,
                         backgroundPicture.getWidth() - viewInset, backgroundPicture.getHeight());
    }
    // juce::Image is a counted handle: the member refers to the same pixels that go to the
    // context, not to a copy.
    renderedBackground = image;
    context->SetBackground (image);
}

void CoverFlowComponent::CoverClicked (int index, const juce::String& name, const juce::String& author)
{
    // The listener runs first and may change the selection itself; the labels are set afterwards,
    // so the clicked cover's name and author replace what that call left in them.
    if (listener != nullptr)
        listener->CoverChosen (index, false);
    projectLabel.setText (name, juce::dontSendNotification);
    authorLabel.setText (author, juce::dontSendNotification);
    UpdateInfo();
}

void CoverFlowComponent::CoverDoubleClicked (int index, const juce::String& name, const juce::String& author)
{
    juce::ignoreUnused (name, author);
    // The true marks a double click, where CoverClicked passes false; the labels are not touched
    // on this path.
    if (listener != nullptr)
        listener->CoverChosen (index, true);
}

} // namespace NORVELL_VEXEL
