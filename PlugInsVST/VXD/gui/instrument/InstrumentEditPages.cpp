/*
 * Adds the instrument edit view to the mixer's top pages and shows it only in the studio's edit
 * layout. Each page switch lets the base class change its pages first, then shows or hides the
 * edit view. The drum to edit is read from the selected-drum parameter.
 */
#include "InstrumentEditPages.h"

#include "InstrumentParameterIds.h"
#include "SynthesisPartRules.h"

#include "VXD/gui/shell/NJGuiInterface.h"

namespace NORVELL_VEXEL
{
InstrumentEditPages::InstrumentEditPages (const ContentServices& services)
    : MixerTopScreenPages (services.gui), gui (services.gui), editView (services.gui, 0, nullptr, VXDInstrumentEditView::MakeSampleSource (services.chunkManager, services.eventManager),
                                    services.currentProject, services.libraryContext)
{
    addChildComponent (editView);
}

void InstrumentEditPages::ShowEditView (bool shown)
{
    // The selected drum is loaded only when the view goes from hidden to visible; showing it again
    // leaves its current instrument alone.
    if (shown && ! editView.isVisible())
        editView.SetCurrentInstrument (SynthesisPartRules::SelectedDrum (gui->GetParameter (InstrumentParameterIds::selectedDrum)));
    editView.setVisible (shown);
}

void InstrumentEditPages::ShowStudio()
{
    MixerTopScreenPages::ShowStudio();
    ShowEditView (false);
}

void InstrumentEditPages::ShowMixer()
{
    MixerTopScreenPages::ShowMixer();
    ShowEditView (false);
}

void InstrumentEditPages::ShowLibrary()
{
    MixerTopScreenPages::ShowLibrary();
    ShowEditView (false);
}

void InstrumentEditPages::ShowStudioEditLayout()
{
    MixerTopScreenPages::ShowStudioEditLayout();
    ShowEditView (true);
}

void InstrumentEditPages::SetKitPreset (NorvellPreset* preset)
{
    MixerTopScreenPages::SetKitPreset (preset);
    // A null preset reaches the base class only, and the edit view keeps the kit it had.
    if (preset == nullptr)
        return;
    editView.SetKitPreset (preset);
    editView.SetCurrentInstrument (SynthesisPartRules::SelectedDrum (gui->GetParameter (InstrumentParameterIds::selectedDrum)));
}

void InstrumentEditPages::resized()
{
    MixerTopScreenPages::resized();
    // Where the studio page puts it: between the strips' first and last columns.
    editView.setBounds (191, 4, juce::jmax (0, getWidth() - 383), juce::jmax (0, getHeight() - 8));
}

} // namespace NORVELL_VEXEL
