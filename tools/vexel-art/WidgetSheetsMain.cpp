// vexel-widget-sheets: review sheets of the editor's widgets, drawn by the
// widgets themselves in every state, one sheet per skin of the full-size
// controller and one for the small controller.
//
//   vexel-widget-sheets --fonts <DejaVu folder> --sheets <folder>

#include "CaptionFonts.h"
#include "ContactSheet.h"
#include "EmbeddedBlob.h"
#include "PictureEncoder.h"
#include "SheetToolFolders.h"
#include "WidgetGallery.h"

#include "VXD/gui/shell/ImageRegistry.h"
#include "VXD/gui/shell/VXDLookAndFeel.h"
#include "resources/PictureCatalogue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstring>

namespace
{
using namespace vexel_tools;

int Run (const juce::File& fonts, const juce::File& sheets)
{
    if (! CaptionFonts::Load (fonts))
        return 1;
    // The widgets draw with the editor's look and feel, as in the editor.
    NORVELL_VEXEL::VXDLookAndFeel* lookAndFeel = NORVELL_VEXEL::VXDLookAndFeel::CreateInstance();
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel);

    struct Sheet
    {
        int skin, model;
    };
    std::vector<Sheet> wanted;
    for (int skin = 0; skin < vexel_resources::skinCount; ++skin)
        wanted.push_back ({ skin, 0 });
    wanted.push_back ({ 0, 1 });

    bool ok = true;
    for (const Sheet& s : wanted)
    {
        ContactSheet sheet (juce::String ("Widgets, model ") + juce::String (s.model) + (s.model == 0 ? " (full-size)" : " (small)")
                            + "  /  skin " + juce::String (s.skin) + " \"" + vexel_resources::skinNames[s.skin] + "\"");
        for (const auto& entry : WidgetGallery::Draw (s.skin, s.model))
            sheet.Add (entry.label, entry.picture);
        const juce::MemoryBlock png = PictureEncoder::Encode (sheet.Render(), vexel_resources::PictureFormat::pngOpaque);
        const juce::File file = sheets.getChildFile ("widgets-model" + juce::String (s.model) + "-skin" + juce::String (s.skin) + ".png");
        ok = EmbeddedBlob::WriteIfChanged (file, png.getData(), png.getSize(), "vexel-widget-sheets") && ok;
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    NORVELL_VEXEL::VXDLookAndFeel::DeleteInstance();
    NORVELL_VEXEL::ImageRegistry::ReleaseInstance();
    return ok ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    SheetToolFolders folders;
    if (! ReadSheetToolFolders (argc, argv, "vexel-widget-sheets", false, folders))
        return 2;
    const juce::File &fonts = folders.fonts, &sheets = folders.sheets;
    juce::ScopedJuceInitialiser_GUI toolkit;
    return Run (fonts, sheets);
}
