/*
 * Turns a REX loop into WAV slices on disk and a pattern that triggers them. Construction acquires
 * the library and keeps the outcome in loadState; RenderSlicesToWav returns that code at once when
 * it is not 0. Otherwise Open reads the file into memory, creates the REX handle and fills info
 * and slices, which RenderSlice and the placing loop then read, so Open has to succeed first.
 * Close drops the handle and the slice table after the import or a failed decode, and the
 * destructor gives the library back only if it was acquired.
 */
#include "VXDRexImporter.h"

#include "RexSliceWavWriter.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/formats/Pattern.h"

#include "platform/dialogs/DialogService.h"
#include "platform/folders/RegularFileInputStream.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace NORVELL_VEXEL
{
namespace
{
using Rex = platform::RexLibrary;

constexpr int yesResult = 1;

// Sets the search folder before asking for the library, so that a load started from here already
// looks there. Without a folder instance the library is used with whatever search folder it has.
platform::RexLibrary& DefaultLibrary()
{
    // The library is looked for among the program's resources, as its maker installs it there.
    if (auto* folders = NorvellFindFolder::GetExistingInstance())
        platform::RexLibrary::SetSearchFolder (
            folders->GetResourcesFolder().getChildFile ("Third-party/REX library/Linux").getFullPathName().toRawUTF8());
    return platform::RexLibrary::Get();
}

int ShowBox (const juce::String& title, const juce::String& message, std::vector<platform::MessageBoxRequest::Button> buttons,
             juce::MessageBoxIconType icon)
{
    platform::MessageBoxRequest request;
    request.title = title;
    request.message = message;
    request.buttons = std::move (buttons);
    request.icon = icon;
    return platform::DialogService::Get().ShowMessageBox (request);
}
} // namespace

VXDRexImporter::VXDRexImporter (platform::RexLibrary* given) : library (given != nullptr ? *given : DefaultLibrary())
{
    LoadLibrary();
}

VXDRexImporter::~VXDRexImporter()
{
    Close();
    if (loadState == 0)
        library.Release();
}

void VXDRexImporter::LoadLibrary()
{
    // Failing to load or not being found gets one immediate second try before code 7 is kept. An
    // incompatible library gets its second try only when the user answers Yes, and code 8 stays if
    // that fails too. Only state 0 owes the library a Release.
    const int result = library.Acquire();
    switch (result)
    {
        case Rex::ok:
            loadState = 0;
            break;
        case Rex::unableToLoad:
        case Rex::notFound:
            loadState = library.Acquire() == Rex::ok ? 0 : libraryNotLoaded;
            break;
        case Rex::tooOld:
        case Rex::tooNew:
        case Rex::osNotSupported:
        {
            loadState = libraryNotCompatible;
            const int answer = ShowBox ("Error while loading Rex Library",
                                        "The Rex Library installed on your system is not compatible. Do you want to install a compatible version?",
                                        { { "Yes", yesResult }, { "No", 0 } }, juce::MessageBoxIconType::WarningIcon);
            if (answer != yesResult)
                break;
            const bool installed = library.Acquire() == Rex::ok;
            loadState = installed ? 0 : libraryNotCompatible;
            // The box says what happened: only a library that now loads is called installed.
            if (installed)
                ShowBox ("Rex Library Installation",
                         "Rex Library is now installed.\n You may need to restart Vexel for your change to take effect... ",
                         { { "Ok", 1 } }, juce::MessageBoxIconType::InfoIcon);
            else
                ShowBox ("Rex Library Installation", "The Rex Library could not be installed.\nRex loops cannot be imported.",
                         { { "Ok", 1 } }, juce::MessageBoxIconType::WarningIcon);
            break;
        }
        default:
            loadState = unusable;
            break;
    }
}

void VXDRexImporter::Close()
{
    if (rexHandle != 0)
        library.Delete (&rexHandle);
    rexHandle = 0;
    slices.clear();
}

int VXDRexImporter::Open (const juce::File& file)
{
    juce::MemoryBlock bytes;
    {
        platform::RegularFileInputStream in (file);
        // A stream that did not open counts as length -1, so it falls under the same test as an
        // empty file. The upper limit of 268435456 bytes also keeps the size within the 32 bits
        // passed to Create.
        const int64_t size = in.openedOk() ? in.getTotalLength() : -1;
        if (size <= 0 || size > maxFileBytes)
            return notReadWhole;
        if (in.readIntoMemoryBlock (bytes, (ssize_t) size) != (size_t) size)
            return notReadWhole;
    }

    auto fail = [this]
    {
        Close();
        return (int) unusable;
    };
    if (library.Create (&rexHandle, bytes.getData(), (int32_t) bytes.getSize()) != Rex::ok || rexHandle == 0)
        return fail();
    bytes.reset();
    if (library.SetOutputSampleRate (rexHandle, outputRate) != Rex::ok)
        return fail();
    if (library.GetInfo (rexHandle, (int32_t) sizeof (info), &info) != Rex::ok)
        return fail();
    // A loop the library describes with no beats, no length or an unbelievable
    // slice table is not one the importer can place.
    if (info.timeSignNumerator <= 0 || info.timeSignDenominator <= 0 || info.ppqLength < 0 || info.sliceCount < 0
        || info.sliceCount > maxSliceCount || (info.channels != 1 && info.channels != 2))
        return fail();
    // One whole note is 61440 pulses, so a bar of 3/4 is 3 x 61440 / 4 = 46080 pulses and a loop
    // of 92160 pulses is 2 bars long. The checks above keep both time signature numbers above 0,
    // so neither division is by zero.
    barPulses = (double) info.timeSignNumerator * 61440.0 / info.timeSignDenominator;
    lengthInBars = info.ppqLength / barPulses;
    creatorInfo.assign (Rex::creatorInfoBytes, 0);
    const int creator = library.GetCreatorInfo (rexHandle, Rex::creatorInfoBytes, creatorInfo.data());
    if (creator != Rex::ok && creator != Rex::noCreatorInfo)
        return fail();
    slices.assign ((size_t) info.sliceCount, {});
    for (int32_t i = 0; i < info.sliceCount; ++i)
        if (library.GetSliceInfo (rexHandle, i, (int32_t) sizeof (platform::RexSliceInfo), &slices[(size_t) i]) != Rex::ok)
            return fail();
    return success;
}

bool VXDRexImporter::RenderSlice (int slice, const juce::File& target)
{
    // A file left by an earlier import must not stand in for a slice that fails now.
    target.deleteFile();
    const int64_t frames = slices[(size_t) slice].sampleLength;
    if (frames <= 0 || frames > maxSliceFrames)
        return false;
    const int channels = info.channels;
    // One block holds both channels one after the other, the right one starting `frames` floats
    // in. At the limit of 26460000 stereo frames that is 52920000 floats, so a failed allocation
    // is taken as a slice that cannot be rendered instead of throwing.
    std::unique_ptr<float[]> buffer (new (std::nothrow) float[(size_t) (frames * channels)]);
    if (buffer == nullptr)
        return false;
    float* outputs[2] = { buffer.get(), channels == 2 ? buffer.get() + frames : nullptr };
    if (library.RenderSlice (rexHandle, slice, (int32_t) frames, outputs) != Rex::ok)
        return false;
    return RexSliceWavWriter::Write (target, outputs[0], outputs[1], frames, channels, outputRate);
}

int VXDRexImporter::RenderSlicesToWav (const juce::File& file, juce::StringArray& sliceFiles, Pattern& pattern)
{
    if (loadState != 0)
        return loadState;
    if (const int opened = Open (file); opened != success)
        return opened;

    int result = info.sliceCount > maxSlices ? tooManySlices : success;
    const int64_t quarters = info.ppqLength / Rex::pulsesPerQuarter;

    for (auto& track : pattern.steps)
        for (auto& step : track)
            step.Reset();
    pattern.header.SetDefaults();

    int stepsPerQuarter = 1;
    // A loop of more than 64 quarters keeps the default resolution and is placed at one step per
    // quarter, and tooLong replaces tooManySlices when both apply.
    if (quarters > maxQuarters)
        result = tooLong;
    else
    {
        // Up through the whole-numbered resolutions only: a step grid of 1.5
        // per quarter would not match the slices placed on whole steps.
        int index = 1;
        for (int next = 2; next <= PatternHeader::maxResolution; ++next)
        {
            // A 16-quarter loop may go up to 4 steps per quarter, as 16 x 4 = 64 fills the grid; a
            // 32-quarter loop stops at 2. The first entry over either limit ends the search, and
            // the last whole-numbered one before it stays chosen.
            const float perQuarter = StepsPerQuarterTable[next];
            if (perQuarter > 4.0f || quarters * perQuarter > maxSteps)
                break;
            if (perQuarter == std::floor (perQuarter))
                index = next;
        }
        pattern.header.resolution = (uint8_t) index;
        stepsPerQuarter = (int) StepsPerQuarterTable[index];
    }

    sliceFiles.clear();
    // Every index must exist beforehand, because set on a StringArray appends when the index lies
    // past the end. Track 3, layer 2 goes to index 2 + 3 x 6 = 20.
    for (int i = 0; i < trackCount * layerCount; ++i)
        sliceFiles.add ({});
    const juce::File folder = file.getParentDirectory().getChildFile (sliceFolderName);
    folder.createDirectory();

    // A loop shorter than a quarter note still gets one step.
    pattern.header.length = (uint8_t) std::clamp<int64_t> (quarters * stepsPerQuarter, 1, maxSteps);

    const int count = info.sliceCount;
    const int used = std::min (count, maxSlices);
    // Layers needed, rounded up: 40 slices over 16 tracks give 3. The velocities below follow from
    // it: layer 0 gets 1, layer 1 gets 127 / 2 = 63 and layer 2 gets 126, while a loop that fits
    // one layer plays at 127.
    int h = count / trackCount + (count % trackCount != 0 ? 1 : 0);
    int track = 0, layer = 0, placed = 0;
    const juce::String stem = file.getFileNameWithoutExtension();
    for (int i = 0; i < count && placed < used; ++i)
    {
        // In whole pulses until the last division, so that a slice on a
        // fraction of a step the grid can hold gets exactly that shift.
        const int64_t scaled = (int64_t) slices[(size_t) i].ppqPosition * stepsPerQuarter;
        const double rounded = std::round ((double) scaled / Rex::pulsesPerQuarter);
        if (! (rounded >= 0.0) || rounded >= maxSteps)
            continue; // no trig, no file; the next slice takes this track and layer
        const int step = (int) rounded;
        const int64_t offset = scaled - (int64_t) step * Rex::pulsesPerQuarter;
        PatternStep& target = pattern.steps[track][step];
        target.velocity = (uint8_t) (h < 2 ? 127 : (layer == 0 ? 1 : 127 / (h - 1) * layer));
        // 128 means no shift. Rounding keeps offset within half a step either way, so half a step
        // late gives 255.5, cut to 255, and half a step early gives 0.5, cut to 0.
        target.shift = (uint8_t) std::clamp ((int) ((double) (offset * 255) / Rex::pulsesPerQuarter + 128.0), 0, 255);

        const juce::File sliceFile = folder.getChildFile (stem + "_Slice_" + juce::String (i) + ".wav");
        RenderSlice (i, sliceFile); // a slice that fails keeps its path and the import goes on
        sliceFiles.set (layer + track * layerCount, sliceFile.getFullPathName());

        ++placed;
        if (++track == trackCount)
        {
            track = 0;
            ++layer;
        }
        if (count < track * (layer + 1))
            h = 1;
    }

    Close();
    return result;
}

juce::String VXDRexImporter::DescribeResult (int result)
{
    switch (result)
    {
        case success: return "Import Rex OK";
        case tooLong: return "Import Rex Warning\nLoop is partially loaded";
        case libraryNotLoaded:
        case libraryNotCompatible:
        case 9: return "Import Rex Error\nRex Lib not loaded";
        default: return "Import Rex Error\nFile not Supported...";
    }
}

} // namespace NORVELL_VEXEL
