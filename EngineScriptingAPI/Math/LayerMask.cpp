#include "EngineScriptingAPI/Math/LayerMask.h"

#include <cstddef>

// The engine takes the mask as a plain int.
static_assert(sizeof(ZuvevEngine::LayerMask) == sizeof(int32_t) && offsetof(ZuvevEngine::LayerMask, value) == 0);

VU2RID_DESCRIBE(ZuvevEngine::LayerMask) { VU2RID_FIELD(value); }
