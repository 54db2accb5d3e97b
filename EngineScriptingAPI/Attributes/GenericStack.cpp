#include "EngineScriptingAPI/Attributes/GenericStack.h"

VU2RID_DESCRIBE(ZuvevEngine::GenericStack) {}
