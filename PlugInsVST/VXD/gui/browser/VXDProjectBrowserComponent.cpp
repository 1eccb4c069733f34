/*
 * Lays out the project page: three filter columns with their buttons on the left, the preset list
 * in the middle, the picture and four captioned values on the right. ShowPresetInfo stores the
 * information and a scaled picture and then lays out again, because resized decides from them
 * which value rows get any width. The picture is painted at the same x that resized gives the
 * captions, so the two formulas must stay equal.
 */
#include "VXDProjectBrowserComponent.h"

#include "BrowserColours.h"
#include "VXDBrowserButton.h"
#include "VXDBrowserToggleButton.h"
#include "VXDFilterBrowserList.h"
#include "VXDNonRoundedFilterBrowserList.h"

#include "VXD/gui/shell/VXDLookAndFeel.h"

namespace NORVELL_VEXEL
{
namespace
{
// Rows in the order they are laid out: Author, Genre, Bank, BPM.
const char* const captionTexts[] = { "Author:", "Genre:", "Bank:", "BPM:" };
constexpr int bpmRow = 3;
} // namespace

VXDProjectBrowserComponent::VXDProjectBrowserComponent (BrowserFilterSource& manager, BrowserPageHost& pageHost,
                                                        VXDBrowserListener& browserListener)
    : VXDPresetBrowserComponent (manager, pageHost, browserListener, 0)
{
    AddColumn (0, std::make_unique<VXDNonRoundedFilterBrowserList> (manager, "VexelByGenreVersion", 0));
    AddColumn (1, std::make_unique<VXDNonRoundedFilterBrowserList> (manager, "Bank", 1));
    // Keys 2 to 4 belong to the base class's buttons, so the third column takes 6. resized needs
    // all three columns to exist.
    AddColumn (6, std::make_unique<VXDFilterBrowserList> (manager, "Style", 2));
    SetJogOrder ({ factoryAllKey, 0, userAllKey, 1, 6, clearAllKey });
    // The first stop of the jog order, matching the initial jog position 0.
    SetJogCursor (&GetFactoryAll());

    juce::Font font = VXDLookAndFeel::GetInstance() != nullptr ? VXDLookAndFeel::GetInstance()->GetMainFont() : juce::Font();
    font.setHeight (15.0f);
    for (size_t i = 0; i < captions.size(); ++i)
    {
        captions[i] = std::make_unique<juce::Label> (captionTexts[i], captionTexts[i]);
        values[i] = std::make_unique<juce::Label> (juce::String (captionTexts[i]) + " value", juce::String());
        captions[i]->setColour (juce::Label::textColourId, BrowserColours::caption);
        values[i]->setColour (juce::Label::textColourId, BrowserColours::parentFolderText);
        for (auto* label : { captions[i].get(), values[i].get() })
        {
            label->setFont (font);
            addAndMakeVisible (label);
        }
    }
}

void VXDProjectBrowserComponent::ShowPresetInfo (const ProjectInfoText& info, const juce::Image& picture)
{
    shownInfo = info;
    values[0]->setText (info.author, juce::dontSendNotification);
    values[1]->setText (info.genre, juce::dontSendNotification);
    values[2]->setText (info.bank, juce::dontSendNotification);
    // Without a tempo the old text stays in the label; resized gives that row no width, so it is
    // not seen.
    if (info.hasBpm)
        values[bpmRow]->setText (info.bpm, juce::dontSendNotification);
    infoShown = true;
    scaledPicture = picture.isValid() ? picture.rescaled (pictureSize, pictureSize, juce::Graphics::mediumResamplingQuality)
                                      : juce::Image();
    // The component's size has not changed, so JUCE would not call this by itself.
    resized();
    repaint();
}

void VXDProjectBrowserComponent::resized()
{
    const int W = getWidth() - 40, g = W / 4;
    auto* column0 = dynamic_cast<VXDFilterBrowserList*> (GetEntry (0));
    auto* column1 = dynamic_cast<VXDFilterBrowserList*> (GetEntry (1));
    auto* column6 = dynamic_cast<VXDFilterBrowserList*> (GetEntry (6));
    int h0 = rowHeight * column0->GetNumItems(), h1 = rowHeight * column1->GetNumItems(), h6 = rowHeight * column6->GetNumItems();
    // Clear (all) starts 54 below the summed heights, so 69 leaves about 15 pixels under it.
    const int room = getHeight() - GetClearAll().getHeight() - 69;
    if (const int excess = h0 + h1 + h6 - room; excess > 0)
    {
        // With heights 220, 88 and 132 and room for 341, the excess is 99; each column loses 32.67
        // and is cut to 187, 55 and 99. A short column can fall below 0, hence the clamps in
        // setBounds.
        h0 = (int) (h0 - excess * 0.33);
        h1 = (int) (h1 - excess * 0.33);
        h6 = (int) (h6 - excess * 0.33);
    }
    GetFactoryAll().setBounds (10, 0, g, rowHeight);
    column0->setBounds (10, 22, g, juce::jmax (0, h0));
    GetUserAll().setBounds (10, h0 + 27, g, rowHeight);
    column1->setBounds (10, h0 + 49, g, juce::jmax (0, h1));
    column6->setBounds (10, h0 + h1 + 54, g, juce::jmax (0, h6));
    GetClearAll().setTopLeftPosition (10, h0 + h1 + h6 + 54);
    GetList().setBounds (g + 20, 0, 2 * g, getHeight() - 55);

    // At width 840, W is 800 and g is 200: the list spans 220 to 620, X is 640 and c is 100, so
    // the values end at 840.
    const int X = (W * 3) / 4 + 40, c = (int) (W * 0.5 * 0.25);
    const int y0 = (scaledPicture.isValid() ? scaledPicture.getHeight() : pictureSize) + 35;
    for (int row = 0; row < 4; ++row)
    {
        const bool hidden = ! infoShown || (row == bpmRow && ! shownInfo.hasBpm);
        captions[(size_t) row]->setBounds (X, y0 + 20 * row, hidden ? 0 : c, 20);
        values[(size_t) row]->setBounds (X + c, y0 + 20 * row, hidden ? 0 : c, 20);
    }
}

void VXDProjectBrowserComponent::paint (juce::Graphics& g)
{
    if (! scaledPicture.isValid())
        return;
    const int x = ((getWidth() - 40) * 3) / 4 + 40;
    g.setTiledImageFill (scaledPicture, x, 0, 1.0f);
    g.fillRoundedRectangle ((float) x, 0.0f, (float) scaledPicture.getWidth(), (float) scaledPicture.getHeight(),
                            BrowserColours::cornerSize);
}

} // namespace NORVELL_VEXEL
