#pragma once
// A canvas's request store: one draw request (UIInstruction) per attached
// canvas renderer request, in hierarchy order, with the renderers' handles
// and the canvas's vertex and index totals. Requests are only appended or
// cleared as a whole, so a handle's request index stays valid between order
// rebuilds.
//
// Threads: main thread; while the canvas's job chain runs, the request array
// and the mesh-data references it holds belong to the chain (the callers wait
// for it first, UIJobs.h).
#include <algorithm>
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"

namespace UI
{
    enum
    {
        kCanvasGeometryDirty = 2,  // requests changed: batches must be regenerated
        kCanvasOrderDirty = 4,     // the request order must be rebuilt
    };

    // At most this many sub-meshes (and materials) of a renderer are drawn.
    const int kMaxSubMeshes = 8;

    // A 2D box as two vectors, so that overlap and emptiness are one compare:
    // first (min x, min y, -max x, -max y), second (max x, max y, -min x, -min y).
    struct alignas(16) VectorizedBox
    {
        float first[4] = {0, 0, 0, 0};
        float second[4] = {0, 0, 0, 0};

        static VectorizedBox FromBounds(const MinMaxAABB& bounds);
        float MinX() const { return first[0]; }
        float MinY() const { return first[1]; }
        float MaxX() const { return second[0]; }
        float MaxY() const { return second[1]; }
        // min x >= max x or min y >= max y (NaN counts as empty).
        bool IsEmpty() const { return !(first[0] < second[0]) || !(first[1] < second[1]); }
        // Both ranges overlap with positive length.
        bool Overlaps(const VectorizedBox& other) const
        {
            return second[0] > other.first[0] && second[1] > other.first[1] && second[2] > other.first[2] && second[3] > other.first[3];
        }
    };

    struct CanvasData;
    class Canvas;

    // A renderer's link to one request. Detached: data null, all indices -1.
    struct CanvasHandle
    {
        CanvasData* data = nullptr;
        int32_t requestIndex = -1;
        int32_t handleIndex = -1;
        int32_t eventIndex = -1;

        bool IsAttached() const { return data != nullptr; }
        void Detach() { data = nullptr; requestIndex = handleIndex = eventIndex = -1; }
    };

    // One draw request.
    struct alignas(16) UIInstruction
    {
        int32_t materialIDs[kMaxSubMeshes] = {};
        SubMesh subMeshes[kMaxSubMeshes];
        int32_t subMeshCount = 0;
        TextureID textureID = 0;
        SharedMeshData* meshData = nullptr;  // counted reference
        int32_t depthIndex = 0;
        Matrix4x4f transform = Matrix4x4f::identity;  // canvas space
        MinMaxAABB localBounds;
        MinMaxAABB canvasBounds;
        VectorizedBox box;
        ColorRGBAf color = ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F);
        float inheritedAlpha = 1.0F;
        Rectf clipRect = Rectf(0.0F, 0.0F, 0.0F, 0.0F);
        bool alphaOnlyTexture = false;
        bool rectClipping = false;
        bool nestedCanvas = false;
        bool flat = true;
        bool cull = false;
    };

    struct CanvasData
    {
        CanvasData();

        Canvas* owner = nullptr;                         // the canvas whose store this is
        Matrix4x4f canvasMatrix = Matrix4x4f::identity;  // world-to-local of the root canvas
        dynamic_array<CanvasHandle*> handles;            // null where a renderer left
        dynamic_array<UIInstruction> requests;
        uint32_t totalVertexCount = 0;
        uint32_t totalIndexCount = 0;
        uint16_t flags = 0;
    };

    // Attaches the handle with a new request at the end.
    void AddCanvasRendererToCanvas(CanvasHandle& handle, CanvasData& data);
    // Detaches an attached handle and releases its request's mesh data; both
    // dirty bits are set in every case.
    void RemoveCanvasRendererFromCanvas(CanvasHandle& handle, CanvasData& data);
    // Detaches every handle, releases every request's mesh data, empties the
    // requests and zeroes the totals (the storage is kept).
    void ClearCanvasData(CanvasData& data);
    // As ClearCanvasData without zeroing the totals, and frees the storage.
    void DestroyCanvasData(CanvasData& data);

    // Replaces the request's mesh-data reference with one on data (or none).
    void SetRequestMeshData(UIInstruction& request, SharedMeshData* data);
    // The request's canvas bounds (local bounds through its transform, all
    // eight corners), box and flat flag.
    void DoSyncWorldRect(UIInstruction& request);
    // Removes every entry equal to value.
    template<class T>
    void EraseAll(dynamic_array<T>& array, const T& value)
    {
        T* end = std::remove(array.begin(), array.end(), value);
        if (end != array.end())
            array.erase(end, array.end());
    }
    // The bounds through the matrix, all eight corners; empty stays empty.
    MinMaxAABB TransformBounds(const Matrix4x4f& matrix, const MinMaxAABB& bounds);
}
