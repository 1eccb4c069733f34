/*
 * Opens the cover flow panel as a real desktop window, fills it with drawn covers for the
 * library's projects, and photographs it in four situations. Each shot waits for the view to
 * settle, joins the OpenGL frame with the panel's own painting, is saved as a picture and is added
 * to a review sheet written at the end. The work needs the message thread, since the waits run the
 * message loop themselves, and CaptionFonts must be loaded beforehand for the sheet's text.
 */
#include "CoverFlowSheet.h"

#include "ContactSheet.h"
#include "EmbeddedBlob.h"
#include "PictureEncoder.h"

#include "VXD/gui/library/coverflow/CoverFlowComponent.h"
#include "VXD/host/VXDAudioProcessor.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "resources/PictureCatalogue.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

// Last: Xlib's macros would meet the headers above.
#include <X11/Xlib.h>

using namespace NORVELL_VEXEL;
using namespace vexel_tools;

namespace
{
/** The sheet tool's display runs no window manager, whose properties the
    toolkit's window then fails to set: as a host does, such errors are
    reported, not left to end the process. */
int ReportXError (Display*, XErrorEvent* event)
{
    // One message stands for all later errors, so a series of them does not flood the output. Xlib
    // ignores the returned value.
    static bool reported = false;
    if (! reported)
        std::fprintf (stderr, "vexel-editor-sheets: X error %d (request %d) ignored, and any after it\n", (int) event->error_code,
                      (int) event->request_code);
    reported = true;
    return 0;
}

bool PumpUntil (const std::function<bool()>& done, int timeoutMs)
{
    // Runs the message loop in slices of 10 ms, so 3000 allows up to 300 of them. The condition is
    // tested once more at the end, so one met during the last slice still counts.
    for (int waited = 0; waited < timeoutMs && ! done(); waited += 10)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    return done();
}

/** The panel as the user sees it: its own children with the GL frame where the view stands. */
juce::Image Shot (CoverFlowComponent& panel)
{
    std::optional<juce::Image> frame;
    // The frame comes through a callback, so the loop is pumped until it arrives. If none comes
    // within three seconds, the plain background stands in its place.
    panel.GetContext().CaptureFrame ([&] (const juce::Image& image) { frame = image; });
    PumpUntil ([&] { return frame.has_value(); }, 3000);
    juce::Image picture (juce::Image::RGB, panel.getWidth(), panel.getHeight(), true);
    juce::Graphics g (picture);
    g.fillAll (juce::Colour (10, 14, 26));
    if (frame.has_value())
        g.drawImageAt (*frame, panel.GetContext().getX(), panel.GetContext().getY());
    // Hidden while the panel paints itself, so that the view's own painting does not cover the
    // frame just drawn; shown again for the next shot.
    panel.GetContext().setVisible (false);
    panel.paintEntireComponent (g, true);
    panel.GetContext().setVisible (true);
    return picture;
}

/** A cover for a project: its name set on a lit plate in a colour of its
    own (the factory projects carry no author pictures). */
juce::Image DrawCover (const juce::String& name, const juce::String& author, int index)
{
    juce::Image cover (juce::Image::ARGB, 256, 256, true);
    juce::Graphics g (cover);
    // Steps the hue by 0.23 and wraps at 1, which keeps neighbours apart: index 0 gives 0.08,
    // index 1 gives 0.31, index 5 gives 1.23 and so 0.23.
    const juce::Colour base = juce::Colour::fromHSV (std::fmod (0.08f + (float) index * 0.23f, 1.0f), 0.65f, 0.75f, 1.0f);
    g.setGradientFill (juce::ColourGradient (base.brighter (0.4f), 0.0f, 0.0f, base.darker (0.7f), 256.0f, 256.0f, false));
    g.fillAll();
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    // Subtracting half the diameter keeps the rings concentric around (200, 60).
    for (int r = 40; r < 360; r += 28)
        g.drawEllipse (200.0f - (float) r / 2.0f, 60.0f - (float) r / 2.0f, (float) r, (float) r, 2.0f);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRect (0, 170, 256, 86);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (30.0f, juce::Font::bold));
    g.drawFittedText (name, juce::Rectangle<int> (12, 176, 232, 44), juce::Justification::centredLeft, 1);
    g.setColour (juce::Colour (255, 153, 0));
    g.setFont (juce::Font (18.0f));
    g.drawFittedText (author.isEmpty() ? juce::String ("Vexel") : author, juce::Rectangle<int> (12, 220, 232, 26),
                      juce::Justification::centredLeft, 1);
    g.setColour (juce::Colours::white.withAlpha (0.6f));
    g.drawRect (cover.getBounds(), 3);
    return cover;
}

