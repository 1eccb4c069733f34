// ./run bench: every benchmark, then the table of the figures against their targets.

#include "support/TargetTable.h"

#include <benchmark/benchmark.h>

#include <iostream>

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    vexel_bench::TargetTable table;
    benchmark::RunSpecifiedBenchmarks (&table);
    table.PrintTable (std::cout);
    benchmark::Shutdown();
    return 0;
}
