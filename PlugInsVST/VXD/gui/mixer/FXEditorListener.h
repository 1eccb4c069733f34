#pragma once

#include "FXSelectorListener.h"

namespace NORVELL_VEXEL
{
/** What an effect panel asks of the mixer view: its slot's bypass written
    as an effect record column, a new effect kind for its slot, and the
    strips' questions about the slots. */
class FXEditorListener : public FXSelectorListener
{
public:
    static constexpr int bypassColumn = 7;

    virtual void FxParameterChanged (int strip, int slot, int column, float value) = 0;
    virtual void FxTypeChosen (int strip, int slot, int kind) = 0;
};

} // namespace NORVELL_VEXEL
