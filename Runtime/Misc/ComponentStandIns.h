#pragma once
// Stand-ins for the component classes that the object life cycle works with
// before their own areas exist: cameras, the 3D physics body and 3D
// colliders. Each gives its row of the class table a factory through the
// class-table hook (SetClassTableStandIn), so the real class replaces it by
// switching its row.
// They keep only what the life cycle and the script components rely on:
// class identity, the enabled switch, and for the camera and the physics
// classes what their script calls reach (below).
//
// Threads: main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/Behaviour.h"

class RenderTexture;
struct RenderSurfaceBase;

// The post-processing step a behaviour adds to a camera: the callback gets
// the behaviour, the source and the destination render texture.
typedef void ImageFilterCallback(Object* behaviour, Object* source, Object* destination);
struct ImageFilter
{
    Behaviour* behaviour = nullptr;
    ImageFilterCallback* callback = nullptr;
    bool transformsToLDR = false;
    bool afterOpaque = false;
};

// The camera until the rendering areas exist: its settings (serialized under
// the camera's own field names, version 2), a simple projection for the point conversions (perspective from the vertical field
// of view, or orthographic from the half-height; no lens shift, no oblique
// planes), and renders that are only counted. While enabled on an active game
// object it is in one of the render manager's two lists: the on-screen list,
// or the off-screen one while it has a target texture.
class Camera : public Behaviour
{
public:
    Camera(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 20; }
    void AddToManager() override;
    void RemoveFromManager() override;

    // In the order added.
    void AddImageFilter(const ImageFilter& filter) { m_ImageFilters.push_back(filter); }
    // Removes the filters of that behaviour and callback.
    void RemoveImageFilter(Behaviour* behaviour, ImageFilterCallback* callback);
    const std::vector<ImageFilter>& GetImageFilters() const { return m_ImageFilters; }

    // Vertical field of view in degrees.
    float GetFov() const { return m_FieldOfView; }
    void SetFov(float degrees) { m_FieldOfView = degrees; }
    float GetNear() const { return m_NearClip; }
    void SetNear(float distance) { m_NearClip = distance; }
    float GetFar() const { return m_FarClip; }
    void SetFar(float distance) { m_FarClip = distance; }
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic) { m_Orthographic = orthographic; }
    // Half the view's height in world units, for the orthographic projection.
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size) { m_OrthographicSize = size; }
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    // 1 skybox, 2 solid colour, 3 depth only, 4 nothing.
    int GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(int flags) { m_ClearFlags = flags; }
    // The part of the render target drawn into, in fractions of its size.
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewportRect; }
    void SetNormalizedViewportRect(const Rectf& rect) { m_NormalizedViewportRect = rect; }
    // The render texture drawn into instead of the screen; moves the camera
    // between the render manager's lists.
    const PPtr<RenderTexture>& GetTargetTexture() const { return m_TargetTexture; }
    void SetTargetTexture(RenderTexture* texture);
    // The colour and depth surfaces the camera renders into now (null before
    // it renders). The render loop sets them; nothing renders yet, so only
    // tests do.
    RenderSurfaceBase* GetCurrentTargetColorSurface() const { return m_CurrentColorSurface; }
    RenderSurfaceBase* GetCurrentTargetDepthSurface() const { return m_CurrentDepthSurface; }
    void SetCurrentTargetSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
    {
        m_CurrentColorSurface = color;
        m_CurrentDepthSurface = depth;
    }

    // The viewport in pixels of the render target: the target texture while
    // it exists, else the screen. With zeroOrigin the rectangle is relative
    // to the target's origin, which every target here starts at.
    Rectf GetCameraRect(bool zeroOrigin) const;
    // Screen points are pixels with z the distance in front of the camera
    // along its forward axis; viewport points are fractions of the pixel
    // rectangle. A point that cannot be projected (in the camera's plane, for
    // a perspective camera; an empty viewport) converts to (0, 0, 0).
    Vector3f WorldToScreenPoint(const Vector3f& point) const;
    Vector3f ScreenToWorldPoint(const Vector3f& point) const;
    Vector3f ScreenToViewportPoint(const Vector3f& point) const;
    // From the near plane through the screen point (x and y), direction of unit length.
    Ray ScreenPointToRay(const Vector2f& point) const;

    // The projection: computed from the settings and the pixel rectangle's
    // aspect (implicit) until SetProjectionMatrix makes one explicit, which
    // stays until ResetProjectionMatrix returns to the computed one.
    Matrix4x4f GetProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4f& projection);
    void ResetProjectionMatrix() { m_ImplicitProjectionMatrix = true; }
    bool IsImplicitProjectionMatrix() const { return m_ImplicitProjectionMatrix; }

    // Renders once outside the player loop (counted): with no renderers to
    // draw, all it shows is its target texture (if any) cleared on the device
    // to the background colour; then it culls, renders and finishes as Render does.
    void StandaloneRender(int renderFlags, Object* replacementShader, const std::string& replacementTag);
    // One culling and drawing pass: the game object gets "OnPreCull", then
    // the script callback Camera.onPreCull runs; "OnPreRender", then
    // Camera.onPreRender; after drawing (nothing draws yet) "OnPostRender",
    // then Camera.onPostRender. The script callbacks run only while the
    // scripting runtime is up; what a listener throws is logged.
    void Render();
    int GetRenderCount() const { return m_RenderCount; }
    int GetStandaloneRenderCount() const { return m_StandaloneRenderCount; }
    int GetLastStandaloneRenderFlags() const { return m_LastStandaloneRenderFlags; }

    DECLARE_OBJECT_SERIALIZE()

