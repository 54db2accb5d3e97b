#include "Runtime/Math/Random/Rand.h"

#include <ctime>

static Rand gScriptingRand((uint32_t)std::time(nullptr));

Rand& GetScriptingRand()
{
    return gScriptingRand;
}
