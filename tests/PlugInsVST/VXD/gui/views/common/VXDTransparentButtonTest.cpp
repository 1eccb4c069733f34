#include "VXD/gui/views/common/VXDTransparentButton.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

TEST (VXDTransparentButton, ItsTextIsFittedInsideTheButton)
{
    // The sequencer rows' lane menu is 45 x 15, lower than the font's 16:
    // every lane name stays inside it, short, long or squeezed.
    juce::ScopedJuceInitialiser_GUI toolkit;
    const struct
    {
        const char* text;
        int width, height;
        float textHeight; // the font's height the text is drawn at
    } cases[] = {
        { "Vol", 45, 15, 15.0f },
        { "Pitch", 45, 15, 15.0f },
        { "Filter Cutoff", 45, 15, 15.0f },
        { "Insert 1 Knob 12 Amount", 45, 15, 15.0f },
        { "Vol", 45, 30, 16.0f }, // room enough: the font's own height
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        VXDTransparentButton button (c.text);
        button.setSize (c.width, c.height);
        const auto bounds = button.GetTextBounds();
        EXPECT_FALSE (bounds.isEmpty());
        EXPECT_GE (bounds.getX(), 0.0f);
        EXPECT_GE (bounds.getY(), 0.0f);
        EXPECT_LE (bounds.getRight(), (float) c.width + 0.01f);
        EXPECT_LE (bounds.getBottom(), (float) c.height + 0.01f);
        EXPECT_NEAR (bounds.getHeight(), c.textHeight, 0.01f);
    }
}
