/*
 * Shows a row of instrument pads and turns clicks on a pad or in its column into a drum selection.
 * The lit pad is not stored as a separate choice: AfterRefresh derives it from the selected drum
 * and the bank being shown. A right click builds a menu for that pad, and InstrumentMenuChosen
 * decodes the item number into a parameter write or a view message. The two menu methods must
 * therefore agree on the numbering. Hovering only moves a line drawn by paint.
 */
#include "InstrumentSelectLayout.h"
#include "PadBindings.h"
#include "VXDInstrumentSelectSection.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/mixer/EffectPopupMenu.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/views/common/ViewMessages.h"
#include "VXD/modules/effects/EffectSlotMenus.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
using L = InstrumentSelectLayout;
constexpr int emptyEffectKind = 22;
// Enable parameters lie 12 apart per pad: pad 3 has 345 + 36 = 381 for insert 1 and 573 for insert
// 2. The first series would meet the second at pad 16, so it has room for pads 0 to 15.
constexpr int insert1Enable = 345, insert2Enable = 537;
} // namespace

VXDVexelInstrumentSelectSection::VXDVexelInstrumentSelectSection (NJGuiInterface* gui, VXDTimer* timer, int instanceNumber,
                                                                  NorvellPresetFilterManager* manager)
    : VXDInstrumentSelectSection (gui, timer, instanceNumber, 0, manager)
{
    for (int i = 0; i < padCount; ++i)
    {
        auto button = std::make_unique<VXDInstrumentSelectButton> (gui, i);
        button->addListener (this);
        // Both callbacks hold a pointer they can test instead of a bare this: showMenuAsync
        // returns at once, and the section may be gone before an item is chosen.
        button->onRightClick = [safe = self] (int n, const juce::MouseEvent&) {
            if (safe == nullptr)
                return;
            safe->BuildInstrumentMenu (n).showMenuAsync (juce::PopupMenu::Options(), [safe, n] (int item) {
                if (safe != nullptr)
                    safe->InstrumentMenuChosen (n, item);
            });
        };
        addAndMakeVisible (*button);
        instrumentButtons[(size_t) i] = std::move (button);
    }
    const auto clear = L::ClearCaption (0, false), clearSolo = L::ClearCaption (0, true);
    GetMuteMode().SetShortcutLabel ("Clear", this, P::panelHelp, clear.x, clear.y);
    GetSoloMode().SetShortcutLabel ("Clear", this, P::panelHelp, clearSolo.x, clearSolo.y);
    // The pads exist only from here on, so this gives them their first lights.
    AfterRefresh();
}

VXDVexelInstrumentSelectSection::~VXDVexelInstrumentSelectSection()
{
    for (auto& button : instrumentButtons)
        button->removeListener (this);
}

// Compares the track behind each pad, which depends on the bank shown, with the selected drum.
// Buttons already in the right state are left alone, and the others change without notification,
// so no click follows.
void VXDVexelInstrumentSelectSection::AfterRefresh()
{
    if (GetGuiInterface() == nullptr)
        return;
    const int drum = PadBindings::DrumOf (GetGuiInterface()->GetParameter (P::selectedDrum));
    for (int i = 0; i < padCount; ++i)
        if (auto& button = instrumentButtons[(size_t) i]; button != nullptr)
        {
            const bool on = PadBindings::TrackOf (i, ShowsFirstBank()) == drum;
            if (button->getToggleState() != on)
                button->setToggleState (on, juce::dontSendNotification);
        }
}

// The pads are handled here; other buttons go on to the base class.
void VXDVexelInstrumentSelectSection::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < padCount; ++i)
        if (button == instrumentButtons[(size_t) i].get())
            return SelectDrum (i);
    VXDInstrumentSelectSection::buttonClicked (button);
}

// The base class handles the change first, then the lights are worked out again whatever the id
// was.
void VXDVexelInstrumentSelectSection::parameterChanged (int id, float value)
{
    VXDInstrumentSelectSection::parameterChanged (id, value);
    AfterRefresh();
}

