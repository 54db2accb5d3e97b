#pragma once
// The camera component (class 20): the view and projection of one rendering
// pass, the rectangle it draws into, what it clears, which layers it sees and
// its order among the other cameras. Its matrices are computed lazily and
// cached until a setter or the transform-changed message marks them dirty.
// While enabled on an active game object it is in one of the render
// manager's two lists: the on-screen one, or the off-screen one while its
// target texture exists when it is added.
//
// Threads: main thread. The const queries recompute the cached matrices.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/Behaviour.h"
#include "Runtime/Camera/ImageFilters.h"

class Camera;
struct CoreScriptingClasses;
struct MessageIdentifier;
struct ScriptingMethodVu2Rid;
class CullResults;
class IntermediateRenderers;
class RenderTexture;
class Shader;
struct CullingParameters;
struct RenderSurfaceBase;
struct ShaderPassContext;

// What a camera culls with. Flags: bit 0 cull even when the camera is
// disabled or its game object inactive, bit 1 use the scene's occlusion data,
// bit 2 cull lights and shadow casters.
struct CameraCullingParameters
{
    enum
    {
        kCullFlagForceEvenIfCameraIsNotActive = 1,
        kCullFlagOcclusionCull = 2,
        kCullFlagNeedsLighting = 4,
    };

    explicit CameraCullingParameters(Camera& cullingCamera, int cullFlags) : camera(&cullingCamera), flags(cullFlags) {}

    Camera* camera;
    Shader* replacementShader = nullptr;
    int replacementTagID = -1;
    int flags;
    void* customOcclusion = nullptr;
    int occlusionQueryValue = 0;
};

// The matrices and position a camera renders with, taken together.
struct CameraRenderingParams
{
    Matrix4x4f worldToCamera;
    Matrix4x4f projection;
    Vector3f position = Vector3f(0.0F, 0.0F, 0.0F);
};

class Camera : public Behaviour
{
public:
    // Clear flags.
    enum
    {
        kSkybox = 1,
        kSolidColor = 2,
        kDepthOnly = 3,
        kDontClear = 4,
    };
    // Render flags of Render, DoRender and SetupRender.
    enum
    {
        kRenderFlagStandalone = 1,
        kRenderFlagSetRenderTarget = 2,
        kRenderFlagPrepareImageFilters = 4,
        kRenderFlagDontRestoreRenderState = 8,
        kRenderFlagSetRenderTargetFinal = 16,
        kRenderFlagReplacementShader = 32,
        kRenderFlagKeepIntermediateRenderers = 64,
        kRenderFlagDontCopyTargetTexture = 128,
    };
    // Depth texture mode bits.
    enum
    {
        kDepthTexDepthBit = 1,
        kDepthTexDepthNormalsBit = 2,
    };
    enum { kMaxTargetColorSurfaces = 8 };
    enum { kLayerCount = 32 };

    Camera(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Camera() override;
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 20; }
    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass() {}

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    DECLARE_OBJECT_SERIALIZE()

