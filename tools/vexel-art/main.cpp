// vexel-art: draws every picture of the editor, writes the font bundle and lays
// both into the blob the build embeds.
//
//   vexel-art --output <folder> --fonts <DejaVu folder> [--sheets <folder>] [--verify] [--jobs <n>]
//   vexel-art --studio <set> --output <folder> --fonts <DejaVu folder> [--sheets <folder>] [--verify]
//   vexel-art --collect <sheet.png> --title <text> --fonts <DejaVu folder> <picture.png>...
//
// --output   the blob, its assembler include and its index source
// --sheets   one contact sheet per controller model and skin, and one of the
//            pictures outside the registry, for review
// --pictures every picture as a file of its own, for a closer look
// --verify   decode every file again and check its size and format
// --studio   one of the configuration programs' sets instead of the editor's:
//            "common" (the about picture and the font bundle, which both
//            programs embed) or "full-size" (the full-size program's pictures)
//
// --collect  a review sheet of the given pictures (a program's screenshots),
//            each labelled with its file name
//
// The same inputs give the same bytes on every run, and files whose content
// did not change are not rewritten.

#include "CaptionFonts.h"
#include "ContactSheet.h"
#include "FontBundleWriter.h"
#include "LooseArt.h"
#include "MiniPanelPreview.h"
#include "PanelPreview.h"
#include "PictureEncoder.h"
#include "RegistryArt.h"
#include "EmbeddedBlob.h"
#include "ResourceBlobWriter.h"
#include "StudioSets.h"

#include "resources/PictureCatalogue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
using namespace vexel_resources;
using namespace vexel_tools;

// What main reads from the command line. An empty file or string means that the option was not
// given, and the code tests for that instead of keeping separate flags.
struct Options
{
    juce::File output;
    juce::File fonts;
    juce::File sheets;
    // Files for a closer look, one per picture that has its own bytes; a key that shares another's
    // file gets none.
    juce::File pictures;
    juce::String studioSet;
    // Once this is set, arguments without a leading dash are taken as pictures for the sheet, so
    // --collect has to come before them.
    juce::File collect;
    juce::String title;
    juce::Array<juce::File> collected;
    bool verify = false;
    // Encoding threads, counting the calling one. main limits the number to 1 to 16, so text that
    // is no number, which reads as 0, gives 1.
    int jobs = 4;
};

// Returns 2, the exit code for a bad command line, so that main can return the call itself. A run
// that fails gives 1.
int Usage()
{
    std::fprintf (stderr, "usage: vexel-art --output <folder> --fonts <folder> [--sheets <folder>] [--pictures <folder>] [--verify] [--jobs <n>]\n"
                          "       vexel-art --studio <set> --output <folder> --fonts <folder> [--sheets <folder>] [--verify]\n"
                          "       vexel-art --collect <sheet.png> --title <text> --fonts <folder> <picture.png>...\n");
    return 2;
}

// A relative path is taken from the current folder; getChildFile uses an absolute one as it
// stands.
juce::File FromArgument (const char* text)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (text));
}

/** A picture to encode: drawn first (on one thread: the font engine is not
    shared between threads), then encoded on several. */
struct Job
{
    // Shares its pixels with the caller's copy, so keeping the images for the sheets as well costs
    // little.
    juce::Image image;
    PictureFormat format;
    // Empty until EncodeAll fills it.
    juce::MemoryBlock bytes;
};

