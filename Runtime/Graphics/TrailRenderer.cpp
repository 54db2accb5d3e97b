#include "Runtime/Graphics/TrailRenderer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <new>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GfxDevice/DefaultMeshVertexFormat.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

// A geometry job's private copy of one trail: its parameters and its
// positions, newest first.
struct TrailRendererGeometryJob
{
    GeometryJobData head;
    LineParameters parameters;
    int pointCount;
    Vector3f points[1];
};

namespace
{
    const int kMaxTrailsPerBatch = 128;
    const unsigned kTrailVertexStride = sizeof(LineVertex);
    const unsigned kTrailChannelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

    void OnTrailTransformChanged(void* receiver, int, MessageData& data)
    {
        static_cast<TrailRenderer*>(receiver)->OnTransformChanged((int)data.data);
    }

    bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
    {
        return std::memcmp(&a, &b, sizeof(Matrix4x4f)) == 0;
    }

    float CurrentGameTime()
    {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? (float)time->GetCurTime() : 0.0F;
    }
}

TrailRenderer::TrailRenderer(MemLabelIdentifier label, ObjectCreationMode mode)
    : Renderer(kRendererTrail, label, mode)
    , m_Moved(false)
    , m_HadStrip(false)
    , m_Points(label)
    , m_NewestIndex(0)
    , m_OldestIndex(0)
    , m_PointCount(0)
    , m_Bounds(Vector3f::zero, Vector3f::zero)
    , m_StartWidth(1.0F)
    , m_EndWidth(1.0F)
    , m_Time(0.0F)
    , m_MinVertexDistance(0.0F)
    , m_Autodestruct(false)
    , m_VertexOffset(0)
    , m_CachedView(Matrix4x4f::identity)
{
}

TrailRenderer::~TrailRenderer() = default;

Object* TrailRenderer::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<TrailRenderer>(label, mode); }

void TrailRenderer::RegisterClass()
{
    if (Object::ClassIDToRTTI(Renderer::GetClassIDStatic()) == nullptr)
        Renderer::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Renderer::GetClassIDStatic(), "TrailRenderer", (int)sizeof(TrailRenderer), &TrailRenderer::PRODUCE, false, false);
}

void TrailRenderer::InitializeClass()
{
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kTransformChanged, &OnTrailTransformChanged, MessageIdentifier::kIntParameter);
    GlobalCallbacks::Get().cullingOutputReady[kRendererTrail].Register(&TrailRenderer::RendererCullingOutputReady);
}

void TrailRenderer::CleanupClass()
{
    GlobalCallbacks::Get().cullingOutputReady[kRendererTrail].Unregister(&TrailRenderer::RendererCullingOutputReady);
}

IMPLEMENT_OBJECT_SERIALIZE(TrailRenderer)

void RegisterClass_TrailRenderer()
{
    RegisterInitializeClassCallback(TrailRenderer::GetClassIDStatic(), &TrailRenderer::RegisterClass, &TrailRenderer::InitializeClass, nullptr,
                                    &TrailRenderer::CleanupClass);
}

DefaultMeshVertexFormat& TrailRenderer::GetTrailVertexFormat()
{
    static DefaultMeshVertexFormat& gTrailVertexFormat = DefaultMeshVertexFormat::GetVertexFormat(kTrailChannelMask);
    return gTrailVertexFormat;
}

void TrailRenderer::Reset()
{
    Renderer::Reset();
    for (int i = 0; i < 4; ++i)
        m_Colors.m_Color[i] = ColorRGBA32(255, 255, 255, 255);
    m_Colors.m_Color[4] = ColorRGBA32(255, 255, 255, 0);
    m_Time = 5.0F;
    m_MinVertexDistance = 0.1F;
    m_Moved = true;
    m_Points.clear();
    m_Points.shrink_to_fit();
    m_NewestIndex = 0;
    m_OldestIndex = 0;
    m_PointCount = 0;
}

void TrailRenderer::OnTransformChanged(int)
{
    TransformChanged();
    m_Moved = true;
}

// --- the per-frame update ---------------------------------------------------

