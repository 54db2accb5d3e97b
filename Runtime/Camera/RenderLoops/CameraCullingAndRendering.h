#pragma once
// What a camera does in a frame, step by step: its cull ("OnPreCull", the
// renderers' pending updates, culling groups, LOD state, the scene cull) and
// its render (the rendering path and target decisions, target and matrices,
// the built-in camera values, clears, the render loop and the callbacks
// around it), with the standalone cull and render that scripts ask for and
// the state they save and restore. The component's data and matrices are
// the camera's own (Camera.h); these steps read and set them through its
// interface and keep the recursion guards of the cull and the render.
//
// Threads: main thread. The scene cull starts jobs that may still run when
// CustomCull returns; Render waits for them (SyncFenceCullResults).

#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

class CullResults;
class ImageFilters;
class RenderEventsContext;
class RenderTexture;
class Shader;
struct RenderLoop;
struct ShaderPassContext;

namespace CameraRendering
{
    enum
    {
        kClearColor = 1,
        kClearDepth = 2,
        kClearStencil = 4,
        kClearAll = 7,
    };

    // ---- Culling (Camera::Cull picks the flags of a player-loop cull)
    // Refuses a cull of a camera whose cull is running ("Recursive culling
    // with the same camera is not possible."); does nothing for a camera that
    // is not valid to render, or that is disabled or inactive unless forced.
    void CustomCull(Camera& camera, const CameraCullingParameters& parameters, CullResults& results);
    // Forced, with lights, and the replacement shader (null: the camera's).
    void StandaloneCull(Camera& camera, Shader* replacementShader, const std::string& replacementTag, CullResults& results);
    bool IsCulling(const Camera& camera);
    // The renderers' pending state changes of this frame, which every cull
    // works off first; installed by the renderer library (null: none).
    void SetRendererUpdateCallback(void (*callback)());

    // ---- Path and target decisions (the quality level's anti-aliasing and
    // the device's capabilities)
    int CalculateRenderingPath(const Camera& camera);
    bool CalculateUsingHDR(const Camera& camera);
    bool CalculateNeedsToRenderIntoRT(const Camera& camera);
    int CalculateAntiAliasingForRT(const Camera& camera);
    bool GetUsesScreenForCompositing(const Camera& camera, bool needsRenderIntoRT);

    // ---- Set-up, built-in values and clears
    // The render flags are Camera::kRenderFlag*.
    void SetupRender(Camera& camera, ShaderPassContext& passContext, const CameraRenderingParams& params, int renderFlags);
    void SetupRender(Camera& camera, ShaderPassContext& passContext, int renderFlags);
    // True when the first colour surface made active is a back-buffer one.
    bool ApplyRenderTexture(Camera& camera);
    Rectf GetRenderRectangle(const Camera& camera);
    void SetCameraShaderProps(Camera& camera, ShaderPassContext& passContext, const CameraRenderingParams& params);
    // The device clear bits for the clear flags (colour only: bit 0 at most).
    int GetClearMask(int clearFlags, bool colorOnly);
    // The background colour as cleared in the colour space (1: linear).
    ColorRGBAf GetClearColor(const ColorRGBAf& background, int colorSpace);
    void ClearNoSkybox(Camera& camera, bool colorOnly);

    // ---- Rendering
    typedef void RenderLoopFunction(Camera& camera, CullResults& results, ShaderPassContext& passContext);
    // Refuses a camera that is rendering (a warning); does nothing before
    // the results are culled.
    void Render(Camera& camera, CullResults& results, ShaderPassContext& passContext, const CameraRenderingParams* params, int renderFlags);
    // The loop function, or the camera's render loop by the culled path.
    void DoRender(Camera& camera, CullResults& results, ShaderPassContext& passContext, RenderLoopFunction* loop, int renderFlags);
    // The camera's render loop and its command-buffer events (23), made on
    // first use and kept while the camera lives.
    RenderLoop& GetRenderLoop(Camera& camera);
    RenderEventsContext& GetRenderEvents(Camera& camera);
    // Between camera events 14 and 15; nothing while no skybox material exists.
    void RenderSkybox(Camera& camera);
    // The enabled GUI layer of the camera's game object draws.
    void DoRenderGUILayer(Camera& camera);
    // The "OnRenderObject" pass of the render manager.
    void DoRenderPostLayers(Camera& camera);
    // The camera's image filters, brought up to the ones it holds, with the
    // targets of this render; one stage of them ends in target.
    ImageFilters& GetImageFilters(Camera& camera);
    void RenderImageFilters(RenderLoop& loop, RenderTexture* target, bool opaqueOnly);
    bool IsRendering(const Camera& camera);
    void CleanupAfterRendering(Camera& camera, CullResults* results);

    // ---- Depth textures
    // The depth texture mode bits this render asks for, after the path's
    // adjustments (deferred paths supply normals, and depth too where the
    // device can render it with a depth-stencil surface).
    int CalculateDepthTextureMode(const Camera& camera);
    // Renders the textures of that mode; a forward path adds the depth
    // texture that screen-space shadows of a shadowed directional light read.
    void UpdateDepthTextures(Camera& camera, CullResults& results, ShaderPassContext& passContext);
    void CleanupDepthTextures(Camera& camera);

    // ---- Standalone rendering and the state around it
    struct CameraRenderOldState
    {
        RectInt viewport;
        int activeRenderTextureID = 0;
        int cameraID = 0;
        bool sRGBWrite = false;
        Matrix4x4f worldMatrix;
        Matrix4x4f viewMatrix;
        Matrix4x4f projectionMatrix;
        // The pass context's "_CameraDepthTexture" and "_CameraDepthNormalsTexture"
        // as they were; one the context did not have stays empty (no texture).
        ShaderPropertySheet::TextureProperty depthTexture = EmptyTextureProperty();
        ShaderPropertySheet::TextureProperty depthNormalsTexture = EmptyTextureProperty();

        static ShaderPropertySheet::TextureProperty EmptyTextureProperty()
        {
            ShaderPropertySheet::TextureProperty property;
            property.texEnv = DadedoRoz::TexEnv();
            property.stOffset = property.texelSizeOffset = property.hdrOffset = -1;
            return property;
        }
    };
    void StoreRenderState(CameraRenderOldState& state, ShaderPassContext& passContext);
    void RestoreRenderState(const CameraRenderOldState& state, ShaderPassContext& passContext);

    struct MatrixState
    {
        Matrix4x4f worldToCamera;
        Matrix4x4f projection;
        bool implicitWorldToCamera = true;
        bool implicitProjection = true;
    };
    void SaveMatrixState(const Camera& camera, MatrixState& state);
    void RestoreMatrixState(Camera& camera, const MatrixState& state);

    // Culls and renders outside the player loop (flag 1 added, and 32 with a
    // replacement shader); unless flag 8, the caller's render state is kept.
    void StandaloneRender(Camera& camera, int renderFlags, Shader* replacementShader, const std::string& replacementTag);

    // Installs CustomCull, Render and StandaloneRender as the cameras' frame
    // steps (Camera::CustomCull, Camera::Render and Camera::StandaloneRender
    // run them), and the render loops' camera hooks (the clear, skybox,
    // set-up and filter steps above, the render manager's camera
    // renderables); Uninstall puts back the camera's own and empties the hooks.
    void InstallCameraFrameSteps();
    void UninstallCameraFrameSteps();
}
