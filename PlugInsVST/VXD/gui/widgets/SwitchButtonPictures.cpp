/*
 * Fills a set of button pictures, either from the embedded toolbar pictures or from a list of
 * states.
 */
#include "SwitchButtonPictures.h"

#include "VXD/gui/shell/EmbeddedPictures.h"

namespace NORVELL_VEXEL
{
SwitchButtonPictures SwitchButtonPictures::ForToolbarButton (vexel_resources::ToolbarButton button)
{
    SwitchButtonPictures result;
    // The counter serves as both array index and State, so the states must be numbered from 0
    // without gaps.
    for (int state = 0; state < count; ++state)
        result.pictures[(size_t) state] = EmbeddedPictures::Load (vexel_resources::ToolbarButtonPicture (button, (State) state));
    return result;
}

SwitchButtonPictures SwitchButtonPictures::Of (std::initializer_list<std::pair<State, juce::Image>> given)
{
    SwitchButtonPictures result;
    // A state listed twice keeps the later picture.
    for (const auto& [state, picture] : given)
        result[state] = picture;
    return result;
}

} // namespace NORVELL_VEXEL
