/*
 * Holds the data of one field row and makes its editor component on demand. The factory functions
 * fill in only what their kind needs, and createItemComponent builds the matching widget from it,
 * setting the shown value without notification. A user's edit then runs through the widget's
 * callback to Edit, which stores the value and passes it to the sender.
 */
#include "ParamItem.h"

namespace NORVELL_VEXEL
{
namespace
{
/** The row's component: the editor over the right three quarters, its caption at its left. */
class ParamItemComp : public juce::Component
{
public:
    // Takes ownership of the editor and reads the row only here, for its caption. The editor's
    // callbacks do keep a pointer to the row.
    ParamItemComp (ParamItem& row, std::unique_ptr<juce::Component> editorToOwn) : editor (std::move (editorToOwn))
    {
        caption.setText (row.GetCaption(), juce::dontSendNotification);
        caption.setJustificationType (juce::Justification::centredRight);
        caption.attachToComponent (editor.get(), true);
        addAndMakeVisible (*editor);
        addAndMakeVisible (caption);
    }

    void resized() override
    {
        // At 400 by 22 the editor starts at x 100 and is 300 wide and 20 high.
        editor->setBounds (getWidth() / 4, 1, getWidth() * 3 / 4, getHeight() - 2);
        // Set after the editor, because an attached label places itself whenever its component
        // moves, and that would override these bounds.
        caption.setBounds (0, 0, getWidth() / 4, getHeight());
    }

private:
    // Declared before the caption, so the caption is destroyed first, while the component it is
    // attached to still exists.
    std::unique_ptr<juce::Component> editor;
    juce::Label caption;
};
} // namespace

ParamItem::ParamItem (Kind k, const juce::String& c, int f, Sender s) : kind (k), caption (c), field (f), sender (std::move (s)) {}

std::unique_ptr<ParamItem> ParamItem::Label (const juce::String& caption, int field, const juce::String& text)
{
    // With no sender, an edit of this row would only change its stored value.
    auto row = std::make_unique<ParamItem> (Kind::label, caption, field, nullptr);
    row->text = text;
    return row;
}

std::unique_ptr<ParamItem> ParamItem::Slider (const juce::String& caption, int field, double low, double high, double step, double value,
                                              Sender sender)
{
    auto row = std::make_unique<ParamItem> (Kind::slider, caption, field, std::move (sender));
    row->low = low;
    row->high = high;
    row->step = step;
    // Kept within the range, so the row's value and the slider made from it agree.
    row->value = juce::jlimit (low, high, value);
    return row;
}

std::unique_ptr<ParamItem> ParamItem::TextButton (const juce::String& caption, int field, const juce::String& text, Sender sender)
{
    auto row = std::make_unique<ParamItem> (Kind::textButton, caption, field, std::move (sender));
    row->text = text;
    return row;
}

std::unique_ptr<ParamItem> ParamItem::ComboBox (const juce::String& caption, int field, const juce::StringArray& items, int shownId,
                                                Sender sender)
{
    auto row = std::make_unique<ParamItem> (Kind::comboBox, caption, field, std::move (sender));
    row->choices = items;
    // With five items an id of 7 becomes 5. The inner jmax keeps the limits in order for an empty
    // list, where the value is 1.
    row->value = juce::jlimit (1, juce::jmax (1, items.size()), shownId);
    return row;
}

// The value is kept in the row because the tree view can drop the component and ask for a new one,
// which must show the last edit.
void ParamItem::Edit (double newValue)
{
    value = newValue;
    if (sender)
        sender (field, newValue);
}

std::unique_ptr<juce::Component> ParamItem::createItemComponent()
{
    std::unique_ptr<juce::Component> editor;
    switch (kind)
    {
        case Kind::label:
        {
            auto label = std::make_unique<juce::Label> (juce::String(), text);
            editor = std::move (label);
            break;
        }
        case Kind::slider:
        {
            auto slider = std::make_unique<juce::Slider> (juce::Slider::LinearHorizontal, juce::Slider::TextBoxLeft);
            slider->setRange (low, high, step);
            slider->setValue (value, juce::dontSendNotification);
            // Runs for every change during a drag, not just at its end, so the sender gets a
            // series of values.
            slider->onValueChange = [this, s = slider.get()] { Edit (s->getValue()); };
            editor = std::move (slider);
            break;
        }
        case Kind::textButton:
        {
            auto button = std::make_unique<juce::TextButton> (text);
            // The 0.0 carries no information; the field number alone tells the receiver what was
            // clicked.
            button->onClick = [this] { Edit (0.0); };
            editor = std::move (button);
            break;
        }
        case Kind::comboBox:
        {
            auto combo = std::make_unique<juce::ComboBox>();
            // Numbered from 1, since a combo box uses id 0 for no selection.
            combo->addItemList (choices, 1);
            combo->setSelectedId ((int) value, juce::dontSendNotification);
            combo->onChange = [this, c = combo.get()] { Edit (c->getSelectedId()); };
            editor = std::move (combo);
            break;
        }
    }
    return std::make_unique<ParamItemComp> (*this, std::move (editor));
}

} // namespace NORVELL_VEXEL
