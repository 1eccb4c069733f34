#include "VXDInstrumentBrowserComponent.h"

#include "VXDBrowserButton.h"
#include "VXDBrowserToggleButton.h"
#include "VXDFilterBrowserList.h"
#include "VXDNonRoundedFilterBrowserList.h"

namespace NORVELL_VEXEL
{
VXDInstrumentBrowserComponent::VXDInstrumentBrowserComponent (BrowserFilterSource& manager, BrowserPageHost& pageHost,
                                                              VXDBrowserListener& browserListener)
    : VXDPresetBrowserComponent (manager, pageHost, browserListener, 2)
{
    AddColumn (0, std::make_unique<VXDNonRoundedFilterBrowserList> (manager, "VexelByGenreVersion", 0));
    AddColumn (1, std::make_unique<VXDNonRoundedFilterBrowserList> (manager, "Bank", 1));
    AddColumn (generatorKey, std::make_unique<VXDFilterBrowserList> (manager, "Generator", 2));
    AddColumn (drumKey, std::make_unique<VXDFilterBrowserList> (manager, "Drum", 3));
    SetJogOrder ({ factoryAllKey, 0, userAllKey, 1, generatorKey, drumKey, clearAllKey });
    SetJogCursor (&GetFactoryAll());
}

void VXDInstrumentBrowserComponent::resized()
{
    const int W = getWidth() - 40, g = W / 4;
    int y = 0;
    const auto place = [&] (juce::Component& c, int height, int gap) {
        c.setBounds (10, y, g, juce::jmax (0, height));
        y += juce::jmax (0, height) + gap;
    };
    const auto rows = [this] (int key) { return rowHeight * juce::jmin (6, GetEntry (key)->GetNumItems()); };
    place (GetFactoryAll(), rowHeight, 0);
    place (*GetEntry (0)->GetComponent(), rows (0), 5);
    place (GetUserAll(), rowHeight, 0);
    place (*GetEntry (1)->GetComponent(), rows (1), 5);
    place (*GetEntry (generatorKey)->GetComponent(), rows (generatorKey), 5);
    place (*GetEntry (drumKey)->GetComponent(), juce::jmin (rows (drumKey), getHeight() - y - 60), 5);
    GetClearAll().setTopLeftPosition (10, y);
    GetList().setBounds (g + 20, 0, 2 * g, getHeight() - 55);
}

} // namespace NORVELL_VEXEL
