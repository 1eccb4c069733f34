/*
 * Puts the controller's picture, the item editors in their tabs and the global editor into one
 * view, and keeps them in step with the link and its settings model. A click on the picture asks
 * the link for that item and shows it, while an event from the link shows the reported item,
 * refreshes the globals or raises a flag in pendingActions. handleAsyncUpdate acts on those flags
 * later, reading from the controller or reporting it missing. A settings file takes the same path:
 * it goes into the model first, and its flag then starts the transfer.
 */
#include "VexelMiniSettingComponent.h"

#include "VexelMiniItems.h"
#include "VexelMiniSettingsFile.h"

#include "platform/dialogs/DialogService.h"

namespace NORVELL_MINI
{
namespace
{
// The single and the several layout both end at x = 1030 (439 + 591 and 410 + 620). With the bar
// on the left, the area beside it starts at 439 + 1 = 440 when hidden and at 410 + 30 = 440 when
// shown, so the editor stays in place as the bar appears. Change these numbers together with the
// tab bar depths.
const juce::Rectangle<int> singleItemTabs { 439, 10, 591, 150 };
const juce::Rectangle<int> severalItemTabs { 410, 10, 620, 150 };
const juce::Rectangle<int> globalTabBounds { 30, 10, 375, 150 };
} // namespace

VexelMiniSettingComponent::VexelMiniSettingComponent (NORVELL_VEXEL::MidiPortSystem& ports, VexelMiniLnkManager::Clock clock)
    : link (ports, std::move (clock))
{
    addAndMakeVisible (picture);
    // The view owns the editors and the tabs only borrow them: the false passed to addTab keeps
    // clearTabs from deleting them.
    for (auto& editor : itemEditors)
        editor = std::make_unique<VexelMiniItemSettingsComponent> (link);

    addAndMakeVisible (globalTabs);
    globalTabs.addTab ("tab1", juce::Colour (tabColour), &globalEditor, false);
    globalTabs.setTabBarDepth (tabBarDepthHidden);
    addAndMakeVisible (itemTabs);
    itemTabs.addTab ("tab1", juce::Colour (tabColour), itemEditors[0].get(), false);
    itemTabs.setTabBarDepth (tabBarDepthHidden);

    // The 200 added to the picture's height are the 160 above it, where the editors sit, and 40
    // below it. setSize leads to resized(), so the picture needs its own size by now.
    setSize (viewWidth, picture.getHeight() + editorAreaHeight);
    picture.addActionListener (this);
    BuildItemNames();
    // Listening comes before searching, so that no event of the search is missed.
    link.AddListener (this);
    link.StartSearch();
}

VexelMiniSettingComponent::~VexelMiniSettingComponent()
{
    // A queued update must not reach a view that is being taken apart, and the tabs let go of the
    // editors while these still exist.
    cancelPendingUpdate();
    picture.removeActionListener (this);
    itemTabs.clearTabs();
    globalTabs.clearTabs();
}

void VexelMiniSettingComponent::BuildItemNames()
{
    for (int id = 0; id < VexelMiniItems::itemCount; ++id)
        itemNames[id] = VexelMiniItems::GetName (id);
}

void VexelMiniSettingComponent::OnLnkManagerEvent (int event, int a, int, int)
{
    switch (event)
    {
        // Both outcomes of a search raise the same flag; handleAsyncUpdate asks the link which one
        // it was.
        case connected:
        case nothingFound:
            pendingActions |= readController;
            triggerAsyncUpdate();
            break;
        case numberArrived:
        case channelArrived:
        case modeArrived:
            // Here a is the item's id, so a reply also moves the view to the item it belongs to.
            currentItem = a;
            ShowItem();
            break;
        case globalArrived: RefreshGlobals(); break;
        default: break;
    }
}

void VexelMiniSettingComponent::handleAsyncUpdate()
{
    // The flags are copied and cleared before any work, so one raised during the calls below is
    // kept for the next run. With both set (1 | 2 = 3) and the controller connected, the file is
    // sent and the settings are requested once, not twice.
    const int actions = pendingActions;
    pendingActions = 0;
    if ((actions & sendLoaded) != 0)
    {
        link.SendAllSettings();
        link.RequestAllSettings();
    }
    if ((actions & readController) != 0)
    {
        if (! link.IsConnected())
        {
            platform::MessageBoxRequest request;
            request.icon = juce::MessageBoxIconType::InfoIcon;
            request.title = missingTitle;
            request.message = missingText;
            request.buttons = { { "OK", 0 } };
            platform::DialogService::Get().ShowMessageBox (request);
        }
        else if ((actions & sendLoaded) == 0)
            link.RequestAllSettings(); // the loaded file's transfer reads everything back already
    }
}

void VexelMiniSettingComponent::actionListenerCallback (const juce::String& message)
{
    // The picture counts from 1 and the items from 0, so "5" means id 4. Text without a number
    // gives 0 and so id -1, which has no name and leaves the shown item unchanged.
    const int id = message.getIntValue() - 1;
    link.RequestItem (id);
    if (itemNames.count (id) == 0)
        return;
    currentItem = id;
    ShowItem();
}

// Rebuilds the tabs from nothing for currentItem. Only the ids move, wheel and touchPadX open a
// group; a partner such as touchPadY, when it is itself the current item, is shown alone through
// the last branch.
void VexelMiniSettingComponent::ShowItem()
{
    const auto nameOf = [this] (int id) {
        const auto found = itemNames.find (id);
        return found != itemNames.end() ? found->second : juce::String();
    };
    itemEditors[0]->SetItem (currentItem, nameOf (currentItem));
    itemTabs.clearTabs();
    const juce::Colour colour (tabColour);
    const auto several = [&] (std::initializer_list<std::pair<const char*, int>> tabs) {
        itemTabs.setBounds (severalItemTabs);
        int index = 0;
        for (const auto& [tab, id] : tabs)
        {
            // Editor 0 already holds currentItem, which is the first id of each group, so only the
            // further tabs need their item set. A group can have at most three tabs, one for each
            // editor.
            if (index > 0)
                itemEditors[(size_t) index]->SetItem (id, nameOf (id));
            itemTabs.addTab (tab, colour, itemEditors[(size_t) index].get(), false);
            ++index;
        }
        itemTabs.setTabBarDepth (tabBarDepthShown);
    };
    if (currentItem == VexelMiniItems::move)
        several ({ { "Knob", VexelMiniItems::move }, { "Button", VexelMiniItems::moveClick } });
    else if (currentItem == VexelMiniItems::wheel)
        several ({ { "Knob", VexelMiniItems::wheel }, { "Button", VexelMiniItems::wheelClick } });
    else if (currentItem == VexelMiniItems::touchPadX)
        several ({ { "x-axis", VexelMiniItems::touchPadX }, { "y-axis", VexelMiniItems::touchPadY }, { "touch", VexelMiniItems::touchPadTouch } });
    else
    {
        itemTabs.addTab ("default_item", colour, itemEditors[0].get(), false);
        itemTabs.setBounds (singleItemTabs);
        itemTabs.setTabBarDepth (tabBarDepthHidden);
    }
}

void VexelMiniSettingComponent::Warn (const juce::String& title, const juce::String& message)
{
    platform::MessageBoxRequest request;
    request.icon = juce::MessageBoxIconType::WarningIcon;
    request.title = title;
    request.message = message;
    request.buttons = { { "OK", 0 } };
    platform::DialogService::Get().ShowMessageBox (request);
}

juce::Result VexelMiniSettingComponent::LoadSettingsFrom (const juce::File& file)
{
    const juce::Result read = link.ReadSettingsFile (file);
    if (read.failed())
    {
        Warn ("Open Settings", read.getErrorMessage());
        return read;
    }
    // The model already holds the file's values here; sending them waits for handleAsyncUpdate.
    // The flag is added with |= so that a waiting readController survives.
    pendingActions |= sendLoaded;
    triggerAsyncUpdate();
    return read;
}

juce::Result VexelMiniSettingComponent::SaveSettingsTo (const juce::File& file)
{
    // An extension already in the name is replaced, not added to: "setup.xml" is written as
    // "setup.vxmini".
    const juce::Result written = link.WriteSettingsFile (file.withFileExtension (VexelMiniSettingsFile::extension));
    if (written.failed())
        Warn ("Save Settings", written.getErrorMessage());
    return written;
}

void VexelMiniSettingComponent::LoadSettings()
{
    platform::FileChooserRequest request;
    request.kind = platform::FileChooserRequest::Kind::openFile;
    request.title = loadTitle;
    request.initialLocation = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    request.patterns = VexelMiniSettingsFile::pattern;
    // A dialog closed without a choice gives no file, and the model stays as it is.
    if (const auto file = platform::DialogService::Get().ChooseFile (request))
        LoadSettingsFrom (*file);
}

void VexelMiniSettingComponent::SaveSettings()
{
    platform::FileChooserRequest request;
    request.kind = platform::FileChooserRequest::Kind::saveFile;
    request.title = saveTitle;
    request.initialLocation = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    request.patterns = VexelMiniSettingsFile::pattern;
    if (const auto file = platform::DialogService::Get().ChooseFile (request))
        SaveSettingsTo (*file);
}

void VexelMiniSettingComponent::resized()
{
    picture.setTopLeftPosition ((getWidth() - picture.getWidth()) / 2, pictureTop);
    // Only the first layout sets these bounds. Later ShowItem chooses between the two rectangles,
    // and setting them here each time would undo the wider one while a group is shown.
    if (itemTabs.getBounds().isEmpty())
        itemTabs.setBounds (singleItemTabs);
    globalTabs.setBounds (globalTabBounds);
}

void VexelMiniSettingComponent::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfffcfcfc), 328.0f, 8.0f, juce::Colour (0xffababab), 344.0f, 544.0f, false));
    g.fillAll();
}

} // namespace NORVELL_MINI
