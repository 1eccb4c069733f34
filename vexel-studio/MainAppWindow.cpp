/*
 * Wraps the main view in a native, fixed-size window and guards its closing with the save
 * question. The view serves both as the content's child and as the menu bar's model, which sets
 * the order of the teardown.
 */
#include "MainAppWindow.h"

#include "TemplateDocumentDialogs.h"

namespace NORVELL_STUDIO
{
MainAppWindow::MainAppWindow (NORVELL_VEXEL::VXDMidiInputs& hub, VXDHWSettingComponent::Settings settings, std::function<void()> quit)
    : juce::DocumentWindow (title, juce::Colours::black, juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, true),
      content (new MainComponent (hub, std::move (settings))),
      requestQuit (std::move (quit))
{
    if (requestQuit == nullptr)
        requestQuit = [] {
            if (auto* application = juce::JUCEApplication::getInstance())
                application->systemRequestedQuit();
        };
    setUsingNativeTitleBar (true);
    setResizable (false, false);
    setMenuBar (&content->GetView());
    // The window owns the content from here on and deletes it, so the raw pointer needs no delete
    // of its own.
    setContentOwned (content, false);
}

MainAppWindow::~MainAppWindow()
{
    // The menu model lives inside the content, so it is detached before the content is deleted.
    setMenuBar (nullptr);
    clearContentComponent();
}

void MainAppWindow::closeButtonPressed()
{
    // Cancel, or a save that failed, keeps the window and the unsaved changes.
    if (TemplateDocumentDialogs::SaveIfNeededAndUserAgrees (GetView().GetDocument()) != juce::FileBasedDocument::savedOk)
        return;
    requestQuit();
}

} // namespace NORVELL_STUDIO