    // Settings. The projection setters mark the projection and the
    // world-to-clip product dirty.
    float GetFov() const { return m_FieldOfView; }  // degrees, vertical
    void SetFov(float degrees);
    float GetNear() const { return m_NearClip; }
    void SetNear(float distance);
    float GetFar() const { return m_FarClip; }
    void SetFar(float distance);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic);
    // Half the view's height in world units.
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size);
    // Width over height; follows the pixel rectangle until SetAspect.
    float GetAspect() const { return m_Aspect; }
    void SetAspect(float aspect);
    void ResetAspect();
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    // The layers the scripting layer's input events see.
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    // kSkybox, kSolidColor, kDepthOnly or kDontClear.
    int GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(int flags) { m_ClearFlags = flags; }
    // The part of the target drawn into, in fractions of its size.
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewportRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    // -1 the player settings' path, 0 and 1 forward, 2 legacy deferred
    // lighting, 3 deferred shading.
    int GetRenderingPath() const { return m_RenderingPath; }
    void SetRenderingPath(int path) { m_RenderingPath = path; }
    int GetTargetDisplay() const { return m_TargetDisplay; }
    void SetTargetDisplay(int display) { m_TargetDisplay = display; }
    // 1 left, 2 right, 3 both (stereo only).
    int GetTargetEye() const { return m_TargetEye; }
    void SetTargetEye(int eye) { m_TargetEye = eye; }
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    bool GetUsingHDR() const { return m_UsingHDR; }
    bool GetOcclusionCulling() const { return m_OcclusionCulling; }
    void SetOcclusionCulling(bool occlusionCulling) { m_OcclusionCulling = occlusionCulling; }
    float GetStereoSeparation() const { return m_StereoSeparation; }
    void SetStereoSeparation(float separation) { m_StereoSeparation = separation; }
    float GetStereoConvergence() const { return m_StereoConvergence; }
    void SetStereoConvergence(float convergence) { m_StereoConvergence = convergence; }
    bool GetStereoMirrorMode() const { return m_StereoMirrorMode; }
    void SetStereoMirrorMode(bool mirror) { m_StereoMirrorMode = mirror; }
    bool GetStereoEnabled() const { return false; }
    // Per-layer far distances (0: the far clip plane), measured as planes or,
    // with the spherical switch, as spheres around the camera.
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float distances[kLayerCount]);
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    int GetOpaqueSortMode() const { return m_OpaqueSortMode; }
    void SetOpaqueSortMode(int mode) { m_OpaqueSortMode = mode; }
    int GetTransparencySortMode() const { return m_TransparencySortMode; }
    void SetTransparencySortMode(int mode) { m_TransparencySortMode = mode; }
    int GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(int mode) { m_DepthTextureMode = mode; }
    // Used by culling and rendering instead of the materials' shaders.
    void SetReplacementShader(Shader* shader, const std::string& tag);
    Shader* GetReplacementShader() const;
    const std::string& GetReplacementShaderTag() const { return m_ReplacementTag; }
    // World units per second, updated per render.
    const Vector3f& GetVelocity() const { return m_Velocity; }

    // Matrices. Both the world-to-camera and the projection follow the
    // settings (implicit) until set; the reset returns to the computed one.
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    Matrix4x4f GetCameraToWorldMatrix() const;
    const Matrix4x4f& GetProjectionMatrix() const;
    const Matrix4x4f& GetWorldToClipMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    // A matrix without oblique terms (elements 2 and 6 zero) also becomes the
    // skybox's projection.
    void SetProjectionMatrix(const Matrix4x4f& projection);
    void ResetProjectionMatrix();
    bool IsImplicitProjectionMatrix() const { return m_ImplicitProjectionMatrix; }
    bool IsImplicitWorldToCameraMatrix() const { return m_ImplicitWorldToCameraMatrix; }
    // The near and far distances of the projection in use.
    float GetProjectionNear() const;
    float GetProjectionFar() const;
    void GetImplicitProjectionMatrix(float nearClip, float farClip, float fov, float aspect, Matrix4x4f& out) const;
    void GetSkyboxProjectionMatrix(float nearClip, Matrix4x4f& out) const;
    Vector3f GetPosition() const;

    // The viewport in pixels of the target: the target texture, else the
    // first target colour surface, else the target display, else the screen.
    // The flag does not change the result.
    Rectf GetCameraRect(bool zeroOrigin = true) const;
    RectInt GetScreenViewportRectInt() const;
    bool IsValidToRender() const;
    // The guards of the frame steps: a cull or a render of this camera is running.
    bool IsCurrentlyCulling() const { return m_IsCulling; }
    void SetCurrentlyCulling(bool culling) { m_IsCulling = culling; }
    bool IsCurrentlyRendering() const { return m_IsRendering; }
    void SetCurrentlyRendering(bool rendering) { m_IsRendering = rendering; }
    // What the frame steps keep for this camera from frame to frame (its
    // render loop, command-buffer events and image filters); released with
    // the camera, or when replaced, by the function handed in with it.
    void* GetFrameState() const { return m_FrameState; }
    void SetFrameState(void* state, void (*release)(void* state));

    // Screen points are pixels with z the distance in front of the camera;
    // viewport points fractions of the pixel rectangle. What cannot be
    // projected converts to (0, 0, 0).
    Vector3f WorldToScreenPoint(const Vector3f& point, bool* canProject = nullptr) const;
    Vector3f ScreenToWorldPoint(const Vector3f& point) const;
    Vector3f WorldToViewportPoint(const Vector3f& point) const;
    Vector3f ScreenToViewportPoint(const Vector3f& point) const;
    Vector3f ViewportToWorldPoint(const Vector3f& point) const;
    Vector3f ViewportToCameraPoint(const Vector3f& point) const;
    // From the near plane through the screen point (x and y), of unit
    // direction; from the camera along (0, 0, 1) when it cannot be unprojected.
    Ray ScreenPointToRay(const Vector2f& point) const;
    float CalculateFarPlaneWorldSpaceLength() const;
    // The far clip distance or the quality level's shadow distance, whichever
    // is smaller (the quality value when the comparison fails).
    float CalculateShadowDistance() const;

    // Culling parameters.
    void CalculateFrustumPlanes(Plane planes[6], const Matrix4x4f& worldToClip, float farDistance, float& baseFarDistance, bool force) const;
    void CalculateCullingParameters(CullingParameters& parameters) const;
    void CalculateCustomCullingParameters(CullingParameters& parameters, const Plane* planes, int planeCount) const;

    // Targets. Null texture: the device's back buffer.
    const PPtr<RenderTexture>& GetTargetTexture() const { return m_TargetTexture; }
    void SetTargetTexture(RenderTexture* texture);
    // Refuses (with a logged error, keeping the target) a colour count outside
    // 1 to kMaxTargetColorSurfaces.
    void SetTargetTextureBuffers(RenderTexture* texture, int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                 RenderTexture* const* textures);
    RenderSurfaceBase* GetCurrentTargetColorSurface() const { return m_TargetColorBuffer[0]; }
    RenderSurfaceBase* GetCurrentTargetDepthSurface() const { return m_TargetDepthBuffer; }
    int GetTargetColorBufferCount() const { return m_TargetColorBufferCount; }
    RenderSurfaceBase* GetTargetColorBuffer(int index) const { return m_TargetColorBuffer[index]; }
    RenderTexture* GetTargetBuffersTexture(int index) const { return m_TargetBuffersOriginatedFrom[index]; }
    // Sets the first colour surface and the depth surface the camera renders
    // into without changing the target texture.
    void SetCurrentTargetSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
    {
        m_TargetColorBuffer[0] = color;
        m_TargetDepthBuffer = depth;
    }
    // What this frame renders into (null: the back buffer).
    RenderTexture* GetCurrentTargetTexture() const { return m_CurrentTargetTexture; }
    void SetCurrentTargetTexture(RenderTexture* texture) { m_CurrentTargetTexture = texture; }
    // A render texture's surfaces are destroyed (the render manager tells
    // the off-screen cameras).
    void OnRenderSurfaceDestroyed(RenderSurfaceBase* surface, RenderTexture* texture);
    // The screen size changed: follows it when the aspect is implicit.
    void WindowSizeHasChanged();
    // The transform moved: the view matrices are recomputed on next use.
    void TransformChanged();

    // In the order added.
    void AddImageFilter(const ImageFilter& filter) { m_ImageFilters.push_back(filter); }
    // Removes the filters of that behaviour and callback.
    void RemoveImageFilter(Behaviour* behaviour, ImageFilterCallback* callback);
    const std::vector<ImageFilter>& GetImageFilters() const { return m_ImageFilters; }
    IntermediateRenderers& GetIntermediateRenderers() { return *m_IntermediateRenderers; }
    void ClearIntermediateRenderers(int startIndex = 0);

    // Culling and rendering, through the installed frame steps. Cull sends
    // "OnPreCull" (and the script-side callback) and culls with flags 4, plus
    // 2 while occlusion culling is on; Render sends "OnPreRender", draws and
    // sends "OnPostRender". StandaloneRender does both outside the player
    // loop (a replacement shader that is not a shader is ignored).
    void Cull(CullResults& results);
    void CustomCull(const CameraCullingParameters& parameters, CullResults& results);
    void Render(CullResults& results, ShaderPassContext& passContext, int renderFlags);
    void Render(CullResults& results, ShaderPassContext& passContext, const CameraRenderingParams* params, int renderFlags);
    void StandaloneRender(int renderFlags, Object* replacementShader, const std::string& replacementTag);
    void ExtractCameraRenderingParams(CameraRenderingParams& params) const;
    // The velocity since the last render: called once by each render.
    void UpdateVelocity();
    // Counted standalone renders and the last one's flags, for tests and the
    // screenshot capture.
    int GetStandaloneRenderCount() const { return m_StandaloneRenderCount; }
    int GetLastStandaloneRenderFlags() const { return m_LastStandaloneRenderFlags; }

