#include "MainAppWindow.h"

#include "TemplateDocumentDialogs.h"

namespace NORVELL_STUDIO
{
MainAppWindow::MainAppWindow (NORVELL_VEXEL::VXDMidiInputs& hub, VXDHWSettingComponent::Settings settings)
    : juce::DocumentWindow (title, juce::Colours::black, juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, true),
      content (new MainComponent (hub, std::move (settings)))
{
    setUsingNativeTitleBar (true);
    setResizable (false, false);
    setMenuBar (&content->GetView());
    setContentOwned (content, false);
}

MainAppWindow::~MainAppWindow()
{
    setMenuBar (nullptr);
    clearContentComponent();
}

void MainAppWindow::closeButtonPressed()
{
    if (TemplateDocumentDialogs::SaveIfNeededAndUserAgrees (GetView().GetDocument()) != juce::FileBasedDocument::savedOk)
        return;
    if (auto* application = juce::JUCEApplication::getInstance())
        application->systemRequestedQuit();
}

} // namespace NORVELL_STUDIO
