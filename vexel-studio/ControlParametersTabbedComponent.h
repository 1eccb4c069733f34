#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace NORVELL_STUDIO
{
class ControlParametersComponent;
class FileBasedMidiControlTemplate;
class HWControl;

/** The editor of a control: one tab per record (one per context). Every
    SetControl builds new pages; it opens on the tab of the control's current
    context. Choosing a tab only shows another page: the control's context in
    the template stays. */
class ControlParametersTabbedComponent : public juce::TabbedComponent
{
public:
    static constexpr int editorWidth = 640;
    static constexpr int editorHeight = 105;
    static constexpr int tabDepth = 25;

    explicit ControlParametersTabbedComponent (FileBasedMidiControlTemplate& document);
    ~ControlParametersTabbedComponent() override;

    /** Shows `control` (not owned) and builds its pages. */
    void SetControl (HWControl* control);
    HWControl* GetControl() const noexcept { return control; }
    /** Brings the tab of the control's current context to the front. */
    void ShowCurrentTab();

    int GetPageCount() const noexcept { return pageCount; }
    ControlParametersComponent* GetPage (int index) const;
    int GetLastTabIndex() const noexcept { return lastTabIndex; }

    void currentTabChanged (int newIndex, const juce::String& name) override;

protected:
    /** The kind's pages, built in the common steps below. */
    virtual void RebuildTabs() = 0;
    /** Clears the tabs, then adds `names.size()` pages made by `makePage` (i),
        each given record i of `recordFor` (i), and shows the current context's tab. */
    void BuildPages (const juce::StringArray& names, const std::function<ControlParametersComponent*(int)>& makePage,
                     const std::function<class TemplateRecord*(int)>& recordFor);

    FileBasedMidiControlTemplate& document;

private:
    HWControl* control = nullptr;
    int lastTabIndex = 0;
    int pageCount = 0;
    std::vector<ControlParametersComponent*> pages;
};

} // namespace NORVELL_STUDIO