private:
    void SetProjectionDirty()
    {
        m_DirtyProjectionMatrix = true;
        m_DirtyWorldToClipMatrix = true;
    }
    void SetAllMatricesDirty()
    {
        m_DirtyWorldToCameraMatrix = true;
        SetProjectionDirty();
    }
    bool IsAddedToManager() const;
    void ReinsertInManager();
    void ClearTargetToBackground();

    mutable Matrix4x4f m_WorldToCameraMatrix;
    mutable Matrix4x4f m_ProjectionMatrix;
    mutable Matrix4x4f m_WorldToClipMatrix;
    mutable Matrix4x4f m_SkyboxProjectionMatrix;
    float m_FieldOfView = 60.0F;
    Matrix4x4f m_StereoViewMatrices[2];
    Matrix4x4f m_StereoProjectionMatrices[2];

    PPtr<RenderTexture> m_TargetTexture;
    RenderSurfaceBase* m_TargetColorBuffer[kMaxTargetColorSurfaces] = {};
    int m_TargetColorBufferCount = 1;
    RenderSurfaceBase* m_TargetDepthBuffer = nullptr;
    RenderTexture* m_TargetBuffersOriginatedFrom[kMaxTargetColorSurfaces] = {};
    RenderTexture* m_DepthTexture = nullptr;
    RenderTexture* m_DepthNormalsTexture = nullptr;
    RenderTexture* m_CurrentTargetTexture = nullptr;
    int m_TargetDisplay = 0;
    int m_TargetEye = 3;
    PPtr<Shader> m_ReplacementShader;
    std::string m_ReplacementTag;
    IntermediateRenderers* m_IntermediateRenderers;
    std::vector<ImageFilter> m_ImageFilters;

    int m_ClearFlags = kSkybox;
    ColorRGBAf m_BackGroundColor;
    Rectf m_NormalizedViewportRect = Rectf(0.0F, 0.0F, 1.0F, 1.0F);
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    uint32_t m_EventMask = 0xFFFFFFFFu;
    float m_Depth = 0.0F;
    Vector3f m_Velocity = Vector3f(0.0F, 0.0F, 0.0F);
    Vector3f m_LastPosition = Vector3f(0.0F, 0.0F, 0.0F);
    float m_OrthographicSize = 5.0F;
    float m_NearClip = 0.3F;
    float m_FarClip = 1000.0F;
    int m_RenderingPath = -1;
    float m_LayerCullDistances[kLayerCount] = {};
    float m_Aspect = 1.0F;
    int m_OpaqueSortMode = 0;
    int m_TransparencySortMode = 0;
    int m_DepthTextureMode = 0;

    mutable bool m_DirtyWorldToCameraMatrix = true;
    mutable bool m_DirtyProjectionMatrix = true;
    mutable bool m_DirtyWorldToClipMatrix = true;
    mutable bool m_DirtySkyboxProjectionMatrix = true;
    bool m_ImplicitWorldToCameraMatrix = true;
    bool m_ImplicitProjectionMatrix = true;
    bool m_ImplicitSkyboxProjectionMatrix = true;
    bool m_ImplicitStereoViewMatrices = true;
    bool m_ImplicitStereoProjectionMatrices = true;
    bool m_ImplicitAspect = true;
    bool m_FovFromDevice = true;
    bool m_Orthographic = false;
    bool m_OcclusionCulling = true;
    bool m_LayerCullSpherical = false;
    bool m_HDR = false;
    bool m_UsingHDR = false;
    bool m_IsRendering = false;
    bool m_IsCulling = false;
    void* m_FrameState = nullptr;
    void (*m_ReleaseFrameState)(void* state) = nullptr;
    float m_StereoSeparation = 0.022F;
    float m_StereoConvergence = 10.0F;
    bool m_StereoMirrorMode = false;

    int m_StandaloneRenderCount = 0;
    int m_LastStandaloneRenderFlags = 0;
};

