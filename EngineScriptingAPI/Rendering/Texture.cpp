#include "EngineScriptingAPI/Rendering/Texture.h"

VU2RID_DESCRIBE(ZuvevEngine::Texture) {}
VU2RID_DESCRIBE(ZuvevEngine::Texture2D) {}
VU2RID_DESCRIBE(ZuvevEngine::RenderTexture) {}
