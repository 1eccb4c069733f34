/*
 * Builds the three page components once, shows the one that matches the current page, and turns
 * controller parameters into jog events, page changes or button clicks. Project and kit are two
 * page numbers over the same component. Pages report their rows through RowSelected and
 * ItemChosen, which keep the index that is read after closing. A page change from the controller
 * enters at HandleControllerParameter, goes through SelectPage and ends in PageSelected, which
 * also gives the jog wheel back to the page. Saved state goes in through RestorePageStates and
 * comes back out through SaveBrowserProperties.
 */
#include "VXDBrowserContentComponent.h"

#include "AudioSamplePreviewComponent.h"
#include "BrowserFilterSource.h"
#include "BrowserLaunchPlan.h"
#include "BrowserPageHost.h"
#include "BrowserParameterIds.h"
#include "ProjectInfoText.h"
#include "VXDInstrumentBrowserComponent.h"
#include "VXDProjectBrowserComponent.h"
#include "VXDSampleBrowserComponent.h"

#include "VXD/gui/shell/VXDLookAndFeel.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetManager.h"

namespace NORVELL_VEXEL
{
namespace P = BrowserParameterIds;
using Plan = BrowserLaunchPlan;

// The service pointers are dereferenced while the pages are built, so all of them must be set. The
// pages must exist before SelectPage runs at the end, since it sets their visibility.
VXDBrowserContentComponent::VXDBrowserContentComponent (const juce::String& title, const Services& s,
                                                        juce::Button::Listener& buttonListener, int page)
    : services (s), selector (*this, *s.host), settings (s.settingsFile)
{
    // Clicks on the bare background fall through to the parent, while the child components still
    // get theirs.
    setInterceptsMouseClicks (false, true);
    setName (title);
    addAndMakeVisible (selector);
    diskPage = std::make_unique<VXDSampleBrowserComponent> (*services.preview, *this, *services.host);
    instrumentPage = std::make_unique<VXDInstrumentBrowserComponent> (*services.instruments, *services.host, *this,
                                                                      *services.instrumentPreview);
    projectPage = std::make_unique<VXDProjectBrowserComponent> (*services.projects, *services.host, *this);
    // Pages start hidden and are added before the buttons, so "Open" and "Cancel" lie in front
    // where resized() lets a page reach under them.
    for (juce::Component* p : { (juce::Component*) diskPage.get(), (juce::Component*) instrumentPage.get(), (juce::Component*) projectPage.get() })
        addChildComponent (p);
    cancelButton.addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    openButton.addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    for (auto* button : { &cancelButton, &openButton })
    {
        button->addListener (&buttonListener);
        addAndMakeVisible (button);
    }
    SelectPage (page);
}

VXDBrowserContentComponent::~VXDBrowserContentComponent()
{
    for (int id : { selectLongPressTimer, longPressTimer, instrumentPreviewTimer })
        stopTimer (id);
}

juce::File VXDBrowserContentComponent::GetSelectedFile() const { return diskPage->GetSelectedFile(); }

void VXDBrowserContentComponent::SelectPage (int page)
{
    selector.SetPage (page);
    PageSelected (page);
}

void VXDBrowserContentComponent::PageSelected (int page)
{
    // Compares the old page with the new one, so currentPage may be overwritten only after this
    // block.
    if (currentPage == Plan::instrumentPage && page != Plan::instrumentPage)
    {
        // A delayed audition never lands after its page has gone.
        stopTimer (instrumentPreviewTimer);
        instrumentPage->LeavePage();
    }
    currentPage = page;
    if (page >= 0 && page <= Plan::diskPage)
    {
        // Project and kit share one component; moving between them leaves it visible.
        projectPage->setVisible (page == Plan::projectPage || page == Plan::kitPage);
        instrumentPage->setVisible (page == Plan::instrumentPage);
        diskPage->setVisible (page == Plan::diskPage);
    }
    // A page change always returns the jog wheel from the selector to the page.
    jogFocus = 1;
}

void VXDBrowserContentComponent::ItemChosen (int index)
{
    // Stored before the click: triggerClick() is delivered later, and the index is read once the
    // window has finished.
    selectedItem = index;
    openButton.triggerClick();
}

// The disk page has no filter source here, so a row reported while it is current changes the
// stored index and nothing else.
void VXDBrowserContentComponent::RowSelected (int index, const juce::String& name, bool byUser)
{
    selectedItem = index;
    BrowserFilterSource* source = nullptr;
    if (currentPage == Plan::projectPage || currentPage == Plan::kitPage)
    {
        source = services.projects;
    }
    else if (currentPage == Plan::instrumentPage)
    {
        instrumentPage->ShowInstrument (index, name);
        // Each further row restarts the delay, so running through a list auditions the row it
        // rests on. Selections not made by the user start no audition.
        if (byUser)
            startTimer (instrumentPreviewTimer, instrumentPreviewMs);
        source = services.instruments;
    }
    if (source != nullptr)
        if (auto* preset = dynamic_cast<VXDPreset*> (source->GetFilteredPreset (index)))
            PresetSelected (preset, currentPage);
}

// Ignores a preset reported for a page that is no longer current. The kit page also accepts
// reports marked as project page, because both are the same component.
void VXDBrowserContentComponent::PresetSelected (VXDPreset* preset, int page)
{
    if (preset == nullptr || ! (page == currentPage || (currentPage == Plan::kitPage && page == Plan::projectPage)))
        return;
    if (currentPage == Plan::projectPage || currentPage == Plan::kitPage)
    {
        const auto info = ProjectInfoText::Of ([preset] (const juce::String& key) { return preset->GetAttribute (key); },
                                               juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFileName());
        juce::Image picture;
        // Shown at every row: a missing install is not reported at each one.
        if (auto* manager = VXDPresetManager::GetInstance())
            picture = manager->FindOwnAuthorImage (preset, false);
        projectPage->ShowPresetInfo (info, picture);
    }
    else if (currentPage == Plan::instrumentPage)
    {
        instrumentPage->ShowInstrumentInfo (*preset);
    }
}

// Any parameter stops both long-press timers first. Push at 0 ms and turn at 400 ms: the hold
// never completes, the turn is dropped, and the release still counts as a short push. Push and
// turn after 1000 ms: the focus moves to the selector, the turn walks its buttons, and the release
// is swallowed. The next short push clicks the marked button.
void VXDBrowserContentComponent::HandleControllerParameter (int id, float value)
{
    stopTimer (selectLongPressTimer);
    stopTimer (longPressTimer);
    auto& host = *services.host;
    if (id == P::selectedDrum)
    {
        // A drum change goes to the page even while the selector has the jog focus.
        ForwardToPage (id, value);
    }
    else if (id == P::jogWheel)
    {
        if (host.GetParameter (P::jogWheelPush) != 0.0f)
        {
            if (longPress[longPressTimer])
            {
                jogFocus = 0;
                selector.HandleJogEvent (id, value);
            }
        }
        else
        {
            RouteJogEvent (id, value);
        }
    }
    else if (id == P::jogWheelPush)
    {
        // The pad mode decides what a hold means: cancel the browser in filter mode, reach for the
        // page selector otherwise.
        const int t = (int) host.GetParameter (P::padMode) == P::filterPadMode ? selectLongPressTimer : longPressTimer;
        if (value == 1.0f)
        {
            longPress[t] = false;
            startTimer (t, longPressMs);
            RouteJogEvent (id, 1.0f);
        }
        else if (! longPress[t])
        {
            // A release after a completed hold is not passed on, or it would also confirm a row or
            // a page.
            RouteJogEvent (id, value);
        }
    }
    else if (id == P::jogWheelMode)
    {
        // Asking for the page already shown closes the browser, so one controller button can open
        // and dismiss a page.
        if (value == (float) currentPage)
            cancelButton.triggerClick();
        else
            SelectPage ((int) value);
    }
    else
    {
        RouteJogEvent (id, value);
    }
}

// With the focus on the selector, filter pad mode drops the event: neither the page nor the
// selector gets it.
void VXDBrowserContentComponent::RouteJogEvent (int id, float value)
{
    if (jogFocus == 1)
        ForwardToPage (id, value);
    else if ((int) services.host->GetParameter (P::padMode) != P::filterPadMode)
        selector.HandleJogEvent (id, value);
}

void VXDBrowserContentComponent::ForwardToPage (int id, float value)
{
    if (currentPage == Plan::projectPage || currentPage == Plan::kitPage)
        projectPage->HandleControllerParameter (id, value);
    else if (currentPage == Plan::instrumentPage)
        instrumentPage->HandleControllerParameter (id, value);
    else if (currentPage == Plan::diskPage)
        diskPage->HandleControllerParameter (id, value);
}

void VXDBrowserContentComponent::OnTimer (int timerId)
{
    // The timers repeat until stopped, so each is ended here to fire once per start.
    stopTimer (timerId);
    if (timerId == selectLongPressTimer || timerId == longPressTimer)
    {
        // The two hold timer ids double as indexes into longPress, which the release and the wheel
        // read later.
        longPress[timerId] = true;
        if (timerId == selectLongPressTimer && (int) services.host->GetParameter (P::padMode) == P::filterPadMode)
            cancelButton.triggerClick();
    }
    else if (timerId == instrumentPreviewTimer && currentPage == Plan::instrumentPage)
    {
        // Uses the row selected now, which may differ from the one that started the delay.
        instrumentPage->AuditionSelected (selectedItem);
    }
}

void VXDBrowserContentComponent::RestorePageStates()
{
    // The drum column follows the current slot even without saved settings.
    instrumentPage->RestoreState (settings);
    if (! settings.Exists())
        return;
    if (auto all = settings.GetXmlValue (BrowserSettingsFile::browserPropertiesKey))
        diskPage->RestorePageState (all->getChildByName (VXDSampleBrowserComponent::stateTag));
    projectPage->RestorePageState (settings, VXDProjectBrowserComponent::stateTag);
}

// Builds the tree that RestorePageStates reads back. Each element passes to the tree by release(),
// and a page that yields no element is left out.
std::unique_ptr<juce::XmlElement> VXDBrowserContentComponent::BuildBrowserProperties()
{
    auto all = std::make_unique<juce::XmlElement> (BrowserSettingsFile::allPropertiesTag);
    all->addChildElement (diskPage->BuildPageState().release());
    // A page not shown in this opening keeps what was saved of it.
    const auto pageState = [this] (VXDPresetBrowserComponent& page, const char* tag) {
        return page.WasShown() ? page.BuildPageState (tag) : settings.CopySavedPageElement (tag);
    };
    if (auto element = pageState (*instrumentPage, VXDInstrumentBrowserComponent::stateTag))
        all->addChildElement (element.release());
    if (auto element = pageState (*projectPage, VXDProjectBrowserComponent::stateTag))
        all->addChildElement (element.release());
    return all;
}

// Hands the tree to the settings object; writing the file is a separate Save() by the window.
void VXDBrowserContentComponent::SaveBrowserProperties()
{
    const auto all = BuildBrowserProperties();
    settings.SetXmlValue (BrowserSettingsFile::browserPropertiesKey, *all);
}

void VXDBrowserContentComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    selector.setBounds (0, 26, w, 40);
    for (juce::Component* page : { (juce::Component*) projectPage.get(), (juce::Component*) diskPage.get(), (juce::Component*) instrumentPage.get() })
        page->setBounds (0, 80, w, h - 80);
    // The buttons start at three quarters of the width: at 800 wide, "Open" spans 610 to 695 and
    // "Cancel" 705 to 790.
    const int x = w * 3 / 4;
    openButton.setBounds (x + 10, h - 40, 85, 26);
    cancelButton.setBounds (x + 105, h - 40, 85, 26);
}

void VXDBrowserContentComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1d364b));
    g.setColour (juce::Colour (0xffbfdfff));
    // Falls back to the default font while no look-and-feel instance exists.
    juce::Font font = VXDLookAndFeel::GetInstance() != nullptr ? VXDLookAndFeel::GetInstance()->GetMainFont() : juce::Font();
    font.setHeight (17.0f);
    g.setFont (font);
    g.drawText (getName(), 10, 0, getWidth() - 20, 24, juce::Justification::centredLeft, true);
}

} // namespace NORVELL_VEXEL
