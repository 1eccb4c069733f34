#pragma once

#include "VXDTreeView.h"

namespace NORVELL_VEXEL
{
class FavoritesTreeItem;
class VXDFileBrowserListener;

/** The disk page's folder tree with its own scan thread; clicks on folders
    reach the page as selections, double clicks as openings. Its favourites
    and openness are saved as "Tree_properties". Message thread. */
class VXDFileTreeComponent : public juce::Component, public juce::FileBrowserListener
{
public:
    static constexpr const char* stateTag = "Tree_properties";

    explicit VXDFileTreeComponent (VXDFileBrowserListener& page);
    ~VXDFileTreeComponent() override;

    std::unique_ptr<juce::XmlElement> SaveState() const;
    void RestoreState (const juce::XmlElement* state);

    VXDTreeView& GetView() noexcept { return *view; }
    FavoritesTreeItem& GetFavorites() const;

    void resized() override { view->setBounds (getLocalBounds()); }
    void selectionChanged() override {}
    void fileClicked (const juce::File& file, const juce::MouseEvent&) override;
    void fileDoubleClicked (const juce::File& file) override;
    void browserRootChanged (const juce::File&) override {}

private:
    VXDFileBrowserListener& page;
    juce::TimeSliceThread thread { "VXDFileTreeComponent" };
    std::unique_ptr<VXDTreeView> view;
};

} // namespace NORVELL_VEXEL