// Encodes every job in place and returns when all are done. The order of the jobs does not change,
// so callers can go on using their indices. The vector must not grow or shrink meanwhile.
void EncodeAll (std::vector<Job>& jobs, int threads)
{
    std::atomic<size_t> next { 0 };
    const auto work = [&] {
        // The atomic counter hands each index to exactly one thread, so no two write the same job
        // and no lock is needed. Each thread stops at the first index past the end.
        for (size_t i = next++; i < jobs.size(); i = next++)
            jobs[i].bytes = PictureEncoder::Encode (jobs[i].image, jobs[i].format);
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: 4 threads means 3 started here, and 1
    // means none.
    for (int t = 1; t < threads; ++t)
        pool.emplace_back (work);
    work();
    // The threads use the counter and the jobs by reference, so they must finish before this
    // function returns.
    for (auto& thread : pool)
        thread.join();
}

// Decodes the bytes again and compares size and format with the catalogue. Bytes that don't decode
// give an image of 0x0, which fails the size test. Prints what is wrong and leaves it to the
// caller to stop.
bool Check (const juce::MemoryBlock& bytes, int width, int height, PictureFormat format, const juce::String& what)
{
    const juce::Image decoded = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
    if (decoded.getWidth() == width && decoded.getHeight() == height && PictureEncoder::HasFormat (bytes, format))
        return true;
    std::fprintf (stderr, "vexel-art: %s decodes as %dx%d, expected %dx%d in its format\n", what.toRawUTF8(),
                  decoded.getWidth(), decoded.getHeight(), width, height);
    return false;
}

/** The key a lookup of (model, id, skin) ends on: the skin falls back to 0,
    and the model to 0 only when the model has no picture for the id. */
int ResolveForSheet (int model, int id, int skin)
{
    // For model 1, id 12, skin 2 this tries (1, 12, 2), then (1, 12, 0), and (0, 12, 0) only if
    // model 1 lacks id 12 in every skin. Model 0's own skin 2 is not tried.
    int index = FindRegistryPicture ({ model, id, skin });
    if (index >= 0)
        return index;
    index = FindRegistryPicture ({ model, id, 0 });
    if (index >= 0)
        return index;
    bool modelHasId = false;
    for (const auto& spec : RegistryPictures())
        modelHasId = modelHasId || (spec.key.model == model && spec.key.id == id);
    // A model that has the id only in other skins gets -1, not model 0's picture.
    return modelHasId ? -1 : FindRegistryPicture ({ 0, id, 0 });
}

// Both image lists are indexed as the catalogue is, so keys that share a file must have their
// images filled in before the call. Stops at the first file that can't be written.
bool WriteSheets (const juce::File& folder, const std::vector<juce::Image>& registryImages,
                  const std::vector<juce::Image>& looseImages, int threads)
{
    // Drawn one after the other (the font engine), encoded side by side.
    std::vector<Job> sheets;
    // Runs parallel to the sheets: names[i] is the file for sheets[i], so the two are only added
    // to together.
    std::vector<juce::String> names;
    const auto add = [&] (const juce::String& name, const juce::Image& image, PictureFormat format) {
        names.push_back (name);
        sheets.push_back ({ image, format, {} });
    };

    const auto& specs = RegistryPictures();
    for (int model = 0; model < modelCount; ++model)
        for (int skin = 0; skin < skinCount; ++skin)
        {
            ContactSheet sheet (juce::String ("Model ") + juce::String (model) + " (" + (model == 0 ? "full-size" : "small")
                                + ")  /  skin " + juce::String (skin) + " \"" + skinNames[skin] + "\"");
            for (int id = 0; id <= lastRegistryId; ++id)
            {
                const int index = ResolveForSheet (model, id, skin);
                // An id that ends on no picture is left off the sheet.
                if (index < 0)
                    continue;
                const auto& spec = specs[(size_t) index];
                juce::String label = juce::String (id);
                // Marks a picture that came from a fallback with the key it was found under: id 12
                // taken from model 0, skin 0 reads "12 (m0 s0)".
                if (! (spec.key == PictureKey { model, id, skin }))
                    label << " (m" << spec.key.model << " s" << spec.key.skin << ")";
                sheet.Add (label, registryImages[(size_t) index], spec.frames);
            }
            add ("contact-model" + juce::String (model) + "-skin" + juce::String (skin) + ".png", sheet.Render(),
                 PictureFormat::pngOpaque);
        }

    // The full-size panel put together in each skin, as the editor shows it.
    for (int skin = 0; skin < skinCount; ++skin)
    {
        // Hands the preview the same picture the contact sheet would show, or a null image if
        // there is none.
        const auto lookup = [&] (int id, int wanted) {
            const int index = ResolveForSheet (0, id, wanted);
            return index >= 0 ? registryImages[(size_t) index] : juce::Image();
        };
        add ("preview-model0-skin" + juce::String (skin) + ".png",
             PanelPreview::Render (skin, lookup, looseImages[(size_t) LoosePicture::knobStrip]), PictureFormat::pngAlpha);
    }
    // The small panel put together; it always shows skin 0.
    {
        const auto lookup = [&] (int id, int wanted) {
            // Asks as model 1, so ids that the small model lacks altogether come from model 0.
            const int index = ResolveForSheet (1, id, wanted);
            return index >= 0 ? registryImages[(size_t) index] : juce::Image();
        };
        add ("preview-model1-skin0.png", MiniPanelPreview::Render (lookup),
             PictureFormat::pngAlpha);
    }

    ContactSheet loose ("Pictures outside the registry");
    for (int i = 0; i < loosePictureCount; ++i)
    {
        const auto& spec = GetLoosePictureSpec ((LoosePicture) i);
        loose.Add (spec.name, looseImages[(size_t) i], spec.frames);
    }
    add ("contact-loose.png", loose.Render(), PictureFormat::pngOpaque);

    // All drawing is over by now, so the threads only encode.
    EncodeAll (sheets, threads);
    for (size_t i = 0; i < sheets.size(); ++i)
        if (! EmbeddedBlob::WriteIfChanged (folder.getChildFile (names[i]), sheets[i].bytes.getData(),
                                            sheets[i].bytes.getSize(), "vexel-art"))
            return false;
    return true;
}

/** A sheet of pictures already written (a program's screenshots). */
int Collect (const Options& options)
{
    // The fonts are needed here too, for the title and labels of the sheet.
    if (! CaptionFonts::Load (options.fonts))
        return 1;
    ContactSheet sheet (options.title);
    for (const auto& file : options.collected)
    {
        const juce::Image picture = juce::ImageFileFormat::loadFrom (file);
        // One unreadable picture ends the run before anything is written, so a sheet never lacks a
        // picture without notice.
        if (! picture.isValid())
        {
            std::fprintf (stderr, "vexel-art: %s is no picture\n", file.getFullPathName().toRawUTF8());
            return 1;
        }
        sheet.Add (file.getFileNameWithoutExtension(), picture);
    }
    const juce::MemoryBlock png = PictureEncoder::Encode (sheet.Render(), PictureFormat::pngOpaque);
    return EmbeddedBlob::WriteIfChanged (options.collect, png.getData(), png.getSize(), "vexel-art") ? 0 : 1;
}

// Draws all pictures, encodes them, lays them and the fonts into the blob, checks them if asked,
// and only then writes. Returns 0, or 1 at the first step that fails.
int Run (const Options& options)
{
    if (! CaptionFonts::Load (options.fonts))
        return 1;

    const auto& specs = RegistryPictures();
    std::vector<Job> jobs;
    // The job that holds each key's bytes; -1 marks a key that shares another's file and has no
    // job of its own.
    std::vector<int> registryJob (specs.size(), -1);
    std::vector<juce::Image> registryImages (specs.size());
    for (size_t i = 0; i < specs.size(); ++i)
    {
        // Shared keys are filled in further down, once the files they point to have entries.
        if (specs[i].sharedWith.IsValid())
            continue;
        registryImages[i] = RegistryArt::Draw (specs[i]);
        registryJob[i] = (int) jobs.size();
        jobs.push_back ({ registryImages[i], specs[i].format, {} });
    }
    std::vector<juce::Image> looseImages ((size_t) loosePictureCount);
    // Loose picture i is job firstLooseJob + i: after 200 registry jobs, loose picture 3 is job
    // 203.
    const size_t firstLooseJob = jobs.size();
    for (int i = 0; i < loosePictureCount; ++i)
    {
        looseImages[(size_t) i] = LooseArt::Draw ((LoosePicture) i);
        jobs.push_back ({ looseImages[(size_t) i], GetLoosePictureSpec ((LoosePicture) i).format, {} });
    }
    EncodeAll (jobs, options.jobs);

    ResourceBlobWriter writer;
    std::vector<int> registryEntries (specs.size(), -1);
    for (size_t i = 0; i < specs.size(); ++i)
        if (registryJob[i] >= 0)
            registryEntries[i] = writer.Add (jobs[(size_t) registryJob[i]].bytes);
    // A second pass, because a key may share with one that stands later in the catalogue. A source
    // that is itself shared works only if it stands earlier, as its entry must be filled by then.
    for (size_t i = 0; i < specs.size(); ++i)
    {
        if (! specs[i].sharedWith.IsValid())
            continue;
        const int source = FindRegistryPicture (specs[i].sharedWith);
        if (source < 0 || registryEntries[(size_t) source] < 0)
        {
            std::fprintf (stderr, "vexel-art: key (%d, %d, %d) shares a file that does not exist\n", specs[i].key.model,
                          specs[i].key.id, specs[i].key.skin);
            return 1;
        }
        registryEntries[i] = writer.AddShared (registryEntries[(size_t) source]);
        // The sheets look images up by catalogue index, so the shared key needs the image as well.
        registryImages[i] = registryImages[(size_t) source];
    }
    std::vector<int> looseEntries;
    for (int i = 0; i < loosePictureCount; ++i)
        looseEntries.push_back (writer.Add (jobs[firstLooseJob + (size_t) i].bytes));

    const juce::MemoryBlock fonts = FontBundleWriter::Write (CaptionFonts::SansFile (options.fonts),
                                                             CaptionFonts::SansBoldFile (options.fonts));
    // An empty bundle means that it could not be made, and the run ends before any output is
    // written.
    if (fonts.isEmpty())
        return 1;
    const int fontEntry = writer.Add (fonts);

    // Comes before WriteAll, so a picture that fails the check leaves the output folder as it was.
    if (options.verify)
    {
        bool ok = true;
        for (size_t i = 0; i < specs.size(); ++i)
            if (registryJob[i] >= 0)
                ok = Check (jobs[(size_t) registryJob[i]].bytes, specs[i].width, specs[i].height, specs[i].format,
                            "picture (" + juce::String (specs[i].key.model) + ", " + juce::String (specs[i].key.id) + ", "
                                + juce::String (specs[i].key.skin) + ")")
                     && ok;
        for (int i = 0; i < loosePictureCount; ++i)
        {
            const auto& spec = GetLoosePictureSpec ((LoosePicture) i);
            // Check stands before the && so that it runs even after a failure, and every bad
            // picture is reported in one run.
            ok = Check (jobs[firstLooseJob + (size_t) i].bytes, spec.width, spec.height, spec.format, spec.name) && ok;
        }
        if (! ok)
            return 1;
    }

    if (! writer.WriteAll (options.output, registryEntries, looseEntries, fontEntry))
        return 1;
    // The sheets and single pictures are written after the blob, so if one of them fails the blob
    // is already in place.
    if (options.sheets != juce::File() && ! WriteSheets (options.sheets, registryImages, looseImages, options.jobs))
        return 1;
    if (options.pictures != juce::File())
    {
        for (size_t i = 0; i < specs.size(); ++i)
        {
            if (registryJob[i] < 0)
                continue;
            const auto& key = specs[i].key;
            const auto& bytes = jobs[(size_t) registryJob[i]].bytes;
            // The id is padded to three digits so that the files sort in order: model 0, skin 2,
            // id 7 becomes "m0-s2-007.png".
            const juce::String name = "m" + juce::String (key.model) + "-s" + juce::String (key.skin) + "-"
                                      + juce::String (key.id).paddedLeft ('0', 3)
                                      + (specs[i].format == PictureFormat::jpeg ? ".jpg" : ".png");
            if (! EmbeddedBlob::WriteIfChanged (options.pictures.getChildFile (name), bytes.getData(), bytes.getSize(), "vexel-art"))
                return 1;
        }
        for (int i = 0; i < loosePictureCount; ++i)
        {
            const auto& bytes = jobs[firstLooseJob + (size_t) i].bytes;
            const juce::String name = juce::String ("loose-") + GetLoosePictureSpec ((LoosePicture) i).name + ".png";
            if (! EmbeddedBlob::WriteIfChanged (options.pictures.getChildFile (name), bytes.getData(), bytes.getSize(), "vexel-art"))
                return 1;
        }
    }

    // The writer's count covers the whole blob, so the loose pictures and the one font bundle are
    // taken off: 300 files with 60 loose pictures leave 239 for the registry.
    std::printf ("vexel-art: %zu registry keys in %d files, %d other pictures, font bundle of %zu bytes, %zu bytes in all\n",
                 specs.size(), writer.GetDistinctFileCount() - loosePictureCount - 1, loosePictureCount, fonts.getSize(),
                 writer.GetBlobSize());
    return 0;
}
} // namespace

