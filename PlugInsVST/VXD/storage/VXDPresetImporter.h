#pragma once

#include "NorvellProgressListener.h"

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class VXDPresetFilterManager;
class VXDStatusProgress;

/** The thread that imports exported project files into the library, in
    order, each named after its file. Its progress goes on to `sink`, with
    the text "Importing project...". */
class VXDPresetImporter : public juce::Thread, public NorvellProgressListener
{
public:
    VXDPresetImporter (VXDPresetFilterManager& manager, const juce::Array<juce::File>& files, VXDStatusProgress* sink);
    ~VXDPresetImporter() override;

    /** What the status display shows while the thread runs. */
    static constexpr const char* importingText = "Importing project...";

    void run() override;
    void SetProgress (double fraction) override;

    /** After the thread has ended: the files imported, and the reason the last refused one was. */
    int GetImportedCount() const noexcept { return imported; }
    const juce::String& GetError() const noexcept { return error; }

private:
    VXDPresetFilterManager& manager;
    const juce::Array<juce::File> files;
    VXDStatusProgress* const sink;
    int imported = 0;
    juce::String error;
};

} // namespace NORVELL_VEXEL
