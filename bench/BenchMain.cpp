// ./run bench: every benchmark, then the table of the figures against their targets.

#include "support/TargetTable.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

int main (int argc, char** argv)
{
    // Nobody watches a benchmark: its dialogs (the missing library folder) are
    // dismissed, here and in the hosts it runs, which inherit the environment.
    setenv ("VEXEL_DIALOGS", "dismiss", 1);
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    vexel_bench::TargetTable table;
    benchmark::RunSpecifiedBenchmarks (&table);
    table.PrintTable (std::cout);
    benchmark::Shutdown();
    return 0;
}
