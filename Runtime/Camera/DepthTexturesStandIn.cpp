#include "Runtime/Camera/DepthTexturesStandIn.h"

bool RenderCameraDepthTexture(Camera&, CullResults&, ShaderPassContext&) { return false; }

bool RenderCameraDepthNormalsTexture(Camera&, CullResults&, ShaderPassContext&) { return false; }

void ReleaseCameraDepthTextures(Camera&) {}
