/*
 * Puts a control's records on tabbed pages, one page per tab name. SetControl stores the control
 * and then calls the subclass's RebuildTabs, which can hand tab names and two callbacks to
 * BuildPages; that order matters because BuildPages reads the stored control to pick the opening
 * tab. The tab component owns the pages, while the pages vector holds plain pointers for lookup.
 */
#include "ControlParametersTabbedComponent.h"

#include "ControlParametersComponent.h"
#include "HWControl.h"

namespace NORVELL_STUDIO
{
ControlParametersTabbedComponent::ControlParametersTabbedComponent (FileBasedMidiControlTemplate& templateDocument)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop), document (templateDocument)
{
    setTabBarDepth (tabDepth);
    setOutline (0);
    setColour (juce::TabbedComponent::outlineColourId, juce::Colours::transparentBlack);
    setColour (juce::TabbedComponent::backgroundColourId, juce::Colours::transparentBlack);
    setSize (editorWidth, editorHeight);
}

ControlParametersTabbedComponent::~ControlParametersTabbedComponent()
{
    // Deletes the pages while this class's members still exist; the base destructor would reach
    // them only after those are gone.
    clearTabs();
}

void ControlParametersTabbedComponent::SetControl (HWControl* shown)
{
    control = shown;
    RebuildTabs();
}

void ControlParametersTabbedComponent::ShowCurrentTab()
{
    if (control != nullptr && control->GetCurrentIndex() < getNumTabs())
        setCurrentTabIndex (control->GetCurrentIndex(), false);
}

// The returned page stays owned by the tabs, and the pointer dangles after the next BuildPages.
ControlParametersComponent* ControlParametersTabbedComponent::GetPage (int index) const
{
    return index >= 0 && index < (int) pages.size() ? pages[(size_t) index] : nullptr;
}

void ControlParametersTabbedComponent::currentTabChanged (int, const juce::String&)
{
}

void ControlParametersTabbedComponent::BuildPages (const juce::StringArray& names,
                                                   const std::function<ControlParametersComponent*(int)>& makePage,
                                                   const std::function<TemplateRecord*(int)>& recordFor)
{
    clearTabs(); // the tabs own the old pages and delete them
    pages.clear();
    pageCount = names.size();
    lastTabIndex = control != nullptr ? control->GetCurrentIndex() : 0;
    for (int i = 0; i < pageCount; ++i)
    {
        ControlParametersComponent* page = makePage (i);
        page->SetRecord (recordFor (i));
        addTab (names[i], juce::Colours::transparentBlack, page, true);
        pages.push_back (page);
    }
    // With 8 pages, context 3 opens tab 3; a context without a page selects nothing here. Passing
    // false sends no change message.
    if (lastTabIndex < pageCount)
        setCurrentTabIndex (lastTabIndex, false);
}

} // namespace NORVELL_STUDIO
