/*
 * Joins the chain view, the letter keys, the pattern circle and the text labels into one page. The
 * chain reports back through the listener interface, and those calls are passed on to the tool
 * bar, the labels, the circle or UpdateSummary. The summary is made afresh from the reader, the
 * kit preset and the tempo whenever the preset, the chain or a timing parameter changes. A beat
 * sets pulseLevel to 1, and the page's timer then lowers it step by step while paint draws a disc
 * from it. The managers, the reader and the kit preset are plain pointers that the page does not
 * own.
 */
#include "VXDSongView.h"

#include "SongChainTexts.h"
#include "SongSummary.h"

#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/views/common/MenuItems.h"
#include "VXD/gui/views/common/ViewColours.h"
#include "VXD/gui/views/common/ViewPictures.h"
#include "VXD/gui/widgets/WidgetFonts.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDPresetManager.h"
#include "VXD/storage/VXDProjectAttributes.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

namespace
{
constexpr int resetItem = 1;
constexpr int dataChangedEvent = 2;
const juce::Point<int> backgroundOrigin (4, 5);
const juce::Rectangle<int> authorArea (16, 19, 135, 135);
constexpr int circleLeft = 480, topHeight = 220;
// Measured from the right edge, so the disc moves with the page's width while the circle
// component's left edge stays at 480.
constexpr int pulseFromRight = 111, pulseCentreY = 112;
constexpr const char* captionTexts[VXDSongView::captionCount] = { "Song:", "Tempo:", "Length:", "Made of:" };

// Labels let mouse clicks through, so the page's own right click also works over the texts. The
// colour is looked up once, for skin 0, and does not change afterwards.
void StyleLabel (juce::Label& label, int colourId, float alpha = 1.0f)
{
    label.setFont (WidgetFonts::Plain (13.0f));
    label.setColour (juce::Label::textColourId, ViewColours::ForSkin (0, colourId).withMultipliedAlpha (alpha));
    label.setBorderSize ({});
    label.setInterceptsMouseClicks (false, false);
}
} // namespace

// The tool bar is given the address of chain, so chain must stay declared before songToolBar:
// members are built in that order and destroyed in reverse.
VXDSongView::VXDSongView (NJGuiInterface* g, VXDTimer* timer, int value, VXDPatternRecallInfoReader* r, VXDPresetManager* presets,
                          VXDPresetFilterManager* filters, VXDUIEventManager* manager)
    : gui (g), reader (r), presetManager (presets), filterManager (filters), chain (g, timer, value, r, presets, this, manager),
      songToolBar (g, r, &chain), circle (g)
{
    for (int c = 0; c < captionCount; ++c)
    {
        captions[(size_t) c] = std::make_unique<juce::Label> (captionTexts[c], captionTexts[c]);
        StyleLabel (*captions[(size_t) c], ViewColours::accentColourId, 0.8f);
        addAndMakeVisible (*captions[(size_t) c]);
        values[(size_t) c] = std::make_unique<juce::Label>();
        StyleLabel (*values[(size_t) c], ViewColours::highlightColourId);
        addAndMakeVisible (*values[(size_t) c]);
    }
    for (juce::Label* label : { &clipboardLabel, &hint })
    {
        StyleLabel (*label, ViewColours::highlightColourId);
        addAndMakeVisible (*label);
    }
    addAndMakeVisible (chain);
    addAndMakeVisible (songToolBar);
    addAndMakeVisible (circle);
    // These are the parameters that parameterChanged answers to; a new one that affects the
    // summary must be added in both places.
    for (const int id : { P::tempo, P::patternLength, P::patternResolution })
        registrations.Parameter (gui, id, this);
    if (filterManager != nullptr)
        filterManager->AddListener (this);
    background = ViewPictures::Get (vexel_resources::LoosePicture::songBackground);
    // The chain's first hint came before this page listened.
    ShowHint (SongChainTexts::firstHint);
}

VXDSongView::~VXDSongView()
{
    // The timer and both kinds of registration end first, so no callback reaches the page while
    // its members are being destroyed.
    stopTimer();
    registrations.Clear();
    if (filterManager != nullptr)
        filterManager->RemoveListener (this);
}

void VXDSongView::TakeAuthorPicture (NorvellPreset* preset)
{
    // Without a manager or a preset the picture becomes an invalid image, which paint skips.
    authorPicture = presetManager != nullptr && preset != nullptr ? presetManager->FindOwnAuthorImage (preset, false) : juce::Image();
}

void VXDSongView::SetKitPreset (NorvellPreset* preset)
{
    JUCE_ASSERT_MESSAGE_THREAD
    chain.SetKitPreset (preset);
    // Stored before UpdateSummary, which reads it. A null preset is stored too, so later summary
    // updates return early, while the texts and the picture already shown stay as they are.
    kitPreset = preset;
    if (preset == nullptr)
        return;
    TakeAuthorPicture (preset);
    UpdateSummary();
    repaint();
}

