/*
 * Draws the four pages of the browser window with the real components and writes each as a PNG,
 * then all of them on one labelled sheet. The browser is built once and its pages are visited in
 * turn, so what is clicked or chosen on one page carries over to the next. Components react
 * through the message loop, so Settle runs it between an action and the snapshot that has to show
 * its effect.
 */
#include "BrowserSheet.h"

#include "ContactSheet.h"
#include "EmbeddedBlob.h"
#include "PictureEncoder.h"

#include "VXD/gui/browser/AudioSamplePreviewComponent.h"
#include "VXD/gui/browser/FilterManagerSource.h"
#include "VXD/gui/browser/UIEventBrowserHost.h"
#include "VXD/gui/browser/VXDBrowserContentComponent.h"
#include "VXD/gui/browser/FavoritesTreeItem.h"
#include "VXD/gui/browser/VXDBrowserToggleButton.h"
#include "VXD/gui/browser/VXDInstrumentBrowserComponent.h"
#include "VXD/gui/browser/VXDProjectBrowserComponent.h"
#include "VXD/gui/browser/VXDSampleBrowserComponent.h"
#include "VXD/gui/shell/VXDDialogLookAndFeel.h"
#include "VXD/gui/shell/VXDEditorServices.h"
#include "VXD/host/VXDAudioProcessor.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "resources/PictureCatalogue.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

using namespace NORVELL_VEXEL;
using namespace vexel_tools;

namespace
{
/** A drum loop's worth of decaying clicks, 16-bit, 90.5 seconds at 44.1 kHz. */
juce::File WriteSample (const juce::File& folder)
{
    const juce::File file = folder.getChildFile ("Samples").getChildFile ("Long Take.WAV");
    file.getParentDirectory().createDirectory();
    juce::WavAudioFormat wav;
    // Once created, the writer owns the stream. It goes out of scope on return, which completes
    // the WAV file before the caller opens it.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 16, {}, 0));
    if (writer == nullptr)
        return {};
    const int frames = (int) (90.5 * 44100.0);
    juce::AudioBuffer<float> buffer (1, frames);
    // A click starts every 11025 frames, a quarter of a second, and has faded to almost nothing by
    // the next one: exp(-11024 / 900) is about 0.000005.
    for (int i = 0; i < frames; ++i)
        buffer.setSample (0, i, 0.6f * std::exp (-(float) (i % 11025) / 900.0f) * std::sin ((float) i * 0.08f));
    writer->writeFromAudioSampleBuffer (buffer, 0, frames);
    return file;
}

void Settle()
{
    // Six rounds of 40 ms run the loop for about 240 ms, which gives posted messages and short
    // timers time to arrive.
    for (int i = 0; i < 6; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (40);
}
} // namespace

bool WriteBrowserSheet (VXDAudioProcessor& processor, const juce::File& work, const juce::File& screens, const juce::File& sheets)
{
    const VXDEditorServices services = VXDEditorServices::Of (processor);
    // The sources and the host below dereference these pointers, so a missing one ends the run
    // before any file is written.
    if (services.eventManager == nullptr || services.currentProject == nullptr || services.libraryContext == nullptr)
        return false;
    const juce::File sample = WriteSample (work);
    // The browser is handed pointers to these objects through `content`. They are declared before
    // it and so outlive it.
    FilterManagerSource projects (*services.currentProject), instruments (*services.libraryContext);
    UIEventBrowserHost host (*services.eventManager, *services.currentProject);
    AudioSamplePreviewComponent preview (host, 0);
    VXDBrowserContentComponent::Services content;
    content.projects = &projects;
    content.instruments = &instruments;
    content.host = &host;
    content.preview = &preview;
    content.instrumentPreview = &host;
    content.settingsFile = work.getChildFile ("sample_browser.prefs");
    struct Ignore : juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override {}
    } ignore;
    VXDBrowserContentComponent browser ("Please Select A File", content, ignore, 0);
    // As the window draws it: its rows and lists in the dialog look and feel.
    browser.setLookAndFeel (VXDDialogLookAndFeel::GetInstance());
    browser.setSize (800, 720);
    browser.RestorePageStates();

    // The order matters: the first two pages show the same project page, so the second picture
    // still has the Factory (all) filter that the first one turned on.
    const struct
    {
        int page;
        const char* name;
        const char* label;
    } pages[] = { { 0, "browser-projects", "Proj: the library's projects, Factory (all) on" },
                  { 1, "browser-kits", "Kit: the same list, a project chosen" },
                  { 2, "browser-instruments", "Instr: the current slot's drum category, an instrument chosen" },
                  { 3, "browser-disk", "Disk: two favourites, a 90.5 s sample selected, its preview" } };
    ContactSheet sheet ("The browser window's pages, drawn by their own components", 1700);
    bool ok = true;
    for (const auto& p : pages)
    {
        browser.SelectPage (p.page);
        if (p.page == 0)
        {
            // triggerClick only posts the click, so the loop has to run before the filter changes.
            browser.GetProjectPage().GetFactoryAll().triggerClick();
            Settle();
        }
        // Rows count from 0, so this picks the second one.
        if (p.page == 1)
            browser.GetProjectPage().GetList().GetListBox().selectRow (1);
        if (p.page == 2)
        {
            Settle();
            browser.GetInstrumentPage().GetList().GetListBox().selectRow (1);
        }
        // Without a sample the page is still drawn, only without favourites, selection and
        // preview, and the result does not count that as a failure.
        if (p.page == 3 && sample != juce::File())
        {
            auto& favourites = browser.GetDiskPage().GetTree().GetFavorites();
            favourites.AddFavorite (sample.getParentDirectory());
            favourites.AddFavorite (work);
            favourites.setOpen (true);
            browser.GetDiskPage().SetDirectory (sample.getParentDirectory());
            // The list forgets a selection made before it has taken in its new folder.
            Settle();
            browser.GetDiskPage().SelectFile (sample);
            Settle();
            // Calls the preview's timer handler directly, so the picture does not depend on when
            // the timer would fire.
            preview.OnTimer (AudioSamplePreviewComponent::openTimer);
        }
        Settle();
        const juce::Image picture = browser.createComponentSnapshot (browser.getLocalBounds(), true, 1.0f);
        const juce::MemoryBlock png = PictureEncoder::Encode (picture, vexel_resources::PictureFormat::pngOpaque);
        // The write stands before `&& ok`, so each picture is written even after an earlier one
        // failed. The return below keeps the same order for the sheet.
        ok = EmbeddedBlob::WriteIfChanged (screens.getChildFile (juce::String (p.name) + ".png"), png.getData(), png.getSize(),
                                           "vexel-editor-sheets")
             && ok;
        sheet.Add (p.label, picture);
    }
    // Comes after the last snapshot, as a page drawn without this look and feel would not match
    // the others.
    browser.setLookAndFeel (nullptr);
    const juce::MemoryBlock png = PictureEncoder::Encode (sheet.Render(), vexel_resources::PictureFormat::pngOpaque);
    return EmbeddedBlob::WriteIfChanged (sheets.getChildFile ("browser-sheet.png"), png.getData(), png.getSize(), "vexel-editor-sheets")
           && ok;
}
