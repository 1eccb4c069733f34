/*
 * Builds four letter keys with their captions from one table and turns each key's click into calls
 * on the chain view. Keys start disabled: UpdateButtons switches copy and delete with the
 * selection, and a copy click enables paste and insert, which nothing here disables again. The
 * chain pointer is not owned and may be null, in which case clicks do nothing.
 */
#include "VXDSongToolBar.h"

#include "VXDSongChainView.h"

#include "VXD/gui/views/common/ViewColours.h"
#include "VXD/gui/widgets/WidgetFonts.h"

namespace NORVELL_VEXEL
{
namespace
{
struct KeySpec
{
    const char* letter;
    const char* tooltip;
    const char* captionName;
    juce::Rectangle<int> bounds, caption;
};

// The key indexes the table unchecked, so the rows must keep the order of the Key enum. Captions
// are as wide as the 34 pixel step between keys, so they meet without overlapping: the first spans
// -2 to 32, the next starts at 32.
const KeySpec& SpecOf (int key)
{
    static const KeySpec specs[VXDSongToolBar::keyCount] = {
        { "C", "Copy", "Copy_Label", { 5, 11, 22, 22 }, { -2, 26, 34, 20 } },
        { "P", "Paste", "paste_Label", { 39, 11, 22, 22 }, { 32, 26, 34, 20 } },
        { "I", "Insert", "insert_Label", { 73, 11, 22, 22 }, { 66, 26, 34, 20 } },
        { "D", "Delete", "delete_Label", { 107, 11, 22, 22 }, { 100, 26, 34, 20 } },
    };
    return specs[key];
}
} // namespace

VXDSongToolBar::VXDSongToolBar (NJGuiInterface* gui, VXDPatternRecallInfoReader*, VXDSongChainView* chainView) : chain (chainView)
{
    for (int k = 0; k < keyCount; ++k)
    {
        const KeySpec& spec = SpecOf (k);
        keys[(size_t) k] = std::make_unique<VXDSwitchButtonLetter> (gui, spec.letter, spec.tooltip);
        keys[(size_t) k]->setEnabled (false);
        keys[(size_t) k]->addListener (this);
        addAndMakeVisible (*keys[(size_t) k]);
        captions[(size_t) k] = std::make_unique<juce::Label> (spec.captionName, spec.tooltip);
        captions[(size_t) k]->setFont (WidgetFonts::Plain (12.0f));
        captions[(size_t) k]->setJustificationType (juce::Justification::centred);
        captions[(size_t) k]->setColour (juce::Label::textColourId, ViewColours::ForSkin (0, ViewColours::highlightColourId));
        captions[(size_t) k]->setBorderSize ({});
        captions[(size_t) k]->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*captions[(size_t) k]);
    }
}

VXDSongToolBar::~VXDSongToolBar()
{
    // Listeners come off in the destructor body, while the keys still exist.
    for (auto& key : keys)
        key->removeListener (this);
}

void VXDSongToolBar::UpdateButtons (bool selectionIsEmpty)
{
    keys[copyKey]->setEnabled (! selectionIsEmpty);
    keys[deleteKey]->setEnabled (! selectionIsEmpty);
}

void VXDSongToolBar::buttonClicked (juce::Button* button)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (chain == nullptr)
        return;
    if (button == keys[deleteKey].get())
        chain->DeleteSelection (true);
    else if (button == keys[pasteKey].get())
    {
        // The target bar is asked for at the click, so the paste follows the chain's present
        // state. Closing the transaction afterwards keeps later edits out of this undo step.
        chain->PasteClipboardAt (chain->GetTargetBar());
        chain->CloseTransaction();
    }
    else if (button == keys[insertKey].get())
    {
        chain->InsertClipboardAt (chain->GetTargetBar());
        chain->CloseTransaction();
    }
    else if (button == keys[copyKey].get())
    {
        chain->CopySelection();
        keys[pasteKey]->setEnabled (true);
        keys[insertKey]->setEnabled (true);
    }
}

void VXDSongToolBar::resized()
{
    for (int k = 0; k < keyCount; ++k)
    {
        keys[(size_t) k]->setBounds (SpecOf (k).bounds);
        captions[(size_t) k]->setBounds (SpecOf (k).caption);
    }
}

} // namespace NORVELL_VEXEL
