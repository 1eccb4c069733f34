/*
 * Builds GUI messages whose integers are read by position: slot 0 of a loadPreset message holds
 * the kind, and the slots after it differ from kind to kind. The preset loads share Load, while
 * LoadInstrument and AudioRender create their own message classes with three integers. A finished
 * LibraryRequest owns its message until Send moves it on to the gui.
 */
#include "LibraryRequest.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJGuiMessageWithFilterManager.h"
#include "VXD/commands/NJGuiMessageWithMultipleFilename.h"
#include "VXD/gui/shell/NJGuiInterface.h"

#include <initializer_list>

namespace NORVELL_VEXEL
{
namespace
{
// Writes the values to slots 0, 1, 2 and on in list order; each caller creates its message with as
// many integers as it passes here.
void Fill (NJGuiMessage& message, std::initializer_list<int> ints)
{
    uint32_t i = 0;
    for (const int value : ints)
        message.SetInt (i++, value);
}

LibraryRequest Load (VXDPresetFilterManager* projects, std::initializer_list<int> ints, bool synchronous)
{
    // The slot count comes from the list, so the six values of LoadPatterns get six slots with no
    // separate number to keep in step.
    auto message = std::make_unique<NJGuiMessageWithFilterManager> (projects, (uint32_t) ints.size(), 0);
    Fill (*message, ints);
    return { NJGuiMessageType::loadPreset, std::move (message), synchronous };
}
} // namespace

LibraryRequest LibraryRequests::LoadProject (VXDPresetFilterManager* projects, int projectIndex)
{
    return Load (projects, { kindProject, projectIndex }, true);
}

LibraryRequest LibraryRequests::LoadKit (VXDPresetFilterManager* projects, int projectIndex)
{
    return Load (projects, { kindKit, projectIndex, 0 }, true);
}

LibraryRequest LibraryRequests::LoadPatterns (VXDPresetFilterManager* projects, int projectIndex, int sourceBank, int targetBank,
                                              int sourcePattern, int targetPattern)
{
    return Load (projects, { kindPatterns, projectIndex, sourceBank, targetBank, sourcePattern, targetPattern }, true);
}

LibraryRequest LibraryRequests::LoadBank (VXDPresetFilterManager* projects, int projectIndex, int sourceBank, int targetBank)
{
    return Load (projects, { kindBank, projectIndex, sourceBank, targetBank }, false);
}

LibraryRequest LibraryRequests::LoadInstrument (int projectIndex, int targetDrum, int sourceDrum)
{
    // There is no kind and no filter manager here: the message type alone marks an instrument
    // load, so slot 0 is already the project index.
    auto message = std::make_unique<NJGuiMessage> (3, 0);
    Fill (*message, { projectIndex, targetDrum, sourceDrum });
    return { NJGuiMessageType::loadInstrument, std::move (message), false };
}

LibraryRequest LibraryRequests::AudioRender (const juce::StringArray& files, int bank, int pattern, bool dragged)
{
    auto message = std::make_unique<NJGuiMessageWithMultipleFilename> (files, 3, 0);
    Fill (*message, { bank, pattern, dragged ? 1 : 0 });
    return { NJGuiMessageType::audioExport, std::move (message), true };
}

LibraryRequest LibraryRequests::StopAudioRender (const juce::StringArray& renderList)
{
    // Bank -1 sets this apart from a whole-bank render, which has a real bank and just the pattern
    // at -1.
    return AudioRender (renderList, -1, -1, false);
}

void LibraryRequests::Send (NJGuiInterface& gui, LibraryRequest request)
{
    if (request.message == nullptr)
        return;
    gui.SendGuiMessage (request.type, std::move (request.message), request.synchronous);
}

} // namespace NORVELL_VEXEL
