// The main of every benchmark executable: starts the engine core first, so
// engine code is measured as it runs in the player.

#include <benchmark/benchmark.h>

#include "Runtime/Misc/RuntimeInitialize.h"

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RuntimeInitialize();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RuntimeCleanup();
    return 0;
}
