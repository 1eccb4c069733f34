#pragma once

namespace juce
{
class MultiTimer;
}

namespace NORVELL_VEXEL
{
class AudioKernelProxy;
class ParameterMapperInterface;
class VXDKernelGlobals;
class VXDParameterHandler;
class VXDPresetChunkManager;
class VXDPresetFilterManager;
class VXDTrackProgramAccess;
class VXDUIEventHost;

/** What the GUI event manager's handlers work on: the instance's objects,
    shared by reference. The manager owns it; `programs` follows the
    manager's SetProgramAccess, so every handler edits the same programs. */
struct VXDUIEventParts
{
    VXDUIEventHost& processor;
    AudioKernelProxy& kernelProxy;
    ParameterMapperInterface* parameterMapper;
    VXDPresetChunkManager& chunkManager;
    VXDPresetFilterManager& currentProject;
    VXDPresetFilterManager& libraryContext;
    VXDParameterHandler& parameterHandler;
    VXDKernelGlobals& engineData;
    /** The manager's timers (ids in VXDUIEventManager::TimerId). */
    juce::MultiTimer& timers;
    /** The programs edited and sent. */
    VXDTrackProgramAccess* programs;
};

} // namespace NORVELL_VEXEL
