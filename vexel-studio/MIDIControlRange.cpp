/*
 * Places two value knobs on the range panel and reports a turned one as a new minimum or maximum.
 */
#include "MIDIControlRange.h"

#include "StudioImages.h"

namespace NORVELL_STUDIO
{
MIDIControlRange::MIDIControlRange (MIDIControlRangeListener& rangeListener)
    : MIDIControlItemComponent (StudioImages::Get (vexel_studio_resources::StudioPicture::rangeRowImage), {}),
      minimum (*this, "min", true),
      maximum (*this, "max", false),
      listener (rangeListener)
{
    addAndMakeVisible (minimum);
    addAndMakeVisible (maximum);
    // The first knob ends at 5 + 85 = 90 and the second starts at 94, which leaves 4 pixels
    // between them.
    minimum.setBounds (5, 27, 85, 32);
    maximum.setBounds (94, 27, 85, 32);
}

void MIDIControlRange::ValueChanged (MIDIControlValue* row, int value)
{
    // Both ends report to this one method, so the sender's address decides which limit changed.
    if (row == &minimum)
        listener.SetRangeMin (value);
    else if (row == &maximum)
        listener.SetRangeMax (value);
}

} // namespace NORVELL_STUDIO
