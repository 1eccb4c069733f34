/*
 * Joins the layer, filter, volume and drum parts into one editor and keeps them all on the same
 * instrument. A change of the selected drum arrives in parameterChanged and leads to
 * SetCurrentInstrument, which rereads the instrument's parameters and passes them to the parts.
 * Values of the selected drum are forwarded to the knobs only while that drum is the one shown. A
 * file message takes a longer path: it may switch the generator to sample, selects the instrument,
 * loads the file and restores the generator if loading fails.
 */
#include "VXDInstrumentEditView.h"

#include "EditorLayerSampleSource.h"
#include "InstrumentParameterIds.h"
#include "SynthesisPartRules.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJGuiMessageWithFile.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/shell/EmbeddedPictures.h"
#include "VXD/gui/shell/ImageKey.h"
#include "VXD/gui/shell/ImageRegistry.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/shell/VXDMessageBoxes.h"
#include "VXD/storage/VXDPreset.h"

namespace NORVELL_VEXEL
{
namespace Ids = InstrumentParameterIds;
using Rules = SynthesisPartRules;

namespace
{
// Drops the fraction toward zero; NaN and infinity become 0, and the limits keep the cast within
// int's range.
int Whole (float value) noexcept { return std::isfinite (value) ? (int) juce::jlimit (-1.0e6f, 1.0e6f, value) : 0; }
} // namespace

std::unique_ptr<LayerSampleSource> VXDInstrumentEditView::MakeSampleSource (VXDPresetChunkManager* chunkManager,
                                                                           VXDUIEventManager* eventManager)
{
    // Without an event manager the source is still made, with a null editor.
    return std::make_unique<EditorLayerSampleSource> (chunkManager, eventManager != nullptr ? &eventManager->GetSampleInstrumentEditor() : nullptr);
}

// The initialisers rely on the declaration order of the members: samples and kitPreset come before
// instrumentPart, which takes both. In destruction the order is reversed, so the part goes before
// the source it points to. A preset of another type gives a null kitPreset.
VXDInstrumentEditView::VXDInstrumentEditView (NJGuiInterface* gui, int instanceNumber, NorvellPreset* preset,
                                              std::unique_ptr<LayerSampleSource> sampleSource, VXDPresetFilterManager* currentProject,
                                              VXDPresetFilterManager* libraryContext)
    : gui (gui), samples (std::move (sampleSource)), kitPreset (dynamic_cast<VXDPreset*> (preset)),
      instrumentPart (gui, kitPreset, samples.get(), currentProject, libraryContext), filter (gui, 0), drum (gui),
      volumePan (gui, 0, 0, instanceNumber)
{
    // Added first so that the filter, drum and volume parts lie in front of it; resized gives it
    // the whole view.
    addAndMakeVisible (instrumentPart);
    addAndMakeVisible (filter);
    drum.SetPreset (kitPreset);
    drum.addListener (this);
    addAndMakeVisible (drum);
    addAndMakeVisible (volumePan);
    LoadPictures();

    typeRegistration = NJListenerRegistration::Parameter (gui, Ids::InstrumentType (0), this);
    // These ids do not depend on the instrument, so they are registered once; the list must stay
    // as long as the registrations array, whose size drives the loop.
    const int ids[] = { Ids::selectedLayer, Ids::selectedCutoff, Ids::selectedResonance, Ids::selectedVolume, Ids::selectedPan, Ids::selectedDrum };
    for (size_t i = 0; i < registrations.size(); ++i)
        registrations[i] = NJListenerRegistration::Parameter (gui, ids[i], this);
    fileRegistration = NJListenerRegistration::GuiMessage (gui, NJGuiMessageType::instrumentFile, this);
}

VXDInstrumentEditView::~VXDInstrumentEditView() { drum.removeListener (this); }

void VXDInstrumentEditView::LoadPictures()
{
    screenPicture = ImageRegistry::GetImage (ImageKey::Of (screenPictureId, gui->GetSkin(), gui->GetControllerModel()));
    analogBackground = EmbeddedPictures::Load (vexel_resources::LoosePicture::instrumentAnalogBackground);
    physicalBackground = EmbeddedPictures::Load (vexel_resources::LoosePicture::instrumentPhysicalBackground);
}

void VXDInstrumentEditView::SetCurrentInstrument (int n)
{
    JUCE_ASSERT_MESSAGE_THREAD
    n = juce::jlimit (0, Ids::instrumentCount - 1, n);
    // The type parameter has a different id for each instrument, so this registration has to move
    // with the selection.
    typeRegistration = NJListenerRegistration::Parameter (gui, Ids::InstrumentType (n), this);
    instrument = n;
    generator = Whole (gui->GetParameter (Ids::Generator (n)));
    const juce::String drumText = kitPreset != nullptr ? kitPreset->GetTrackAttribute (n, VXDInstrumentPart::drumKey) : juce::String();
    instrumentType = Whole (gui->GetParameter (Ids::InstrumentType (n)));
    filterTypeIndex = Rules::FilterTypeIndex (gui->GetParameter (Ids::FilterType (n)));
    instrumentPart.SetInstrument (n, generator, drumText);
    filter.SetInstrument (n, filterTypeIndex);
    volumePan.SetInstrument (n);
    drum.SetDrumIndex (n);
    drum.SetIcon (instrumentType, 1.0f);
    // The drum's width follows from its picture, so the layout is redone after the icon is set.
    resized();
}

void VXDInstrumentEditView::SetKitPreset (NorvellPreset* preset)
{
    kitPreset = dynamic_cast<VXDPreset*> (preset);
    instrumentPart.SetKitPreset (kitPreset);
    drum.SetPreset (kitPreset);
    resized();
}

void VXDInstrumentEditView::SetBackgroundMode (int mode)
{
    if (mode == backgroundMode)
        return;
    backgroundMode = mode;
    repaint();
}

int VXDInstrumentEditView::VelocityOfPress (int y, int h) noexcept
{
    if (h <= 0)
        return 0;
    // The press height is scaled and cut to a whole number: with h = 110, y = 0 gives 127, y = 55
    // gives 63 and y = 110 gives 0. A y outside the picture is held to the limits.
    return juce::jlimit (0, 127, (int) ((float) (h - y) / (float) h * 127.0f));
}

void VXDInstrumentEditView::buttonClicked (juce::Button* button)
{
    if (button != &drum)
        return;
    auto message = std::make_unique<NJGuiMessage> (2, 0);
    message->SetInt (0, instrument);
    // The message carries the instrument first and the velocity second.
    message->SetInt (1, VelocityOfPress (drum.GetPressY(), drum.getHeight()));
    gui->SendGuiMessage (NJGuiMessageType::playPad, std::move (message), true);
}

void VXDInstrumentEditView::parameterChanged (int id, float value)
{
    // Tested ahead of the switch because the id depends on the current instrument and cannot be a
    // case label.
    if (id == Ids::InstrumentType (instrument))
    {
        instrumentType = Whole (value);
        drum.SetIcon (instrumentType, 1.0f);
        resized();
    }
    // The selected volume, pan, cutoff and resonance belong to the selected drum. Comparing it
    // with the shown instrument keeps another drum's values off these knobs while the two differ.
    const int selected = Rules::SelectedDrum (gui->GetParameter (Ids::selectedDrum));
    switch (id)
    {
        // Uses the value delivered with the change: 0.2 selects instrument 3.
        case Ids::selectedDrum: SetCurrentInstrument (Rules::SelectedDrum (value)); break;
        case Ids::selectedVolume:
            if (instrument == selected)
                SetVolumeKnobValue (value);
            break;
        case Ids::selectedPan:
            if (instrument == selected)
                SetPanKnobValue (value);
            break;
        case Ids::selectedCutoff:
            if (instrument == selected)
                filter.SetCutoffKnobValue (value);
            break;
        case Ids::selectedResonance:
            if (instrument == selected)
                filter.SetResonanceKnobValue (value);
            break;
        case Ids::selectedLayer: instrumentPart.SelectLayer (Whole (value)); break;
        default: break;
    }
}

void VXDInstrumentEditView::guiMessageReceived (int type, NJGuiMessage* message)
{
    auto* withFile = dynamic_cast<NJGuiMessageWithFile*> (message);
    if (type != NJGuiMessageType::instrumentFile || withFile == nullptr)
        return;
    // A message without a track reads as -1 and is dropped by the range check.
    const int track = withFile->GetIntOr (0, -1);
    if (track < 0 || track >= Ids::instrumentCount)
        return;
    InstrumentFileDropped (track, withFile->GetIntOr (1, 0) != 0, withFile->GetFile());
}

// Order matters here: the question comes before any change, so cancelling leaves the generator and
// the selection as they were. The generator is then written before SetCurrentInstrument, which
// reads it back to set up the instrument part, and the file is loaded last, into the layer
// selected there.
void VXDInstrumentEditView::InstrumentFileDropped (int track, bool load, const juce::File& file)
{
    const int previous = Whole (gui->GetParameter (Ids::Generator (track)));
    if (previous != Ids::sampleGenerator)
    {
        // The question is asked only when a file is to be loaded; with load false the generator
        // switches without it.
        if (load && ! ShowOkCancelMessageBox (1, "Warning", changeToSampleQuestion))
            return;
        gui->SetParameter (NJGuiInterface::set, Ids::Generator (track), (float) Ids::sampleGenerator, true, 0, 0);
    }
    SetCurrentInstrument (track);
    generator = Ids::sampleGenerator;
    // The old generator is written back only if loading was tried, failed, and the generator had
    // been changed above. An instrument that already used samples keeps its generator.
    if (load && ! instrumentPart.LoadFileIntoSelectedLayer (file) && previous != Ids::sampleGenerator)
        gui->SetParameter (NJGuiInterface::set, Ids::Generator (track), (float) previous, true, 0, 0);
}

void VXDInstrumentEditView::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // Sample mode stretches the screen picture over the whole view; the other modes use it for the
    // lower strip only.
    if (backgroundMode == sampleMode)
    {
        if (screenPicture.isValid())
            g.drawImage (screenPicture, 0, 0, w, h, 0, 0, screenPicture.getWidth(), screenPicture.getHeight());
        return;
    }
    // Row b splits the view: a height of 222 leaves 148 rows above the strip of 74. The strip
    // takes the screen picture from row b down, which is unscaled in height when picture and view
    // are equally high.
    const int b = h - lowerStripHeight;
    if (screenPicture.isValid() && b >= 0 && b < screenPicture.getHeight())
        g.drawImage (screenPicture, 0, b, w, lowerStripHeight, 0, b, screenPicture.getWidth(), screenPicture.getHeight() - b);
    const juce::Image& top = backgroundMode == physicalMode ? physicalBackground : analogBackground;
    // Takes the same share of the top picture as b has of the view: for b = 148 and h = 222, a
    // picture 300 high gives its first 200 rows. At least one source row is used.
    if (top.isValid() && b > 0 && h > 0)
        g.drawImage (top, 0, 0, w, b, 0, 0, top.getWidth(), juce::jmax (1, top.getHeight() * b / h));
}

void VXDInstrumentEditView::resized()
{
    const int w = getWidth(), h = getHeight();
    instrumentPart.setBounds (0, 0, w, h);
    filter.setBounds (w - VXDFilterPart::width, 0, VXDFilterPart::width, VXDFilterPart::height);
    volumePan.setBounds (0, 0, VXDVolumePanPart::width, VXDVolumePanPart::height);
    const juce::Image& picture = drum.GetPicture();
    // Keeps the picture's proportions at the fixed height of 110, so a 200 by 100 picture becomes
    // 220 wide. Without a usable picture the area is a square, which also avoids dividing by zero.
    const int drumWidth = picture.isValid() && picture.getHeight() > 0 ? drumPictureHeight * picture.getWidth() / picture.getHeight() : drumPictureHeight;
    drum.setBounds ((w - drumWidth) / 2, drumPictureY, drumWidth, drumPictureHeight);
}

} // namespace NORVELL_VEXEL
