#include "Runtime/Math/Random/Rand.h"

#include <ctime>

Rand gScriptingRand((uint32_t)std::time(nullptr));
