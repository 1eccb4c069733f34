/*
 * Judges by the extension alone, never opening the file; lower-casing first makes ".AIF" match
 * ".aif".
 */
#include "SampleFileFilter.h"

namespace NORVELL_VEXEL
{
bool SampleFileFilter::IsSampleFile (const juce::File& file)
{
    const juce::String extension = file.getFileExtension().toLowerCase();
    return extension == ".wav" || extension == ".aif" || extension == ".aiff" || extension == ".aifc";
}

} // namespace NORVELL_VEXEL
