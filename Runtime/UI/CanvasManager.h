#pragma once
// The canvas manager: the one list of canvases to draw (roots and nested
// canvases that override sorting) and, per canvas, the renderers waiting to
// synchronise. It ties canvases into the frame through six player-loop
// slots: rect-transform refresh, camera alignment, the will-render event
// with every canvas's batch update, emission of camera and world canvases as
// one-frame renderers, and overlay drawing per display.
//
// Threads: main thread.
#include <map>
#include <set>

#include "Runtime/Containers/dynamic_array.h"

class Camera;
namespace Zuvev
{
    class Material;
}

namespace UI
{
    class Canvas;
    class CanvasRenderer;

    // Canvas a goes before b: by effective render mode first, then camera
    // canvases by greater plane distance, overlays by smaller sorting order.
    bool CompareFunc(Canvas* a, Canvas* b);

    class CanvasManager
    {
    public:
        CanvasManager();

        void AddCanvas(Canvas* canvas);
        void RemoveCanvas(Canvas* canvas);
        void MarkAllCanvasesDirty();
        // The position in the list; the list length when absent.
        int GetRenderOrder(const Canvas* canvas) const;
        void SortList();
        const dynamic_array<Canvas*>& GetCanvases() const { return m_Canvases; }

        void AddDirtyRenderer(Canvas* canvas, CanvasRenderer* renderer);
        void RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer* renderer);
        void UpdateDirtyRenderers(Canvas* canvas);
        size_t GetDirtyRendererCount(Canvas* canvas) const;

        // The player-loop operations.
        void WillRenderCanvases();
        void UpdateCanvasRectTransform();
        void AlignCanvasRectTransformWithCamera();
        void RenderOverlays(int displayIndex);
        void EmitScreenSpaceCamerasGeometry();
        void EmitWorldGeometry();
        void EmitGeometryForCamera(Camera& camera);

    private:
        dynamic_array<Canvas*> m_Canvases;
        std::map<Canvas*, std::set<CanvasRenderer*>> m_DirtyRenderers;
    };

    // Null before the canvas class initialiser and after its clean-up;
    // GetCanvasManager makes it when missing.
    extern CanvasManager* gCanvasManager;
    CanvasManager& GetCanvasManager();

    // Creates the manager, fills the six player-loop slots and joins the
    // on-request camera render callbacks; the cleanup undoes all of it.
    void InitializeCanvasManager();
    void CleanupCanvasManager();

    // The material of "UI/Default", made on first call ("Default UI Material",
    // hide flags 61) and kept for the run.
    Zuvev::Material* GetDefaultUIMaterial();
}
