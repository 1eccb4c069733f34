/*
 * Shows a JUCE editor inside a view that the host places, and keeps the sizes of editor, wrapper
 * and view in step. SetViewPort with a port creates the editor, wraps it in a top-level component
 * on the native window and sends the parameter values to the host; with null it takes both down. A
 * resize of the editor travels through childBoundsChanged to updateSize, which stores the new
 * rectangle and starts a timer, and the timer sends the window-size token once no mouse button is
 * held.
 */
#include "JucePlugInProcess.h"

#include "HostControlValue.h"
#include "ToolkitWindowSettler.h"

#include "platform/rtas/FicSDSDispatchToken.h"

#include <juce_gui_basics/juce_gui_basics.h>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace NORVELL_VEXEL
{
/** The top-level component placed into the host's window; its only child is
    the editor, whose size it follows. */
class JucePlugInProcess::JuceCustomUIView::EditorCompWrapper : public juce::Component
{
public:
    EditorCompWrapper (void* nativeWindow, juce::AudioProcessorEditor& editorToHold, JuceCustomUIView& ownerView)
        : owner (ownerView)
    {
        setOpaque (true);
        addAndMakeVisible (editorToHold);
        setSize (editorToHold.getWidth(), editorToHold.getHeight());
        editorToHold.setTopLeftPosition (0, 0);
        // With no host window the editor gets a window of its own toolkit.
        const int style = nativeWindow != nullptr ? 0 : juce::ComponentPeer::windowHasTitleBar;
        addToDesktop (style, nativeWindow);
        setVisible (true);
    }

    ~EditorCompWrapper() override
    {
        // Detaches the editor without deleting it, since the view owns it and may place it in
        // another wrapper.
        removeAllChildren();
    }

    void paint (juce::Graphics& g) override
    {
        // The component is declared opaque, so it has to fill its whole area itself.
        g.fillAll (juce::Colours::black);
    }

    void childBoundsChanged (juce::Component* child) override
    {
        if (child == nullptr)
            return;
        // Moving the editor back to the corner can call this method again, but the second call
        // finds size and position already matched and goes no deeper.
        setSize (child->getWidth(), child->getHeight());
        child->setTopLeftPosition (0, 0);
        // The wrapper's own peer is the native window here; resizing the
        // component resizes it.
        owner.updateSize();
    }

private:
    JuceCustomUIView& owner;
};

JucePlugInProcess::JuceCustomUIView::JuceCustomUIView (juce::AudioProcessor& ownerProcessor, JucePlugInProcess& ownerProcess)
    : processor (ownerProcessor), process (ownerProcess)
{
}

JucePlugInProcess::JuceCustomUIView::~JuceCustomUIView()
{
    // The timer stops first, so no callback comes while the editor is being taken down.
    stopTimer();
    deleteEditor();
}

juce::Component* JucePlugInProcess::JuceCustomUIView::GetWrapper() const noexcept
{
    return wrapper.get();
}

void JucePlugInProcess::JuceCustomUIView::SetViewPort (platform::PlugInViewPort* port)
{
    platform::CCustomView::SetViewPort (port);

    if (port == nullptr)
    {
        stopTimer();
        deleteEditor();
        return;
    }

    // Comes before the wrapper is built, because it creates the editor whose size the wrapper
    // takes.
    updateSize();
    auto* nativeWindow = platform::GetNativeWindowOfViewPort (port);
    // The old wrapper goes first, so the editor has left it before it joins the next one.
    wrapper.reset();
    if (editor != nullptr)
        wrapper = std::make_unique<EditorCompWrapper> (nativeWindow, *editor, *this);
    resendParametersToHost();
}

void JucePlugInProcess::JuceCustomUIView::Draw (const platform::PlugInRect&)
{
    if (wrapper != nullptr)
        wrapper->repaint();
}

platform::PlugInRect JucePlugInProcess::JuceCustomUIView::RequestSize (int32_t width, int32_t height)
{
    if (editor != nullptr && editor->isResizable())
    {
        juce::Rectangle<int> wanted (0, 0, width, height);
        // The last four flags name the edges being dragged, here bottom and right, so the
        // constrainer keeps the top left corner in place.
        if (auto* limits = editor->getConstrainer())
            limits->checkBounds (wanted, editor->getBounds(), {}, false, false, true, true);
        // The wrapper follows the editor, and the view the wrapper.
        editor->setSize (wanted.getWidth(), wanted.getHeight());
    }
    // Covers an editor without a wrapper, whose resize reaches no childBoundsChanged. An editor
    // that cannot be resized keeps its size, and the caller gets that size back.
    updateSize();
    return GetRect();
}

void JucePlugInProcess::JuceCustomUIView::Settle (int32_t milliseconds)
{
    ToolkitWindowSettler::Settle (milliseconds);
}

void JucePlugInProcess::JuceCustomUIView::updateSize()
{
    if (editor == nullptr)
        editor.reset (processor.createEditorIfNeeded());
    if (editor == nullptr)
        return;

    platform::PlugInRect bounds;
    bounds.right = editor->getWidth();
    bounds.bottom = editor->getHeight();
    // An unchanged size stops here. Each real change starts the delay anew, so a quick run of
    // sizes ends in one token.
    if (bounds != GetRect())
    {
        SetRect (bounds);
        startTimer (resizeDelayMs);
    }
}

void JucePlugInProcess::JuceCustomUIView::timerCallback()
{
    // Returning leaves the timer running, so the buttons are checked again after the next interval
    // and the token waits for the end of the drag.
    if (juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown())
        return;

    stopTimer();
    const auto token = platform::MakeProcessWindowSizeToken (process.GetRootNameID());
    platform::FicSDSDispatchToken (token.data(), (int32_t) token.size());
}

void JucePlugInProcess::JuceCustomUIView::resendParametersToHost()
{
    const auto parameters = processor.getNumParameters();
    for (int i = 0; i < parameters; ++i)
    {
        const auto control = firstParameterControl + i;
        // Touch and release enclose each value, so that the host sees it as one complete gesture
        // on that control.
        process.TouchControl (control);
        process.SetControlValueInHost (control, HostControlValue::FromParameter (processor.getParameter (i)));
        process.ReleaseControl (control);
    }
}

void JucePlugInProcess::JuceCustomUIView::deleteEditor()
{
    if (editor == nullptr && wrapper == nullptr)
        return;

    // Menus and modal components may belong to the editor, so they are closed while it still
    // exists.
    juce::PopupMenu::dismissAllActiveMenus();
    if (auto* modal = juce::Component::getCurrentlyModalComponent())
        modal->exitModalState (0);

    if (wrapper != nullptr && editor != nullptr)
        wrapper->removeChildComponent (editor.get());
    // The processor must forget the editor before it is deleted; otherwise createEditorIfNeeded
    // would later return the dead pointer.
    if (editor != nullptr)
        processor.editorBeingDeleted (editor.get());
    editor.reset();
    wrapper.reset();
}

} // namespace NORVELL_VEXEL