void TrailRenderer::RecordPoint(const Vector3f& position, float now)
{
    const int capacity = (int)m_Points.size();
    if (m_PointCount == capacity)
    {
        // Grow by one, the live points moved to the start in order.
        const size_t bytes = sizeof(TrailPoint) * (size_t)m_PointCount;
        TrailPoint stackScratch[2000 / sizeof(TrailPoint)];
        TrailPoint* scratch = bytes + 15 < 2000 ? stackScratch : static_cast<TrailPoint*>(ZUVEV_MALLOC(kMemTempAlloc, bytes));
        for (int i = 0; i < m_PointCount; ++i)
            scratch[i] = m_Points[(size_t)((m_OldestIndex + i) % capacity)];
        m_Points.resize_uninitialized((size_t)capacity + 1);
        if (m_PointCount > 0)
            std::memcpy(m_Points.data(), scratch, bytes);
        if (scratch != stackScratch)
            ZUVEV_FREE(kMemTempAlloc, scratch);
        m_OldestIndex = 0;
        m_NewestIndex = m_PointCount;
    }
    else
    {
        m_NewestIndex = (m_NewestIndex + 1) % capacity;
    }
    ++m_PointCount;
    m_Points[(size_t)m_NewestIndex].position = position;
    m_Points[(size_t)m_NewestIndex].time = now;
}

void TrailRenderer::UpdateRenderer()
{
    Renderer::UpdateRenderer();
    const float now = CurrentGameTime();
    while (m_PointCount > 0 && now > m_Points[(size_t)m_OldestIndex].time + m_Time)
    {
        m_OldestIndex = (m_OldestIndex + 1) % (int)m_Points.size();
        --m_PointCount;
    }

    if (m_Moved)
    {
        if (Transform* transform = QueryComponentTransform())
        {
            const Vector3f p = transform->GetPosition();
            if (m_PointCount == 0 || SqrMagnitude(p - m_Points[(size_t)m_NewestIndex].position) > m_MinVertexDistance * m_MinVertexDistance)
                RecordPoint(p, now);
            const Vector3f q = m_Points[(size_t)m_NewestIndex].position;
            const float h = std::max(m_StartWidth, m_EndWidth) * 0.5F;
            const Vector3f widen(h, h, h);
            m_Bounds.m_Min = Min(m_Bounds.m_Min, q - widen);
            m_Bounds.m_Max = Max(m_Bounds.m_Max, q + widen);
            BoundsChanged();
        }
    }

    if (m_PointCount > 1)
        m_HadStrip = true;
    else if (m_Autodestruct && m_HadStrip && IsWorldPlaying())
        DestroyObjectDelayed(GetGameObjectPtr(), -100.0F);

    UpdateManagerState(true);
    m_Moved = false;
}

void TrailRenderer::UpdateTransformInfo()
{
    Transform* transform = QueryComponentTransform();
    m_TransformInfo.worldMatrix = Matrix4x4f::identity;
    m_TransformInfo.transformType = transform != nullptr ? (int32_t)transform->CalculateTransformMatrix(m_TransformInfo.worldMatrix) : (int32_t)kNoScaleTransform;
    m_TransformInfo.worldAABB = AABB(m_Bounds.GetCenter(), m_Bounds.GetExtent());
    if (transform != nullptr)
    {
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        InverseTransformAABB(m_TransformInfo.worldAABB, position, rotation, m_TransformInfo.localAABB);
    }
    else
    {
        m_TransformInfo.localAABB = m_TransformInfo.worldAABB;
    }
}

// --- strips after culling ---------------------------------------------------

