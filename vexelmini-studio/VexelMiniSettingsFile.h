#pragma once

#include "VexelMiniSettings.h"

#include <juce_core/juce_core.h>

namespace NORVELL_MINI
{
/** The ".vxmini" settings file: XML, a document element "Settings" holding
    "Items" (one "Item" per item with a number: ID, Mode, Chan, Num, MinLSB,
    MaxMSB, ModeOption) and "Globals" (CurvePadVelocity, CurveKnobAccel).
    A file comes from outside, so reading checks it whole before anything
    is taken from it: a damaged file is refused with a message that says
    why, and the caller's settings stay as they were. */
class VexelMiniSettingsFile
{
public:
    static constexpr const char* extension = "vxmini";
    static constexpr const char* pattern = "*.vxmini";
    /** Far above any file of 76 items; bigger files are refused unread. */
    static constexpr size_t maximumFileSize = 1 << 20;
    static constexpr int maximumElements = 4096;
    /** Ids above this (or below 0) are no usable id: the item is skipped. */
    static constexpr int maximumItemId = 9999;
    /** Every value travels in 7 bits. */
    static constexpr int maximumValue = 127;

    /** The document's text: no DTD, encoding "UTF-8", lines wrapped at 60.
        Values an item lacks are written as 0; items without a number are left out. */
    static juce::String WriteText (const VexelMiniSettings::Contents& contents);
    /** Writes a new file and renames it over the old one. */
    static juce::Result Write (const VexelMiniSettings::Contents& contents, const juce::File& file);

    /** What the bytes say, into `contents` (emptied first): every usable
        item with all six values (the absent ones at their defaults), and
        both globals when the file has "Globals". */
    static juce::Result Parse (const void* data, size_t size, VexelMiniSettings::Contents& contents);
    static juce::Result Read (const juce::File& file, VexelMiniSettings::Contents& contents);

    VexelMiniSettingsFile() = delete;
};

} // namespace NORVELL_MINI
