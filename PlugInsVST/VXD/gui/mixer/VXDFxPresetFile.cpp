/*
 * Turns the preset list of one effect kind into an XML file and back. FileOf picks the path, Read
 * parses it into presets, and Write hands the text from ToXml to the atomic writer. An empty path
 * stands for "no file" throughout: Read answers it with an empty list and Write with false.
 */
#include "VXDFxPresetFile.h"

#include "platform/folders/AtomicFileWriter.h"


namespace NORVELL_VEXEL
{
juce::File VXDFxPresetFile::FileOf (const juce::File& dataFolder, int kind)
{
    // No data folder (a panel made without a plug-in instance): no preset file at all.
    if (dataFolder == juce::File())
        return {};
    // Kind 28 gives "Fx/presets.fx28" below the data folder.
    return dataFolder.getChildFile (folderName).getChildFile ("presets.fx" + juce::String (kind));
}

std::vector<VXDFxPreset> VXDFxPresetFile::Read (const juce::File& file)
{
    std::vector<VXDFxPreset> presets;
    if (! file.existsAsFile())
        return presets;
    const std::unique_ptr<juce::XmlElement> root = juce::XmlDocument::parse (file);
    if (root == nullptr || ! root->hasTagName (rootTag))
        return presets;
    // Every entry is kept, a name met twice too: the next save writes back all that was read.
    for (const auto* element : root->getChildWithTagNameIterator ("preset"))
    {
        VXDFxPreset preset;
        preset.name = element->getStringAttribute ("value");
        // Only the value 1 marks a factory preset; a missing attribute or any other number reads
        // as a user preset.
        preset.factory = element->getIntAttribute ("factory", 0) == 1;
        // A missing attribute becomes -1. No record kind has that number, so a record without a
        // kind stays in the list but sets no control.
        for (const auto* param : element->getChildWithTagNameIterator ("param"))
            preset.records.push_back ({ (float) param->getDoubleAttribute ("value", -1.0), param->getIntAttribute ("kind", -1),
                                        param->getIntAttribute ("id", -1) });
        presets.push_back (std::move (preset));
    }
    return presets;
}

juce::String VXDFxPresetFile::ToXml (const std::vector<VXDFxPreset>& presets)
{
    juce::XmlElement root (rootTag);
    for (const VXDFxPreset& preset : presets)
    {
        auto* element = root.createNewChildElement ("preset");
        element->setAttribute ("value", preset.name);
        element->setAttribute ("factory", preset.factory ? 1 : 0);
        for (const VXDFxPresetRecord& record : preset.records)
        {
            auto* param = element->createNewChildElement ("param");
            param->setAttribute ("value", (double) record.value);
            param->setAttribute ("kind", record.kind);
            param->setAttribute ("id", record.id);
        }
    }
    juce::XmlElement::TextFormat format;
    format.lineWrapLength = lineWrap;
    return root.toString (format);
}

bool VXDFxPresetFile::Write (const juce::File& file, const std::vector<VXDFxPreset>& presets)
{
    // Without a path the save counts as failed, and the store then keeps its list unchanged.
    if (file == juce::File())
        return false;
    return platform::AtomicFileWriter::Replace (file, ToXml (presets));
}

} // namespace NORVELL_VEXEL