void AddLibraryCovers (VXDAudioProcessor& processor, CoverFlowComponent& panel)
{
    VXDPresetFilterManager* projects = processor.GetFilterManager (0);
    if (projects == nullptr)
        return;
    // The filter runs before the results are counted and read.
    projects->ApplyFilter();
    for (int i = 0; i < projects->GetResultCount(); ++i)
        if (NorvellPreset* preset = projects->GetResult (i))
        {
            const juce::String author = preset->GetAttribute ("PresetAuthor");
            panel.GetContext().AddCover (author, preset->GetName(), DrawCover (preset->GetName(), author, i));
        }
}
} // namespace

bool WriteCoverFlowSheet (VXDAudioProcessor& processor, const juce::File& screens, const juce::File& sheets)
{
    const XErrorHandler previous = XSetErrorHandler (ReportXError);
    // Puts the former error handler back on both ways out. Declared before the panel, it is
    // destroyed after it, so errors raised while the window closes still reach the tolerant
    // handler.
    struct Restore
    {
        XErrorHandler handler;
        ~Restore() { XSetErrorHandler (handler); }
    } restore { previous };
    // Must outlive the panel, which is given its address.
    VXDCoverFlowListener listener;
    CoverFlowComponent panel (&listener);
    panel.setSize (737, 189);
    panel.addToDesktop (0);
    panel.setVisible (true);
    if (! PumpUntil ([&] { return panel.GetContext().IsContextReady(); }, 5000))
    {
        std::fprintf (stderr, "vexel-editor-sheets: no OpenGL context for the cover flow, its sheet is left out\n");
        // A machine without OpenGL counts as success, so the sheet is skipped without failing the
        // run.
        return true;
    }
    AddLibraryCovers (processor, panel);
    // The first project is both in front and loaded; moving on to the third leaves the loaded one
    // behind, so the shots show both keys.
    panel.SelectCover (0);
    panel.SetCurrentProjectIndex (0);
    const auto settle = [&] {
        // Waits until movement has ended and there are as many live textures as covers, as a shot
        // taken earlier could show blank or moving ones. After five seconds the shot is taken
        // anyway.
        PumpUntil ([&] { return panel.GetContext().IsAtRest() && panel.GetContext().GetLiveTextureCount() == panel.GetContext().GetCoverCount(); },
                   5000);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    };
    ContactSheet sheet ("The library's cover flow, drawn by its component and its OpenGL view", 1600);
    bool ok = true;
    const auto take = [&] (const char* name, const char* label) {
        settle();
        const juce::Image picture = Shot (panel);
        const juce::MemoryBlock png = PictureEncoder::Encode (picture, vexel_resources::PictureFormat::pngOpaque);
        // The write stands before the && so that it runs even after an earlier failure, while ok
        // stays false once a picture could not be written.
        ok = EmbeddedBlob::WriteIfChanged (screens.getChildFile (juce::String (name) + ".png"), png.getData(), png.getSize(),
                                           "vexel-editor-sheets")
             && ok;
        sheet.Add (label, picture);
    };
    take ("coverflow-first", "the library's projects, the loaded one in front (EDIT)");
    panel.SelectCover (2);
    take ("coverflow-third", "moved to the third cover (LOAD)");
    panel.SelectCover (panel.GetContext().GetCoverCount() - 1);
    take ("coverflow-last", "the last cover");
    panel.ClearCovers();
    take ("coverflow-empty", "no covers: the stage alone, no key");
    const juce::MemoryBlock png = PictureEncoder::Encode (sheet.Render(), vexel_resources::PictureFormat::pngOpaque);
    // The sheet is written even when a single shot failed; the result then still reports the
    // failure.
    return EmbeddedBlob::WriteIfChanged (sheets.getChildFile ("coverflow-sheet.png"), png.getData(), png.getSize(), "vexel-editor-sheets")
           && ok;
}