// Passes out the shader and the tag's ID (-1 for an empty tag); a null
// shader leaves out unchanged.
void InitShaderReplaceData(Shader* shader, const std::string& tag, CameraCullingParameters& out);

// Sends a camera step's message ("OnPreCull" and the others) to the camera's
// game object, then calls the script-side entry point with the camera's
// wrapper while the scripting runtime is up.
void SendCameraMessage(Camera& camera, MessageIdentifier& message, ScriptingMethodVu2Rid CoreScriptingClasses::*entryPoint);

// The steps of a camera's frame: the scene cull, the render with its loop,
// and the standalone render. They live with the renderers, above this
// library, which installs them at start-up. While none are installed a cull
// only sends "OnPreCull" and marks the results culled, a render only sends
// the messages around it, and a standalone render fills the target texture
// with the background colour.
struct CameraFrameSteps
{
    void (*customCull)(Camera& camera, const CameraCullingParameters& parameters, CullResults& results) = nullptr;
    void (*render)(Camera& camera, CullResults& results, ShaderPassContext& passContext, const CameraRenderingParams* params,
                   int renderFlags) = nullptr;
    void (*standaloneRender)(Camera& camera, int renderFlags, Shader* replacementShader, const std::string& replacementTag) = nullptr;
};
void SetCameraFrameSteps(const CameraFrameSteps& steps);

void RegisterClass_Camera();
