#pragma once

#include "ProjectInfoText.h"
#include "VXDPresetBrowserComponent.h"

#include <array>

namespace NORVELL_VEXEL
{
/** The browser's page for projects and kits ("Proj" and "Kit"): library
    tags, banks and styles beside the projects, and the chosen project's
    author picture, author, genre, bank and tempo. */
class VXDProjectBrowserComponent : public VXDPresetBrowserComponent
{
public:
    static constexpr const char* stateTag = "project_properties";
    static constexpr int rowHeight = 22;
    static constexpr int pictureSize = 128;

    VXDProjectBrowserComponent (BrowserFilterSource& filterManager, BrowserPageHost& host, VXDBrowserListener& listener);

    /** The project's information; `picture` its author picture (invalid: none). */
    void ShowPresetInfo (const ProjectInfoText& info, const juce::Image& picture);
    const ProjectInfoText& GetShownInfo() const noexcept { return shownInfo; }
    const juce::Label& GetValueLabel (int row) const { return *values[(size_t) row]; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    std::array<std::unique_ptr<juce::Label>, 4> captions, values;
    juce::Image scaledPicture;
    ProjectInfoText shownInfo;
    bool infoShown = false;
};

} // namespace NORVELL_VEXEL
