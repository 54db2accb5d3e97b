#include "EngineScriptingAPI/Coroutines/YieldInstruction.h"

#include <cstddef>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

// The engine reads the delay as the first field.
static_assert(offsetof(ZuvevEngine::WaitForSeconds, seconds) == 16);
#pragma GCC diagnostic pop

VU2RID_DESCRIBE(ZuvevEngine::YieldInstruction) {}
VU2RID_DESCRIBE(ZuvevEngine::WaitForSeconds)
{
    VU2RID_FIELD(seconds);
    VU2RID_CONSTRUCTOR(Ctor);
}
VU2RID_DESCRIBE(ZuvevEngine::WaitForFixedUpdate) {}
VU2RID_DESCRIBE(ZuvevEngine::WaitForEndOfFrame) {}
