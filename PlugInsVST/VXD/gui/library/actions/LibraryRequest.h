#pragma once

#include "VXD/commands/NJGuiMessage.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class VXDPresetFilterManager;

/** One request of the library screen to the editor: a GUI message, its type
    and whether it is sent synchronously. */
struct LibraryRequest
{
    int type = -1;
    std::unique_ptr<NJGuiMessage> message;
    bool synchronous = false;
};

/** The load and render requests of the library screen (GUI messages 15, 16
    and 41), built with their exact integers; the editor routes them to the
    UI event manager. */
class LibraryRequests
{
public:
    static constexpr int kindProject = 1;
    static constexpr int kindKit = 2;
    static constexpr int kindPatterns = 5;
    static constexpr int kindBank = 6;

    /** 15 {1, project}, synchronous. */
    static LibraryRequest LoadProject (VXDPresetFilterManager* projects, int projectIndex);
    /** 15 {2, project, 0}: the patterns are kept; synchronous. */
    static LibraryRequest LoadKit (VXDPresetFilterManager* projects, int projectIndex);
    /** 15 {5, project, source bank, target bank, source pattern, target pattern}, synchronous. */
    static LibraryRequest LoadPatterns (VXDPresetFilterManager* projects, int projectIndex, int sourceBank, int targetBank,
                                        int sourcePattern, int targetPattern);
    /** 15 {6, project, source bank, target bank}, asynchronous. */
    static LibraryRequest LoadBank (VXDPresetFilterManager* projects, int projectIndex, int sourceBank, int targetBank);
    /** 16 {project, target drum, source drum}, asynchronous. */
    static LibraryRequest LoadInstrument (int projectIndex, int targetDrum, int sourceDrum);
    /** 41 with the files (the first is the output) and {bank, pattern or -1 for the bank, drag flag}, synchronous. */
    static LibraryRequest AudioRender (const juce::StringArray& files, int bank, int pattern, bool dragged);
    /** 41 {-1, -1, 0} with the render list: the renderer stops the running render and starts none
        (the editor takes no render request without a file). */
    static LibraryRequest StopAudioRender (const juce::StringArray& renderList);

    /** Hands the request to the editor; nothing for an empty request. */
    static void Send (NJGuiInterface& gui, LibraryRequest request);

    LibraryRequests() = delete;
};

} // namespace NORVELL_VEXEL