// Reads the options and picks one of three ways: a sheet of given pictures, a studio set, or the
// editor's whole blob.
int main (int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        // An option that needs a value but stands last matches no branch that takes one and ends
        // in the usage text.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp (argv[i], "--output") == 0 && hasValue)
            options.output = FromArgument (argv[++i]);
        else if (std::strcmp (argv[i], "--fonts") == 0 && hasValue)
            options.fonts = FromArgument (argv[++i]);
        else if (std::strcmp (argv[i], "--sheets") == 0 && hasValue)
            options.sheets = FromArgument (argv[++i]);
        else if (std::strcmp (argv[i], "--collect") == 0 && hasValue)
            options.collect = FromArgument (argv[++i]);
        else if (std::strcmp (argv[i], "--title") == 0 && hasValue)
            options.title = juce::String::fromUTF8 (argv[++i]);
        else if (options.collect != juce::File() && argv[i][0] != '-')
            options.collected.add (FromArgument (argv[i]));
        else if (std::strcmp (argv[i], "--studio") == 0 && hasValue)
            options.studioSet = juce::String::fromUTF8 (argv[++i]);
        else if (std::strcmp (argv[i], "--pictures") == 0 && hasValue)
            options.pictures = FromArgument (argv[++i]);
        else if (std::strcmp (argv[i], "--jobs") == 0 && hasValue)
            options.jobs = juce::jlimit (1, 16, std::atoi (argv[++i]));
        else if (std::strcmp (argv[i], "--verify") == 0)
            options.verify = true;
        else
            return Usage();
    }
    // Tested before the output folder, which --collect does not need. Without fonts it falls
    // through to the usage text below.
    if (options.collect != juce::File() && options.fonts != juce::File())
    {
        juce::ScopedJuceInitialiser_GUI toolkit;
        return Collect (options);
    }
    if (options.output == juce::File() || options.fonts == juce::File())
        return Usage();

    // Created once the arguments are accepted and kept to the end of main, so that JUCE is running
    // while anything is drawn.
    juce::ScopedJuceInitialiser_GUI toolkit;
    if (options.studioSet.isNotEmpty())
        return StudioSets::Write (options.studioSet, options.output, options.fonts, options.sheets, options.verify) ? 0 : 1;
    return Run (options);
}
