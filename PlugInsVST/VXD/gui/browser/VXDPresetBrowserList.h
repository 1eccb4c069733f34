#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** A rounded dark box holding one list box ("Preset Browser List") with this
    object as its model; the browser's preset lists and filter columns derive
    from it. */
class VXDPresetBrowserList : public juce::ListBoxModel, public juce::Component
{
public:
    VXDPresetBrowserList();
    ~VXDPresetBrowserList() override;

    juce::ListBox& GetListBox() noexcept { return listBox; }
    const juce::StringArray& GetItemTexts() const noexcept { return itemTexts; }

    juce::Component* refreshComponentForRow (int, bool, juce::Component* existing) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    juce::ListBox listBox;
    juce::StringArray itemTexts;
};

} // namespace NORVELL_VEXEL
