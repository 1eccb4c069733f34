/*
 * Passes the command line to RunHost, with a null third argument, and returns its result as the
 * exit status.
 */
#include "HostProgram.h"

int main (int argc, char** argv)
{
    return vexel_host::RunHost (argc, argv, nullptr);
}