private:
    // Camera space (x right, y up, z forward) from and to world space.
    Vector3f WorldToCameraSpace(const Vector3f& point) const;
    Vector3f CameraToWorldSpace(const Vector3f& point) const;
    // Half the view's width and height at camera-space depth 1 (perspective)
    // or at any depth (orthographic).
    Vector2f HalfExtents(const Rectf& pixels) const;

    std::vector<ImageFilter> m_ImageFilters;
    float m_FieldOfView = 60.0F;
    float m_NearClip = 0.3F;
    float m_FarClip = 1000.0F;
    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0F;
    float m_Depth = 0.0F;
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    uint32_t m_EventMask = 0xFFFFFFFFu;
    ColorRGBAf m_BackGroundColor = ColorRGBAf(49.0F / 255.0F, 77.0F / 255.0F, 121.0F / 255.0F, 5.0F / 255.0F);
    int m_ClearFlags = 1;
    Rectf m_NormalizedViewportRect = Rectf(0.0F, 0.0F, 1.0F, 1.0F);
    PPtr<RenderTexture> m_TargetTexture;
    RenderSurfaceBase* m_CurrentColorSurface = nullptr;
    RenderSurfaceBase* m_CurrentDepthSurface = nullptr;
    Matrix4x4f m_ExplicitProjectionMatrix;
    bool m_ImplicitProjectionMatrix = true;
    int m_StandaloneRenderCount = 0;
    int m_LastStandaloneRenderFlags = 0;
    int m_RenderCount = 0;
};

// The 3D body.
class Rigidbody : public Zuvev::Component
{
public:
    Rigidbody(MemLabelIdentifier label, ObjectCreationMode mode) : Zuvev::Component(label, mode) {}
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 54; }

    Vector3f GetVelocity() const { return m_Velocity; }

    Vector3f m_Velocity = Vector3f(0.0F, 0.0F, 0.0F);
};

// The 3D collider (one concrete class stands for every shape).
class Collider : public Zuvev::Component
{
public:
    Collider(MemLabelIdentifier label, ObjectCreationMode mode) : Zuvev::Component(label, mode) {}
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 56; }

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool GetIsTrigger() const { return m_IsTrigger; }
    // The body on the collider's game object or the nearest parent that has
    // one; null when there is none.
    Rigidbody* GetAttachedRigidbody() const;

    bool m_Enabled = true;
    bool m_IsTrigger = false;
};

// Gives the stand-ins' rows their factories. Call once before the classes
// are initialized; a program that has the real classes does not call it.
void RegisterComponentStandIns();

class MonoScript;

// The script manager's lookup of a script asset by class name, which the
// scripting library installs when it registers the script asset class;
// null answers while none is installed.
typedef MonoScript* RuntimeScriptByNameFinder(const char* className);
void SetRuntimeScriptByNameFinder(RuntimeScriptByNameFinder* finder);
MonoScript* FindRuntimeScriptByName(const char* className);
