#pragma once

#include "VXD/gui/mixer/FXEditorListener.h"

namespace vexel_test
{
/** An effect editor's listener that answers every question plainly and
    does nothing: the effect window's tests bind panels to it. */
class QuietFxEditorListener : public NORVELL_VEXEL::FXEditorListener
{
public:
    void OpenFxEditor (int, int) override {}
    juce::String GetFxName (int, int) override { return {}; }
    void SetFxBypassed (bool, int, int) override {}
    bool IsFxEnabled (int, int) override { return true; }
    uint8_t GetFxType (int, int) override { return 22; }
    void FxParameterChanged (int, int, int, float) override {}
    void FxTypeChosen (int, int, int) override {}
};
} // namespace vexel_test
