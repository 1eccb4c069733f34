#pragma once

#include "NorvellPresetFilterManager.h"
#include "VXDPresetChunkManager.h"
#include "ZlibBlock.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class NorvellPresetChunkInterface;

/** The drum machine's host chunk body (version 4): the project's identifier,
    the version, the project's preset file (header and compressed data
    part), the browser's filter settings and, for a project of the library,
    its folder relative to the library folder. Older bodies hold the
    identifier and a bare data part. A body is read and checked whole before
    anything is applied. */
class VXDHostChunkBody
{
public:
    static constexpr int16_t version = 4;
    /** After the filter settings of a body: this text, then the project's
        folder as a text, relative to the library folder (written only for a
        project of the library). */
    static constexpr const char* projectFolderTag = "PresetFolder";

    using FilterSettings = std::map<int, NorvellPresetFilterManager::FilterSetting>;

    /** A body read and checked, nothing applied yet. */
    struct Parsed
    {
        juce::String identifier;
        int16_t version = 0;
        std::unique_ptr<juce::XmlElement> header; // version 4 and later
        InflatedBytes dataPart;
        VXDPresetChunkManager::ParsedDataPart parsedDataPart; // points into dataPart
        std::vector<uint8_t> compressedDataPart;              // as the body carried it
        FilterSettings filterSettings;
        juce::String projectFolder;               // where in the library the project lay, when the body says
    };

    /** Writes the body of `current`; false when it cannot be written. */
    static bool Write (juce::OutputStream& stream, NorvellPreset& current, NorvellPresetChunkInterface* chunk,
                       const FilterSettings& settings, const juce::File& library);
    /** Reads and checks a body without applying it; false with `error` set. */
    static bool Parse (juce::InputStream& stream, Parsed& parsed, juce::String& error);
    /** The folder of the library the body says its project lay in, while it
        is there and is not `current`; no file otherwise. */
    static juce::File ProjectFolder (const Parsed& parsed, const juce::File& library, const juce::File& current);
};

} // namespace NORVELL_VEXEL
