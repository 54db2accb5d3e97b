#pragma once
// A camera's depth texture ("_CameraDepthTexture", the opaque objects'
// shadow caster passes) and depth-normals texture
// ("_CameraDepthNormalsTexture", every object through
// "Hidden/Camera-DepthNormalTexture" by its "RenderType" tag), rendered before
// the main pass into temporaries of the pool; the camera holds them until
// its render is cleaned up. Also the built-in render textures that command
// buffers name, and the render of the six faces of a cubemap from the
// camera's position.
//
// Threads: main thread.

#include "Runtime/Camera/Culling/CullingParameters.h"

class Camera;
class CullResults;
class RenderTexture;
class Shader;
class Texture;
struct ShaderPassContext;

// Each renders into a new temporary (the previous one of the camera given
// back first) between its two camera events and publishes it with its
// "_Last..." twin; false, with nothing set, when the pool has no texture or
// (depth-normals) the shader is missing.
bool RenderCameraDepthTexture(Camera& camera, CullResults& results, ShaderPassContext& passContext);
bool RenderCameraDepthNormalsTexture(Camera& camera, CullResults& results, ShaderPassContext& passContext);
// Gives the camera's depth textures back to the pool and forgets them.
void ReleaseCameraDepthTextures(Camera& camera);
// What the camera holds between its depth renders and the clean-up (null: none).
RenderTexture* GetCameraDepthTexture(const Camera& camera);
RenderTexture* GetCameraDepthNormalsTexture(const Camera& camera);

// "Hidden/Camera-DepthNormalTexture"; null when missing or not supported.
Shader* GetCameraDepthNormalsTextureShader();

namespace CameraRendering
{
    // Type 2: the texture the camera's running render draws into (null for
    // the back buffer); any other type: the camera's render loop slot.
    RenderTexture* GetBuiltinRenderTexture(Camera& camera, int builtinType);

    // Renders the faces of faceMask (bit i: face i, +X -X +Y -Y +Z -Z) of a
    // readable ARGB32 or RGB24 cubemap (read back into its pixels and
    // uploaded) or of a cube render texture (blitted), seen from the camera's
    // position with a 90 degree view; the culling filter, when given, may
    // shrink each face's visible lists. The camera's settings and the
    // caller's render state are as before afterwards. False, with a logged
    // error, for an unusable texture or no temporary; false without one when
    // the device cannot render into cube textures or its state is invalid.
    bool StandaloneRenderToCubemap(Camera& camera, Texture* texture, int faceMask, CullingFilterCallback filter, void* filterData);
}
