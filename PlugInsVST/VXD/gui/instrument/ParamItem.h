#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace NORVELL_VEXEL
{
/** One field row under a zone or a sample of the sample-instrument tree: a
    caption and its editor (a read-only text, a slider, a text button or a
    list). It shows the stored value without telling anyone; an edit calls
    its sender with the field and the new value. */
class ParamItem : public juce::TreeViewItem
{
public:
    enum class Kind
    {
        label,
        slider,
        textButton,
        comboBox
    };

    using Sender = std::function<void (int field, double value)>;

    ParamItem (Kind kind, const juce::String& caption, int field, Sender sender);

    static std::unique_ptr<ParamItem> Label (const juce::String& caption, int field, const juce::String& text);
    static std::unique_ptr<ParamItem> Slider (const juce::String& caption, int field, double low, double high, double step,
                                              double value, Sender sender);
    static std::unique_ptr<ParamItem> TextButton (const juce::String& caption, int field, const juce::String& text, Sender sender);
    static std::unique_ptr<ParamItem> ComboBox (const juce::String& caption, int field, const juce::StringArray& items, int shownId,
                                                Sender sender);

    Kind GetKind() const noexcept { return kind; }
    const juce::String& GetCaption() const noexcept { return caption; }
    int GetField() const noexcept { return field; }
    double GetValue() const noexcept { return value; }
    const juce::String& GetText() const noexcept { return text; }
    const juce::StringArray& GetChoices() const noexcept { return choices; }
    /** An edit of the row, as its editor makes it. */
    void Edit (double newValue);

    bool mightContainSubItems() override { return false; }
    int getItemHeight() const override { return 22; }
    juce::String getUniqueName() const override { return caption; }
    std::unique_ptr<juce::Component> createItemComponent() override;

private:
    Kind kind;
    juce::String caption;
    int field;
    Sender sender;
    double low = 0.0, high = 1.0, step = 1.0, value = 0.0;
    juce::String text;
    juce::StringArray choices;
};

} // namespace NORVELL_VEXEL
