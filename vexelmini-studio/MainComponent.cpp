/*
 * Stacks the about panel over the main view, takes its size from the view and stretches the panel
 * across it.
 */
#include "MainComponent.h"

#include "AppClass.h"

#include "studio-common/AboutText.h"
#include "studio-common/EmbeddedImage.h"
#include "studio-common/catalogue/CommonPictures.h"

namespace NORVELL_MINI
{
MainComponent::MainComponent (NORVELL_VEXEL::MidiPortSystem& ports)
    : view (ports),
      about (std::make_unique<NORVELL_STUDIO::VXDAboutPanel> (
          NORVELL_STUDIO::EmbeddedImage::Load (vexel_studio_resources::GetCommonPicture (vexel_studio_resources::CommonPicture::aboutPicture)),
          NORVELL_STUDIO::AboutText::Make (AppClass::name, NORVELL_STUDIO::AboutText::GetRevision(), __DATE__, __TIME__),
          juce::Font (16.0f)))
{
    addAndMakeVisible (view);
    addChildComponent (*about);
    // Setting the size calls resized, which uses the about panel, so the panel must exist by now.
    setSize (view.getWidth(), view.getHeight());
}

MainComponent::~MainComponent() = default;

void MainComponent::ShowAbout()
{
    about->setVisible (true);
    // Raised above the view without taking the keyboard focus.
    about->toFront (false);
}

void MainComponent::resized()
{
    about->setBounds (getLocalBounds());
}

} // namespace NORVELL_MINI
