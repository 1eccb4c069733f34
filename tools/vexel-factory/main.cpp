// vexel-factory: writes the factory library from code.
//
//   vexel-factory --output <library folder>   the projects as <library folder>/Factory/<name>/<name>.dat,
//                                             each with its generated samples, and the library's
//                                             preferred project: the first of them
//   vexel-factory ... --embed <folder>        and the library as a source of the plug-in (EmbeddedFactory)

#include "FactoryBundleWriter.h"
#include "FactoryProjectDesign.h"
#include "FactoryProjectWriter.h"
#include "FactoryStartProject.h"

#include "VXD/storage/NorvellPreset.h"

#include <cstdio>
#include <cstring>

namespace
{
int Usage()
{
    std::fprintf (stderr, "usage: vexel-factory --output <library folder> [--embed <folder>]\n");
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    juce::File library;
    juce::File embed;
    for (int i = 1; i < argc; ++i)
    {
        const auto next = [&] { return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[++i])); };
        if (std::strcmp (argv[i], "--output") == 0 && i + 1 < argc)
            library = next();
        else if (std::strcmp (argv[i], "--embed") == 0 && i + 1 < argc)
            embed = next();
        else
            return Usage();
    }
    if (library == juce::File())
        return Usage();

    // The bank folder is the tool's own output: a project taken out of the
    // designs leaves no file behind.
    const juce::File bank = library.getChildFile (NORVELL_VEXEL::NorvellPreset::factoryValue);
    if (bank.exists() && ! bank.deleteRecursively())
    {
        std::fprintf (stderr, "vexel-factory: %s could not be emptied\n", bank.getFullPathName().toRawUTF8());
        return 1;
    }
    for (const vexel_tools::FactoryProjectDesign& design : vexel_tools::FactoryProjectDesigns())
    {
        juce::String error;
        if (! vexel_tools::FactoryProjectWriter::Write (design, bank, error))
        {
            std::fprintf (stderr, "vexel-factory: %s\n", error.toRawUTF8());
            return 1;
        }
    }
    // A fresh library starts with the first project.
    const auto& first = vexel_tools::FactoryProjectDesigns().front();
    if (! vexel_tools::FactoryStartProject::Write (library, first.id))
    {
        std::fprintf (stderr, "vexel-factory: the library's start project could not be written\n");
        return 1;
    }
    if (embed != juce::File())
    {
        vexel_tools::FactoryBundleWriter bundle;
        if (! bundle.AddTree (library, NORVELL_VEXEL::NorvellPreset::factoryValue)
            || ! bundle.AddFile (library, vexel_tools::FactoryStartProject::FileIn (library))
            || ! bundle.WriteAll (embed))
        {
            std::fprintf (stderr, "vexel-factory: the embedded library could not be written\n");
            return 1;
        }
    }
    return 0;
}
