// The player's entry point. On the phone the application shell drives start-up
// and frames; here the process runs the engine path that exists so far from
// start to shutdown and logs each stage.

#include <cstdio>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/RuntimeInitialize.h"

int main(int argc, char** argv)
{
    printf_console("Player: starting\n");
    if (!RuntimeInitialize())
    {
        printf_console("Player: runtime initialization failed\n");
        return 1;
    }
    printf_console("Player: runtime initialized\n");

    RuntimeCleanup();
    printf_console("Player: runtime shut down\n");
    return 0;
}
