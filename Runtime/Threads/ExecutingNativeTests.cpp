#include "Runtime/Threads/ExecutingNativeTests.h"

bool IsExecutingNativeTests()
{
    return false;
}
