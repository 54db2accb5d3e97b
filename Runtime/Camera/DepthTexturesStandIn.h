#pragma once
// Stand-in for a camera's depth and depth-normals textures until their
// passes exist: every request finds no temporary texture, as an exhausted
// pool does, so nothing is rendered, "_CameraDepthTexture" and
// "_CameraDepthNormalsTexture" and their keywords stay as they were, and the
// render goes on. Releasing the camera's textures finds none.
//
// Threads: main thread.

class Camera;
class CullResults;
struct ShaderPassContext;

// True when the texture was rendered and published (never, here).
bool RenderCameraDepthTexture(Camera& camera, CullResults& results, ShaderPassContext& passContext);
bool RenderCameraDepthNormalsTexture(Camera& camera, CullResults& results, ShaderPassContext& passContext);
// Gives the camera's depth textures back to the pool.
void ReleaseCameraDepthTextures(Camera& camera);
