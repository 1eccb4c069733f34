#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** Read access to the parameter values of one instance: what the kernel and
    its sequencer read every block (GetParameter only) and what the GUI side
    names. The GUI event manager implements it. */
class ParameterReaderInterface
{
public:
    virtual juce::String GetParameterName (int id) = 0;
    /** Lock-free and allocation-free: the audio thread calls it. */
    virtual float GetParameter (int id) = 0;
    virtual ~ParameterReaderInterface() = default;
};

} // namespace NORVELL_VEXEL
