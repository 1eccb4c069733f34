#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>

namespace NORVELL_VEXEL
{
/** The modules of the program that have no box yet, in ascending order:
    the source of the canvas's "Add module" menu. A hidden child of the
    graph window's content; only its rows are used. */
class ModulesListComponent : public juce::Component, public juce::ListBoxModel
{
public:
    static constexpr int capacity = 46;

    /** All graph modules (instances 0 to 45 but the sample-server settings): 40 entries. */
    ModulesListComponent();

    /** Takes an instance out (remove) or puts it back in order; a remove of
        an absent instance or an insert of a present one changes nothing. */
    void UpdateList (int instance, bool remove);
    /** Entry n, -1 past the count. */
    int GetEntry (int n) const noexcept;
    int IndexOf (int instance) const noexcept;
    int GetCount() const noexcept { return count; }
    /** Every graph module back in. */
    void Reset();

    int getNumRows() override { return count; }
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;

private:
    std::array<int16_t, capacity> entries {};
    int count = 0;
};

} // namespace NORVELL_VEXEL
