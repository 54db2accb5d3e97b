#pragma once
// The trail renderer (class 96, renderer type 6): a ribbon along the recent
// positions of its game object. Each frame's pending update records the
// object's position when it moved at least the minimum distance and forgets
// points older than the lifetime; the bounds hold every recorded point
// (and the origin) widened by half the larger width, and only grow.
//
// After each camera's culling the visible trails are built, in batches of up
// to 128, by geometry jobs into one dynamic-VBO chunk per batch with one
// fence (a strip already built this frame for the same view is kept);
// drawing binds that chunk. Render under a camera other than the one the
// strip was built for rebuilds it first.
//
// Threads: main thread; the geometry jobs read only their own copy of the
// points and write only their part of the chunk.

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Graphics/LineBuilder.h"
#include "Runtime/Graphics/Renderer.h"

class Camera;
class DefaultMeshVertexFormat;
struct TrailRendererGeometryJob;

class TrailRenderer : public Renderer
{
public:
    struct TrailPoint
    {
        Vector3f position;
        float time;
    };

    TrailRenderer(MemLabelIdentifier label, ObjectCreationMode mode);
    ~TrailRenderer() override;
    static int GetClassIDStatic() { return 96; }
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    // Registers the Renderer class first when it is not registered yet.
    static void RegisterClass();
    // The transform-changed handler and the culling-output callback of type 6.
    static void InitializeClass();
    static void CleanupClass();

    DECLARE_OBJECT_SERIALIZE()

    // Four opaque white keys and a transparent white one, lifetime 5 s,
    // minimum distance 0.1; forgets the points and marks the trail moved.
    void Reset() override;
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;

    // BaseRenderer.
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    bool AllowsBatching() const override { return true; }
    void RenderMultiple(const RenderMultipleMeshData& data, const ChannelAssigns& channels) override;

    // Builds the strips of the visible trails for this camera (the culling-output callback).
    static void RendererCullingOutputReady(BaseRenderer** renderers, int count, Camera& camera);
    static void RenderGeometryJob(TrailRendererGeometryJob* job);
    // The layout of the strip vertices (position, colour, texture coordinate 0).
    static DefaultMeshVertexFormat& GetTrailVertexFormat();

    void OnTransformChanged(int changeMask);

    float GetTime() const { return m_Time; }
    void SetTime(float time) { m_Time = time; }
    float GetStartWidth() const { return m_StartWidth; }
    void SetStartWidth(float width) { m_StartWidth = width; }
    float GetEndWidth() const { return m_EndWidth; }
    void SetEndWidth(float width) { m_EndWidth = width; }
    float GetMinVertexDistance() const { return m_MinVertexDistance; }
    void SetMinVertexDistance(float distance) { m_MinVertexDistance = distance; }
    bool GetAutodestruct() const { return m_Autodestruct; }
    void SetAutodestruct(bool value) { m_Autodestruct = value; }
    GradientDeprecated<5>& GetColors() { return m_Colors; }

    int GetPointCount() const { return m_PointCount; }
    int GetRingCapacity() const { return (int)m_Points.size(); }
    // The live point at index (0: the oldest).
    const TrailPoint& GetPoint(int index) const { return m_Points[(size_t)((m_OldestIndex + index) % (int)m_Points.size())]; }
    const MinMaxAABB& GetTrailBounds() const { return m_Bounds; }
    const DynamicVBOChunkHandle& GetChunkHandle() const { return m_ChunkHandle; }
    int GetVertexOffset() const { return m_VertexOffset; }

private:
    void RecordPoint(const Vector3f& position, float now);
    void DrawFromChunk(const ChannelAssigns& channels);

    bool m_Moved;
    bool m_HadStrip;
    dynamic_array<TrailPoint> m_Points;
    int m_NewestIndex;
    int m_OldestIndex;
    int m_PointCount;
    MinMaxAABB m_Bounds;
    GradientDeprecated<5> m_Colors;
    float m_StartWidth;
    float m_EndWidth;
    float m_Time;
    float m_MinVertexDistance;
    bool m_Autodestruct;
    DynamicVBOChunkHandle m_ChunkHandle;
    int m_VertexOffset;
    Matrix4x4f m_CachedView;
};

template<>
struct SerializeTraits<GradientDeprecated<5> > : SerializeTraitsForMathStruct<GradientDeprecated<5>, 20>
{
    static const char* GetTypeString() { return "Gradient"; }
    template<class TF>
    static void Transfer(GradientDeprecated<5>& gradient, TF& transfer) { gradient.Transfer(transfer); }
};

template<class TransferFunction>
void TrailRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Time, "m_Time", 0x800);
    transfer.Transfer(m_StartWidth, "m_StartWidth", 0x800);
    transfer.Transfer(m_EndWidth, "m_EndWidth", 0x800);
    transfer.Transfer(m_Colors, "m_Colors", 0x800);
    transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
    transfer.Transfer(m_Autodestruct, "m_Autodestruct");
    if (transfer.IsReading() && !m_Autodestruct)
        m_HadStrip = false;
}

void RegisterClass_TrailRenderer();
