#include "Runtime/UI/CanvasData.h"

#include <cmath>

namespace UI
{
    VectorizedBox VectorizedBox::FromBounds(const MinMaxAABB& bounds)
    {
        VectorizedBox box;
        box.first[0] = bounds.m_Min.x;
        box.first[1] = bounds.m_Min.y;
        box.first[2] = -bounds.m_Max.x;
        box.first[3] = -bounds.m_Max.y;
        box.second[0] = bounds.m_Max.x;
        box.second[1] = bounds.m_Max.y;
        box.second[2] = -bounds.m_Min.x;
        box.second[3] = -bounds.m_Min.y;
        return box;
    }

    CanvasData::CanvasData() : handles(kMemRenderer), requests(kMemRenderer) {}

    void SetRequestMeshData(UIInstruction& request, SharedMeshData* data)
    {
        if (data != nullptr)
            data->AddRef();
        if (request.meshData != nullptr)
            request.meshData->Release(kMemVertexData);
        request.meshData = data;
    }

    void AddCanvasRendererToCanvas(CanvasHandle& handle, CanvasData& data)
    {
        handle.data = &data;
        handle.handleIndex = (int32_t)data.handles.size();
        handle.requestIndex = (int32_t)data.requests.size();
        data.requests.push_back(UIInstruction());
        data.handles.push_back(&handle);
        data.flags |= kCanvasGeometryDirty | kCanvasOrderDirty;
    }

    void RemoveCanvasRendererFromCanvas(CanvasHandle& handle, CanvasData& data)
    {
        if (handle.data == &data)
        {
            SetRequestMeshData(data.requests[(size_t)handle.requestIndex], nullptr);
            data.handles[(size_t)handle.handleIndex] = nullptr;
            handle.Detach();
        }
        data.flags |= kCanvasGeometryDirty | kCanvasOrderDirty;
    }

    namespace
    {
        void DetachAndRelease(CanvasData& data)
        {
            for (CanvasHandle* handle : data.handles)
                if (handle != nullptr && handle->data == &data)
                    handle->Detach();
            data.handles.clear();
            for (UIInstruction& request : data.requests)
                SetRequestMeshData(request, nullptr);
            data.requests.clear();
        }
    }

    void ClearCanvasData(CanvasData& data)
    {
        DetachAndRelease(data);
        data.totalVertexCount = 0;
        data.totalIndexCount = 0;
    }

    void DestroyCanvasData(CanvasData& data)
    {
        DetachAndRelease(data);
        data.handles.shrink_to_fit();
        data.requests.shrink_to_fit();
    }

    MinMaxAABB TransformBounds(const Matrix4x4f& matrix, const MinMaxAABB& bounds)
    {
        MinMaxAABB result;
        if (!bounds.IsValid())
            return result;
        Vector3f corners[8];
        bounds.CalculateVertices(corners);
        for (const Vector3f& corner : corners)
            result.Encapsulate(matrix.MultiplyPoint3(corner));
        return result;
    }

    void DoSyncWorldRect(UIInstruction& request)
    {
        request.canvasBounds = TransformBounds(request.transform, request.localBounds);
        request.box = VectorizedBox::FromBounds(request.canvasBounds);
        request.flat = std::fabs(request.canvasBounds.m_Min.z) <= 0.001F && std::fabs(request.canvasBounds.m_Max.z) <= 0.001F;
    }
}
