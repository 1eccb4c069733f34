#pragma once

namespace NORVELL_MINI
{
/** A receiver of the small-controller link's events. */
class LnkManagerListener
{
public:
    enum Event
    {
        connected = 0,      // the controller answered and its output is open
        numberArrived = 1,  // a item id, b value
        channelArrived = 4, // a item id, b value
        parameter16 = 6,    // a index, b value
        globalArrived = 7,  // a global number, b value
        nothingFound = 8,   // a search ended without an answer
        modeArrived = 15    // a item id, b value
    };

    virtual ~LnkManagerListener() = default;
    virtual void OnLnkManagerEvent (int event, int a, int b, int c) = 0;
};

} // namespace NORVELL_MINI
