#pragma once
// The canvas classes and internal calls until the canvas renderer exists: a
// Canvas (223), a CanvasGroup (225) and a CanvasRenderer (222) on their
// class-table rows with the plain fields the script calls read and write,
// the canvas geometry the rect-transform utility asks for (containment and
// pixel snapping), and the canvas manager's per-frame callback, which raises
// Canvas.SendWillRenderCanvases and then updates every canvas's batches.
// The canvas code replaces each class here by switching its row.
//
// Threads: main thread.

#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Misc/Behaviour.h"
#include "Runtime/Scripting/Bindings/UIVertexRecord.h"

class Camera;
class Mesh;
class Texture;
class Transform;
namespace Zuvev
{
    class Material;
}

namespace UI
{
    class RectTransform;

    // Where a canvas draws: over the screen, in front of a camera, or in the scene.
    enum RenderMode
    {
        kScreenSpaceOverlay = 0,
        kScreenSpaceCamera = 1,
        kWorldSpace = 2,
    };

    class Canvas : public Behaviour
    {
    public:
        Canvas(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}
        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
        static int GetClassIDStatic() { return 223; }
        // An enabled canvas on an active game object is in the canvas manager's render order.
        void AddToManager() override;
        void RemoveFromManager() override;

        // The nearest canvas on a parent game object; null for a root canvas.
        Canvas* GetParentCanvas() const;
        Canvas& GetRootCanvas();
        bool IsRootCanvas() const { return GetParentCanvas() == nullptr; }
        // The root canvas's values.
        float GetScaleFactor() { return GetRootCanvas().m_ScaleFactor; }
        float GetReferencePixelsPerUnit() { return GetRootCanvas().m_ReferencePixelsPerUnit; }
        // The value of the nearest canvas upward that overrides sorting or is the root.
        int GetSortingOrder();
        // The position in the manager's render order; -1 while not in it.
        int GetRenderOrder() const;

        int m_RenderMode = kScreenSpaceOverlay;
        PPtr<Camera> m_Camera;
        float m_ScaleFactor = 1.0F;
        float m_ReferencePixelsPerUnit = 100.0F;
        bool m_PixelPerfect = false;
        bool m_OverrideSorting = false;
        int m_SortingOrder = 0;
        int m_SortingLayerID = 0;
        // How often the manager updated this canvas's batches.
        int m_BatchUpdateCount = 0;
    };

    // A behaviour in the class table, although scripts see a plain component.
    class CanvasGroup : public Behaviour
    {
    public:
        CanvasGroup(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}
        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
        static int GetClassIDStatic() { return 225; }
        void AddToManager() override {}
        void RemoveFromManager() override {}

        float m_Alpha = 1.0F;
        bool m_Interactable = true;
        bool m_BlocksRaycasts = true;
        bool m_IgnoreParentGroups = false;
    };

    class CanvasRenderer : public Zuvev::Component
    {
    public:
        CanvasRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : Zuvev::Component(label, mode) {}
        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
        static int GetClassIDStatic() { return 222; }

        // The transform-related bits of m_DirtyFlags, which a batch update clears.
        enum DirtyFlags
        {
            kPositionDirty = 1 << 0,
            kRectDirty = 1 << 1,
            kDepthDirty = 1 << 2,
        };
        bool HasMoved() const { return (m_DirtyFlags & (kPositionDirty | kRectDirty | kDepthDirty)) != 0; }
        // The place of this renderer among the renderers under its root canvas,
        // depth first; -1 when no canvas is above it.
        int GetAbsoluteDepth() const;
        // Drops the render data: mesh, texture and the material slots' contents.
        void Clear();

        ColorRGBAf m_Color = ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F);
        bool m_EnableRectClipping = false;
        Rectf m_ClipRect;
        bool m_HasPopInstruction = false;
        std::vector<PPtr<Zuvev::Material>> m_Materials;
        std::vector<PPtr<Zuvev::Material>> m_PopMaterials;
        PPtr<Texture> m_Texture;
        PPtr<Mesh> m_Mesh;
        bool m_Cull = false;
        int m_DirtyFlags = 0;
    };

    // Whether the screen point lies on the rect. With a camera, the camera's
    // ray through the point is intersected with the two triangles of the
    // rect's world-space quad; without one the point is compared with the
    // corners' x and y (edges count as inside). False without a rect.
    bool PointInRectangle(const Vector2f& screenPoint, RectTransform* rect, Camera* camera);
    // The point (in the element's space) and the rect (in its own space)
    // snapped to the canvas's pixel grid: whole pixels of the root canvas's
    // scale factor. Unchanged without a canvas, on a world-space canvas or
    // with a scale factor of 0.
    Vector2f PixelAdjustPoint(const Vector2f& point, Transform* elementTransform, Canvas* canvas);
    Rectf PixelAdjustRect(RectTransform* rect, Canvas* canvas);

    namespace CanvasManager
    {
        // The player loop's canvas-update callback: Canvas.SendWillRenderCanvases
        // (a script exception is logged), then every canvas's batches.
        void WillRenderCanvases();
        // The default user-interface material, made on first use; null without
        // the material class.
        Zuvev::Material* GetDefaultCanvasMaterial();
    }
}

// Gives the three rows their stand-ins and puts the canvas manager's
// callback into its player-loop slot. Call before the classes are initialized.
void RegisterCanvasStandIn();