void VXDSongView::UpdateSummary()
{
    // The stored preset is only compared here; its name and attributes are read after it has
    // proved to be the filter manager's current one. Otherwise the old texts stay.
    if (kitPreset == nullptr || filterManager == nullptr || kitPreset != filterManager->GetCurrentPreset() || reader == nullptr)
        return;
    std::vector<int> entries;
    const int length = std::min<int> (reader->GetSongChainLength(), SongChainGeometry::barCount);
    // The byte is read as signed, so 255 becomes -1 and not a large pattern number.
    for (int bar = 0; bar < length; ++bar)
        entries.push_back ((int) (int8_t) reader->GetSongChainEntry ((uint8_t) bar));
    const auto* project = dynamic_cast<const VXDProjectAttributes*> (kitPreset);
    const juce::String bpm = project != nullptr ? project->GetAttribute (VXDProjectAttributes::projectBpmKey) : juce::String();
    const SongSummary::Texts texts = SongSummary::Make (kitPreset->GetName(), bpm, gui != nullptr ? gui->GetParameter (P::tempo) : 0.0f,
                                                        entries, [this] (int entry) {
                                                            // An entry packs two numbers in steps of 16: entry
                                                            // 35 is read as 2 and 3.
                                                            return PatternTiming::Read (*reader, entry / 16, entry % 16);
                                                        });
    values[songCaption]->setText (texts.song, juce::dontSendNotification);
    values[tempoCaption]->setText (texts.tempo, juce::dontSendNotification);
    values[lengthCaption]->setText (texts.length, juce::dontSendNotification);
    values[madeOfCaption]->setText (texts.madeOf, juce::dontSendNotification);
}

int VXDSongView::PulseIntervalMs (float tempoParameter) noexcept
{
    // At 120 bpm this is 60000 / (20 * 120) = 25 ms. Fractions are cut off, so 130 bpm gives 23
    // ms, and very high tempos stop at 1 ms.
    const double bpm = SongSummary::TempoOfParameter (tempoParameter);
    return std::max (1, (int) (60000.0 / ((double) pulseTicksPerBeat * bpm)));
}

void VXDSongView::Pulse (bool on)
{
    // The off call is ignored because the fade ends by itself in PulseTick.
    if (! on)
        return;
    pulseLevel = 1.0f;
    // The level is set even when the repaint is left out during a drag, so the pulse keeps its
    // timing and shows its present size at the next paint.
    if (! chain.IsDraggingSelection())
        repaint();
    // Starting a timer that already runs gives it the new interval, so each beat picks up the
    // tempo of that moment.
    startTimer (PulseIntervalMs (gui != nullptr ? gui->GetParameter (P::tempo) : 0.0f));
}

void VXDSongView::PulseTick()
{
    // With a step of 0.05 the fade takes about 20 ticks, which is about one beat. Testing for zero
    // or below also catches a level that rounding keeps from landing exactly on 0.
    pulseLevel -= pulseStep;
    if (pulseLevel <= 0.0f)
    {
        pulseLevel = 0.0f;
        stopTimer();
    }
    if (! chain.IsDraggingSelection())
        repaint();
}

void VXDSongView::parameterChanged (int id, float)
{
    // The value passed in is not used; UpdateSummary reads the tempo and the pattern timings
    // again.
    if (id == P::tempo || id == P::patternLength || id == P::patternResolution)
        UpdateSummary();
}

void VXDSongView::HandleFilterManagerEvent (int type, int, int, NorvellPreset*)
{
    if (type == dataChangedEvent && filterManager != nullptr)
    {
        // The picture follows the manager's current preset, not kitPreset or the preset sent with
        // the event.
        TakeAuthorPicture (filterManager->GetCurrentPreset());
        repaint();
    }
}

void VXDSongView::mouseDown (const juce::MouseEvent& e)
{
    if (gui == nullptr || gui->GetParameter (P::soundDesignerMode) == 0.0f || ! e.mods.isPopupMenu() || reader == nullptr)
        return;
    MenuItems menu;
    menu.Add (resetItem, "Reset");
    // Closing the menu without a choice leaves the chain untouched.
    if (menu.Show (this) != resetItem)
        return;
    reader->GetPatternStore().ResetSongChain();
    // The reset goes straight to the pattern store and not through the chain view, so the view has
    // to be told to show the new state.
    chain.Refresh();
}

void VXDSongView::paint (juce::Graphics& g)
{
    if (pulseLevel > 0.0f && pulseLevel <= 1.0f)
    {
        // A disc of rows, so the paint makes no path.
        const float radius = (1.0f - pulseLevel) * (float) pulseDiameter * 0.5f;
        const int cx = getWidth() - pulseFromRight, cy = pulseCentreY;
        g.setColour (ViewColours::Find (*this, ViewColours::highlightColourId).withAlpha (0.2f * pulseLevel));
        for (int dy = -(int) radius; dy <= (int) radius; ++dy)
        {
            // Half the width of the row at height dy, by Pythagoras: with radius 34.75 and dy 21
            // it is 27, so the row is 54 wide. As dy never exceeds the radius, the root is never
            // taken of a negative number.
            const int half = (int) std::sqrt (radius * radius - (float) (dy * dy));
            g.fillRect (cx - half, cy + dy, 2 * half, 1);
        }
    }
    // Drawn after the disc, so the background covers it wherever the two overlap and the picture
    // is opaque.
    g.drawImageAt (background, backgroundOrigin.x, backgroundOrigin.y);
    if (authorPicture.isValid())
        g.drawImageWithin (authorPicture, authorArea.getX(), authorArea.getY(), authorArea.getWidth(), authorArea.getHeight(),
                           juce::RectanglePlacement::centred);
}

void VXDSongView::resized()
{
    circle.setBounds (circleLeft, 0, getWidth() - circleLeft, topHeight);
    songToolBar.setBounds (0, 167, 300, 43);
    // The chain takes the height left below the top 220 pixels, so a taller page gives all its
    // extra room to the chain.
    chain.setBounds (0, topHeight, getWidth(), getHeight() - topHeight);
    for (int c = 0; c < captionCount; ++c)
    {
        captions[(size_t) c]->setBounds (164, 56 + 15 * c, 50, 15);
        values[(size_t) c]->setBounds (214, 56 + 15 * c, 268, 15);
    }
    clipboardLabel.setBounds (200, 170, 300, 15);
    hint.setBounds (200, 190, 300, 15);
}

} // namespace NORVELL_VEXEL