// Builds the menu anew from the engine's present state. Within each insert's submenu, the slot's
// base number means edit, base + 1 switches the slot on or off, and higher numbers choose an
// effect. Without a gui only the first "Edit" item is offered.
juce::PopupMenu VXDVexelInstrumentSelectSection::BuildInstrumentMenu (int n) const
{
    juce::PopupMenu menu;
    NJGuiInterface* gui = GetGuiInterface();
    menu.addItem (editItem, "Edit");
    if (gui == nullptr)
        return menu;
    juce::PopupMenu fx;
    for (int slot = 0; slot < 2; ++slot)
    {
        juce::PopupMenu insert;
        EffectPopupMenu target (insert);
        const int enable = (slot == 0 ? insert1Enable : insert2Enable) + 12 * n;
        // The parameter holds the kind as an offset from 22, so a stored 0 gives kind 22, the
        // empty effect.
        const int kind = (int) (gui->GetParameter ((slot == 0 ? P::insertEffect1Kind : P::insertEffect2Kind) + n) + (float) emptyEffectKind);
        const int base = slot == 0 ? insert1Base : insert2Base;
        BuildEffectSlotMenu (n, kind, gui->GetParameter (enable) == 0.0f, target, base);
        insert.addItem (base, "Edit");
        fx.addSubMenu (slot == 0 ? "Insert 1" : "Insert 2", insert);
    }
    menu.addSubMenu ("FX", fx);
    return menu;
}

// An item of 0 or less means nothing was chosen. Exact numbers are tested before the ranges, and
// insert 1's effects end where insert 2's base begins, so insert 2's numbers must lie above them.
// Effects are sent as the offset from the base modulo 256: offsets 5 and 261 both send 5.
void VXDVexelInstrumentSelectSection::InstrumentMenuChosen (int n, int item)
{
    NJGuiInterface* gui = GetGuiInterface();
    if (gui == nullptr || item <= 0)
        return;
    // Switches to 1 from exactly 0, and to 0 from another value.
    const auto toggle = [gui] (int id) { gui->SetParameter (NJGuiInterface::set, id, gui->GetParameter (id) == 0.0f ? 1.0f : 0.0f, true, 0, 0); };
    if (item == editItem)
    {
        gui->SetParameter (NJGuiInterface::set, P::selectedDrum, ((float) n - 0.5f) * (1.0f / 15.0f), true, 0, 0);
        ViewMessages::Send (gui, NJGuiMessageType::openInstrumentEdit, { n }, false);
    }
    else if (item == insert1Base || item == insert2Base)
        ViewMessages::Send (gui, NJGuiMessageType::openMixer, { n, item == insert1Base ? 0 : 1 }, false);
    else if (item == insert1Base + 1)
        toggle (insert1Enable + 12 * n);
    else if (item == insert2Base + 1)
        toggle (insert2Enable + 12 * n);
    else if (item > insert1Base + 1 && item < insert2Base)
        ViewMessages::Send (gui, NJGuiMessageType::setEffectType, { n, 0, (item - insert1Base) % 256 }, true);
    else if (item > insert2Base + 1)
        ViewMessages::Send (gui, NJGuiMessageType::setEffectType, { n, 1, (item - insert2Base) % 256 }, true);
}

// A column of -1 means no line.
void VXDVexelInstrumentSelectSection::SetHover (int column)
{
    // Mouse moves within one column end here without a repaint.
    if (column == hoverColumn)
        return;
    // Only the two lines change: repaint their strips, not the section.
    for (const int c : { hoverColumn, column })
        if (c >= 0)
            repaint (L::HoverLineX (c) - 2, 88, 4, 164);
    // Stored after the loop, which still needs the old column to clear its line.
    hoverColumn = column;
}

void VXDVexelInstrumentSelectSection::mouseMove (const juce::MouseEvent& event) { SetHover (L::HoverColumn (event.position.x)); }

void VXDVexelInstrumentSelectSection::mouseExit (const juce::MouseEvent&) { SetHover (-1); }

// A press in a pad's column selects it like its button does. Both bounds are checked because the
// column can lie outside the pads.
void VXDVexelInstrumentSelectSection::mouseDown (const juce::MouseEvent& event)
{
    const int column = L::HoverColumn (event.position.x);
    if (column >= 0 && column < padCount)
        SelectDrum (column);
}

void VXDVexelInstrumentSelectSection::paint (juce::Graphics& g)
{
    if (hoverColumn < 0)
        return;
    g.setColour (juce::Colour (255, 153, 0).withAlpha (0.4f));
    // Must stay inside the strip SetHover repaints: for a line at x = 100 this fills 99 to 101 by
    // 90 to 250, within the repainted 98 to 102 by 88 to 252. A larger line would leave traces
    // behind.
    g.fillRect ((float) L::HoverLineX (hoverColumn) - 1.0f, 90.0f, 2.0f, 160.0f);
}

// The base class lays out its own controls first; pad slots not yet filled are skipped.
void VXDVexelInstrumentSelectSection::resized()
{
    VXDInstrumentSelectSection::resized();
    for (int i = 0; i < padCount; ++i)
        if (instrumentButtons[(size_t) i] != nullptr)
            instrumentButtons[(size_t) i]->setBounds (L::InstrumentButton (i));
}

} // namespace NORVELL_VEXEL