void TrailRenderer::RendererCullingOutputReady(BaseRenderer** renderers, int count, Camera& camera)
{
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const Matrix4x4f worldToCamera = camera.GetWorldToCameraMatrix();
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    GeometryJobInstruction* instructions = static_cast<GeometryJobInstruction*>(
        ZUVEV_MALLOC(kMemTempAlloc, sizeof(GeometryJobInstruction) * kMaxTrailsPerBatch));
    DynamicVBOChunkHandle* handles[kMaxTrailsPerBatch];

    for (int first = 0; first < count; first += kMaxTrailsPerBatch)
    {
        const int end = std::min(count, first + kMaxTrailsPerBatch);
        const UniqueSmallID fence = device.GetGeometryJobIDs().CreateID();
        int jobCount = 0;
        uint32_t batchBytes = 0;
        for (int r = first; r < end; ++r)
        {
            TrailRenderer& trail = static_cast<TrailRenderer&>(*Renderer::FromBaseRenderer(renderers[r]));
            if (vbo.IsHandleValid(trail.m_ChunkHandle) && SameMatrix(trail.m_CachedView, worldToCamera))
                continue;
            const int points = trail.m_PointCount;
            if (points < 2)
                continue;
            const size_t jobBytes = 12 * (size_t)points + 224;
            static_assert(offsetof(TrailRendererGeometryJob, points) + sizeof(Vector3f) <= 224 + 12, "the job header fits the job allocation");
            TrailRendererGeometryJob* job = static_cast<TrailRendererGeometryJob*>(ZUVEV_MALLOC(kMemTempJobAlloc, jobBytes));
            new (&job->head) GeometryJobData();
            new (&job->parameters) LineParameters();
            LineParameters& parameters = job->parameters;
            parameters.gradient = trail.m_Colors;
            parameters.startColor = trail.m_Colors.m_Color[0];
            parameters.endColor = trail.m_Colors.m_Color[4];
            parameters.worldToCamera = worldToCamera;
            parameters.cameraToWorld = cameraToWorld;
            parameters.startWidth = trail.m_StartWidth;
            parameters.endWidth = trail.m_EndWidth;
            parameters.useGradient = true;
            job->pointCount = points;
            // Newest first: back from the newest index, then back from the ring's end.
            const TrailPoint* ring = trail.m_Points.data();
            const int capacity = (int)trail.m_Points.size();
            int from = trail.m_NewestIndex;
            for (int i = 0; i < points; ++i)
            {
                job->points[i] = ring[from].position;
                from = from > 0 ? from - 1 : capacity - 1;
            }

            GeometryJobInstruction& instruction = instructions[jobCount];
            new (&instruction) GeometryJobInstruction();
            instruction.fence = fence;
            instruction.data = &job->head;
            instruction.stride = kTrailVertexStride;
            instruction.vertexCount = 2u * (uint32_t)points;
            instruction.indexCount = 0;

            trail.m_VertexOffset = (int)batchBytes;
            trail.m_CachedView = worldToCamera;
            handles[jobCount] = &trail.m_ChunkHandle;
            batchBytes += 2u * kTrailVertexStride * (uint32_t)points;
            ++jobCount;
        }
        if (jobCount > 0)
        {
            DynamicVBOChunkHandle chunk;
            device.ScheduleDynamicVBOGeometryJobsInternal(reinterpret_cast<GeometryJobFunc*>(&TrailRenderer::RenderGeometryJob), instructions,
                                                          (unsigned)jobCount, kPrimitiveTriangleStrip, &chunk);
            for (int i = 0; i < jobCount; ++i)
                *handles[i] = chunk;
            device.PutGeometryJobFence(fence);
        }
        else
        {
            device.GetGeometryJobIDs().DestroyID(fence);
        }
    }
    ZUVEV_FREE(kMemTempAlloc, instructions);
}

void TrailRenderer::RenderGeometryJob(TrailRendererGeometryJob* job)
{
    if (job->head.vertexData != nullptr)
    {
        MinMaxAABB bounds;
        job->parameters.outVertices = job->head.vertexData;
        job->parameters.outAABB = &bounds;
        Build3DLine(&job->parameters, job->points, (int)(job->head.vertexAmount / 2));
    }
    ZUVEV_FREE(kMemTempJobAlloc, job);
}

// --- drawing ----------------------------------------------------------------

void TrailRenderer::DrawFromChunk(const ChannelAssigns& channels)
{
    GfxDevice& device = GetGfxDevice();
    if (m_CustomProperties != nullptr)
        device.SetShaderPropertiesCopied(*m_CustomProperties);
    DefaultMeshVertexFormat& format = GetTrailVertexFormat();
    DynamicVBO::DrawParams params;
    params.stride = kTrailVertexStride;
    params.vertexOffset = (uint32_t)m_VertexOffset;
    params.vertexCount = 2u * (uint32_t)m_PointCount;
    device.GetDynamicVBO().DrawChunk(m_ChunkHandle, channels, format.GetAvailableChannels(), format.GetVertexDeclaration(device, channels.sourceMask), &params);
}

void TrailRenderer::Render(int, const ChannelAssigns& channels)
{
    if (m_PointCount < 2)
        return;
    GfxDevice& device = GetGfxDevice();
    device.SetWorldMatrixAndType(Matrix4x4f::identity, (TransformType)0);
    CullingOutputReadyForCurrentCamera();
    DrawFromChunk(channels);
}

void TrailRenderer::RenderMultiple(const RenderMultipleMeshData& data, const ChannelAssigns& channels)
{
    GetGfxDevice().SetWorldMatrixAndType(Matrix4x4f::identity, (TransformType)0);
    for (uint32_t i = 0; i < data.count; ++i)
    {
        TrailRenderer& trail = static_cast<TrailRenderer&>(*Renderer::FromBaseRenderer(data.instances[i].renderer));
        if (trail.m_PointCount < 2)
            continue;
        trail.DrawFromChunk(channels);
    }
}
