#pragma once

#include <juce_core/juce_core.h>

/** The folders a sheet tool is given on its command line: --fonts, --sheets
    and, for the tools that also write each picture on its own, --screens;
    each relative to the working folder. */
struct SheetToolFolders
{
    juce::File fonts, sheets, screens;
};

/** Reads them from the command line; false, after printing `tool`'s usage,
    when one it needs is missing. */
bool ReadSheetToolFolders (int argc, char** argv, const char* tool, bool withScreens, SheetToolFolders& folders);
