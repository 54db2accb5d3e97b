#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Platform/Clock/PlatformClock.h"
#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/LineBuilder.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/TrailRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestWrite.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tools/DataWriter/SerializedFileWriter.h"
#include "Runtime/Jobs/ScopedJobWorkers.h"

using namespace SceneTest;

namespace
{
// Identity view matrices: camera space is world space.
LineParameters Parameters(std::vector<LineVertex>& out, int count, float startWidth, float endWidth)
{
    out.assign((size_t)count * 2, LineVertex());
    LineParameters parameters;
    parameters.outVertices = out.data();
    parameters.worldToCamera = Matrix4x4f::identity;
    parameters.cameraToWorld = Matrix4x4f::identity;
    parameters.startWidth = startWidth;
    parameters.endWidth = endWidth;
    for (int i = 0; i < 5; ++i)
        parameters.gradient.m_Color[i] = ColorRGBA32(255, 255, 255, 255);
    return parameters;
}

TEST(LineBuilder, ThreePointsWithWidthsOneAndThree_GiveHalfWidthsAndUAlongTheLine_AndTheBoxOfThePoints)
{
    // Along x at depth -10: the side vector is +y.
    const Vector3f points[3] = { Vector3f(0, 0, -10), Vector3f(1, 0, -10), Vector3f(2, 0, -10) };
    std::vector<LineVertex> out;
    MinMaxAABB box;
    LineParameters parameters = Parameters(out, 3, 1.0F, 3.0F);
    parameters.outAABB = &box;
    Build3DLine(&parameters, points, 3);

    const float halfWidths[3] = { 0.5F, 1.0F, 1.5F };
    const float u[3] = { 0.0F, 0.5F, 1.0F };
    for (int i = 0; i < 3; ++i)
    {
        const LineVertex& low = out[2 * i];
        const LineVertex& high = out[2 * i + 1];
        EXPECT_FLOAT_EQ(points[i].x, low.position.x) << i;
        EXPECT_FLOAT_EQ(-halfWidths[i], low.position.y) << i;
        EXPECT_FLOAT_EQ(halfWidths[i], high.position.y) << i;
        EXPECT_FLOAT_EQ(-10.0F, high.position.z) << i;
        EXPECT_FLOAT_EQ(u[i], low.u) << i;
        EXPECT_FLOAT_EQ(u[i], high.u) << i;
        EXPECT_EQ(1.0F, low.v) << i;
        EXPECT_EQ(0.0F, high.v) << i;
    }
    EXPECT_TRUE(CompareApproximately(Vector3f(0, 0, -10), box.GetMin()));
    EXPECT_TRUE(CompareApproximately(Vector3f(2, 0, -10), box.GetMax()));
}

TEST(LineBuilder, GradientKeysBlendInFixedPoint_AndTheLastPointTakesTheLastKey)
{
    // Nine points: point i sits at t = i / 8; t = 0.125 is key 0 blended toward key 1 by 127 / 256.
    Vector3f points[9];
    for (int i = 0; i < 9; ++i)
        points[i] = Vector3f((float)i, 0, -5);
    std::vector<LineVertex> out;
    LineParameters parameters = Parameters(out, 9, 1.0F, 1.0F);
    parameters.gradient.m_Color[0] = ColorRGBA32(255, 0, 0, 255);
    parameters.gradient.m_Color[1] = ColorRGBA32(0, 0, 255, 255);
    parameters.gradient.m_Color[4] = ColorRGBA32(10, 20, 30, 40);
    Build3DLine(&parameters, points, 9);

    const struct { int point; ColorRGBA32 color; } cases[] = {
        { 0, ColorRGBA32(255, 0, 0, 255) },
        { 1, ColorRGBA32(128, 0, 126, 255) },  // 255 + (0 - 255) * 127 / 256 and 255 * 127 / 256
        { 2, ColorRGBA32(0, 0, 254, 255) },    // t = 0.25 lands just short of key 1: f = 255
        { 8, ColorRGBA32(10, 20, 30, 40) },
    };
    for (const auto& c : cases)
    {
        const ColorRGBA32 got = out[2 * (size_t)c.point].color;
        EXPECT_EQ(c.color.GetPacked(), got.GetPacked()) << c.point;
        EXPECT_EQ(got.GetPacked(), out[2 * (size_t)c.point + 1].color.GetPacked()) << c.point;
    }
}

TEST(LineBuilder, CoincidentPoints_KeepAZeroSideVector)
{
    const Vector3f points[2] = { Vector3f(1, 2, -3), Vector3f(1, 2, -3) };
    std::vector<LineVertex> out;
    LineParameters parameters = Parameters(out, 2, 4.0F, 4.0F);
    Build3DLine(&parameters, points, 2);
    for (const LineVertex& vertex : out)
        EXPECT_TRUE(CompareApproximately(points[0], vertex.position));
}

// A device that also records the geometry-job batches and the fences put.
class JobRecordingDevice : public RecordingGfxDevice
{
public:
    void ScheduleDynamicVBOGeometryJobsInternal(GeometryJobFunc* function, GeometryJobInstruction* instructions, unsigned count,
                                                GfxPrimitiveType topology, DynamicVBOChunkHandle* chunk) override
    {
        Batch batch;
        batch.topology = topology;
        for (unsigned i = 0; i < count; ++i)
        {
            batch.fences.insert(instructions[i].fence);
            batch.vertexCounts.push_back(instructions[i].vertexCount);
            EXPECT_EQ(24u, instructions[i].stride);
            EXPECT_EQ(0u, instructions[i].indexCount);
        }
        RecordingGfxDevice::ScheduleDynamicVBOGeometryJobsInternal(function, instructions, count, topology, chunk);
        batch.chunkId = chunk->id;
        batches.push_back(batch);
    }
    void PutGeometryJobFence(UniqueSmallID fence) override
    {
        fencesPut.push_back(fence);
        RecordingGfxDevice::PutGeometryJobFence(fence);
    }

    struct Batch
    {
        GfxPrimitiveType topology;
        std::set<uint32_t> fences;
        std::vector<uint32_t> vertexCounts;
        int chunkId;
    };
    std::vector<Batch> batches;
    std::vector<UniqueSmallID> fencesPut;
};

class TrailRendererTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        EnsureManagerClassesRegistered();
        DestroyManagersInContext();
        SetGfxDevice(&m_Device);
        SetRenderManagerPtr(&m_RenderManager);
        m_Time = MakeManager<TimeManager>(ManagerContext::kTimeManager);
        MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
        StartTimeManagerAtZero(*m_Time);
        Renderer::UpdateAllRenderersInternal(true);
    }
    void TearDown() override
    {
        SetWorldPlayingForTests(true);
        m_RenderManager.SetCurrentCamera(nullptr, Rectf(), Rectf(), false);
        GetDelayedCallManager().ClearAll();
        SceneFixture::TearDown();
        Renderer::UpdateAllRenderersInternal(true);
        DestroyManagersInContext();
        SetRenderManagerPtr(nullptr);
        SetGfxDevice(nullptr);
    }

    template<class T>
    T* MakeManager(int slot)
    {
        T* manager = dynamic_instanceID_cast_object<T>(Object::Produce(T::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(slot, manager);
        return manager;
    }

    TrailRenderer& NewTrail(const char* name, const Vector3f& position = Vector3f::zero)
    {
        Zuvev::GameObject& gameObject = NewGameObject(name);
        gameObject.QueryComponent<Transform>()->SetPosition(position);
        return Add<TrailRenderer>(gameObject, TrailRenderer::GetClassIDStatic());
    }

    static Transform& TransformOf(TrailRenderer& trail) { return *trail.QueryComponentTransform(); }

    // One frame at the given game time: the trails' pending updates.
    void FrameAt(double seconds)
    {
        RunFramesUntil(*m_Time, *m_Clock, seconds);
        Renderer::UpdateAllRenderersInternal(true);
    }

    Camera& NewCamera(const char* name, const Vector3f& position)
    {
        Zuvev::GameObject& gameObject = NewGameObject(name);
        gameObject.QueryComponent<Transform>()->SetPosition(position);
        return Add<Camera>(gameObject, Camera::GetClassIDStatic());
    }

    // A trail of count points one unit apart along x, recorded a frame apart.
    TrailRenderer& TrailWithPoints(const char* name, int count, float y = 0.0F)
    {
        TrailRenderer& trail = NewTrail(name, Vector3f(0, y, 0));
        trail.SetTime(100.0F);
        for (int i = 0; i < count; ++i)
        {
            TransformOf(trail).SetPosition(Vector3f((float)i, y, 0));
            trail.UpdateRenderer();
        }
        EXPECT_EQ(count, trail.GetPointCount());
        return trail;
    }

    // The strip vertices of each draw.
    std::vector<std::vector<LineVertex> > DrawnStrips() const
    {
        std::vector<std::vector<LineVertex> > strips;
        for (const RecordingGfxDevice::Draw& draw : m_Device.GetDraws())
        {
            std::vector<LineVertex> strip(draw.vertexBytes.size() / sizeof(LineVertex));
            std::memcpy(strip.data(), draw.vertexBytes.data(), strip.size() * sizeof(LineVertex));
            strips.push_back(strip);
        }
        return strips;
    }

    JobRecordingDevice m_Device;
    RenderManager m_RenderManager;
    TimeManager* m_Time = nullptr;
    ScopedManualTimeSource m_Clock;
    ChannelAssigns m_Channels;
};

TEST_F(TrailRendererTest, Reset_GivesTheDefaultGradientLifetimeAndDistance_AndTheTypeTreeListsTheTrailsFields)
{
    TrailRenderer& trail = NewTrail("T");
    trail.SetStartWidth(2.0F);
    trail.Reset();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ColorRGBA32(255, 255, 255, 255).GetPacked(), trail.GetColors().m_Color[i].GetPacked()) << i;
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 0).GetPacked(), trail.GetColors().m_Color[4].GetPacked());
    EXPECT_EQ(5.0F, trail.GetTime());
    EXPECT_FLOAT_EQ(0.1F, trail.GetMinVertexDistance());
    EXPECT_EQ(2.0F, trail.GetStartWidth()) << "the widths are not reset";
    EXPECT_EQ(0, trail.GetPointCount());

    TypeTree tree;
    GenerateTypeTree(trail, tree, 0);
    std::vector<std::string> tail;
    TypeTreeIterator colors;
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
    {
        const std::string name = child.Name().m_Str;
        if (!tail.empty() || name == "m_Time")
            tail.push_back(name + ":" + child.Type().m_Str + ":" + std::to_string(child.GetNode()->m_MetaFlag & ~(uint32_t)kAlignBytesFlag));
        if (name == "m_Colors")
            colors = child;
    }
    EXPECT_EQ((std::vector<std::string>{ "m_Time:float:2048", "m_StartWidth:float:2048", "m_EndWidth:float:2048", "m_Colors:Gradient:2048",
                                         "m_MinVertexDistance:float:0", "m_Autodestruct:bool:0" }),
              tail);
    ASSERT_FALSE(colors.IsNull());
    int index = 0;
    for (TypeTreeIterator key = colors.Children(); !key.IsNull(); key = key.Next(), ++index)
    {
        EXPECT_EQ("m_Color[" + std::to_string(index) + "]", std::string(key.Name().m_Str));
        EXPECT_EQ(std::string("ColorRGBA"), std::string(key.Type().m_Str));
        ASSERT_FALSE(key.Children().IsNull());
        EXPECT_EQ(std::string("rgba"), std::string(key.Children().Name().m_Str));
        EXPECT_EQ(std::string("unsigned int"), std::string(key.Children().Type().m_Str));
    }
    EXPECT_EQ(5, index);
}

TEST_F(TrailRendererTest, AStoredTrailLoadsItsSettingsInEitherByteOrder)
{
    TrailRenderer& trail = NewTrail("T");
    trail.SetTime(2.5F);
    trail.SetStartWidth(0.75F);
    trail.SetEndWidth(0.125F);
    trail.SetMinVertexDistance(0.5F);
    trail.SetAutodestruct(true);
    for (int i = 0; i < 5; ++i)
        trail.GetColors().m_Color[i] = ColorRGBA32((uint8_t)(10 * i), (uint8_t)(20 + i), (uint8_t)(200 - i), (uint8_t)(50 * i));
    for (bool bigEndian : { false, true })
    {
        for (bool typeTrees : { true, false })
        {
            SCOPED_TRACE(std::string(bigEndian ? "big-endian" : "little-endian") + (typeTrees ? ", type trees" : ", no type trees"));
            SerializedFileWriter writer(kSerializedFileNewestVersion, bigEndian);
            writer.SetTypeTrees(typeTrees);
            writer.AddObject(trail, 1);
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
            SerializedFilePtr file;
            ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));

            Object* object = Object::Produce(TrailRenderer::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
            Object::AllocateAndAssignInstanceID(object);
            TrailRenderer& read = *static_cast<TrailRenderer*>(object);
            bool changed = false;
            file->ReadObject(1, kCreateObjectDefault, false, nullptr, &changed, read);
            EXPECT_EQ(2.5F, read.GetTime());
            EXPECT_EQ(0.75F, read.GetStartWidth());
            EXPECT_EQ(0.125F, read.GetEndWidth());
            EXPECT_EQ(0.5F, read.GetMinVertexDistance());
            EXPECT_TRUE(read.GetAutodestruct());
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(trail.GetColors().m_Color[i].GetPacked(), read.GetColors().m_Color[i].GetPacked()) << i;
            DestroySingleObject(object);
        }
    }
}

TEST_F(TrailRendererTest, AStillTrailAddsNoPoint_ItsPointsExpireAfterTheLifetime_ExactlyThatOldSurvives)
{
    TrailRenderer& trail = NewTrail("T", Vector3f(1, 0, 0));
    trail.SetTime(1.0F);
    FrameAt(0.0);  // the first update records where the object stands
    ASSERT_EQ(1, trail.GetPointCount());
    TransformOf(trail).SetPosition(Vector3f(3, 0, 0));
    FrameAt(0.5);
    ASSERT_EQ(2, trail.GetPointCount());
    FrameAt(0.75);
    EXPECT_EQ(2, trail.GetPointCount()) << "a still trail records nothing";
    FrameAt(1.0);
    EXPECT_EQ(2, trail.GetPointCount()) << "the first point is exactly the lifetime old";
    FrameAt(1.25);
    ASSERT_EQ(1, trail.GetPointCount());
    EXPECT_EQ(3.0F, trail.GetPoint(0).position.x);
    FrameAt(1.75);
    EXPECT_EQ(0, trail.GetPointCount());

    m_Device.ClearRecord();
    trail.Render(0, m_Channels);
    EXPECT_EQ(0, m_Device.GetCallCount(RecordingGfxDevice::kDrawBuffers)) << "a faded trail draws nothing";
}

TEST_F(TrailRendererTest, MovingLessThanTheMinimumDistance_AddsNoPoint_ButWidensTheBounds_WhichHoldTheOrigin)
{
    TrailRenderer& trail = NewTrail("T", Vector3f(10, 10, 10));
    trail.SetMinVertexDistance(1.0F);
    FrameAt(0.0);
    ASSERT_EQ(1, trail.GetPointCount());
    EXPECT_TRUE(CompareApproximately(Vector3f(0, 0, 0), trail.GetTrailBounds().GetMin())) << "the bounds start at the origin";
    EXPECT_TRUE(CompareApproximately(Vector3f(10.5F, 10.5F, 10.5F), trail.GetTrailBounds().GetMax()));

    trail.SetEndWidth(5.0F);
    TransformOf(trail).SetPosition(Vector3f(10.5F, 10, 10));
    FrameAt(0.25);
    EXPECT_EQ(1, trail.GetPointCount());
    EXPECT_TRUE(CompareApproximately(Vector3f(12.5F, 12.5F, 12.5F), trail.GetTrailBounds().GetMax())) << "widened around the newest point";
    EXPECT_TRUE(CompareApproximately(Vector3f(0, 0, 0), trail.GetTrailBounds().GetMin()));

    trail.UpdateTransformInfo();
    AABB world;
    static_cast<BaseRenderer&>(trail).GetWorldAABB(world);
    EXPECT_TRUE(CompareApproximately(Vector3f(6.25F, 6.25F, 6.25F), world.GetCenter()));
    EXPECT_TRUE(CompareApproximately(Vector3f(6.25F, 6.25F, 6.25F), world.GetExtent()));
}

TEST_F(TrailRendererTest, AFullRingGrowsByOne_AndKeepsItsPointsInOrder)
{
    TrailRenderer& trail = NewTrail("T");
    trail.SetTime(1.0F);
    trail.SetMinVertexDistance(0.0F);
    const double times[] = { 0.0, 0.5, 0.75 };
    for (int i = 0; i < 3; ++i)
    {
        TransformOf(trail).SetPosition(Vector3f((float)i, 0, 0));
        FrameAt(times[i]);
    }
    ASSERT_EQ(3, trail.GetRingCapacity());
    // The first point expires; the fourth reuses its slot at the start of the ring.
    TransformOf(trail).SetPosition(Vector3f(3, 0, 0));
    FrameAt(1.25);
    ASSERT_EQ(3, trail.GetPointCount());
    EXPECT_EQ(3, trail.GetRingCapacity());
    TransformOf(trail).SetPosition(Vector3f(4, 0, 0));
    FrameAt(1.375);
    ASSERT_EQ(4, trail.GetPointCount());
    EXPECT_EQ(4, trail.GetRingCapacity());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((float)(i + 1), trail.GetPoint(i).position.x) << i;
    TransformOf(trail).SetPosition(Vector3f(5, 0, 0));
    FrameAt(1.5);
    EXPECT_EQ(5, trail.GetRingCapacity());
    EXPECT_EQ(5.0F, trail.GetPoint(4).position.x);
    EXPECT_EQ(1.0F, trail.GetPoint(0).position.x);
}

TEST_F(TrailRendererTest, Autodestruct_OnlyAfterTheTrailHadTwoPointsAndFellBack_AndOnlyWhilePlaying)
{
    for (bool playing : { true, false })
    {
        SetWorldPlayingForTests(playing);
        TrailRenderer& trail = NewTrail(playing ? "Playing" : "Editing");
        const int gameObjectID = trail.GetGameObjectPtr()->GetInstanceID();
        trail.SetTime(0.5F);
        trail.SetAutodestruct(true);
        const double start = m_Time->GetFrameTime();
        FrameAt(start + 0.25);
        FrameAt(start + 1.0);  // one point expired and never two: no strip yet
        GetDelayedCallManager().Update(DelayedCallManager::kRunInFrame);
        ASSERT_NE(nullptr, Object::IDToPointer(gameObjectID)) << playing;

        TransformOf(trail).SetPosition(Vector3f(1, 0, 0));
        FrameAt(start + 1.125);
        TransformOf(trail).SetPosition(Vector3f(2, 0, 0));
        FrameAt(start + 1.25);
        GetDelayedCallManager().Update(DelayedCallManager::kRunInFrame);
        ASSERT_NE(nullptr, Object::IDToPointer(gameObjectID)) << "two points: still drawn";

        FrameAt(start + 1.75);  // both expired
        GetDelayedCallManager().Update(DelayedCallManager::kRunInFrame);
        EXPECT_EQ(playing, Object::IDToPointer(gameObjectID) == nullptr) << playing;
    }
}

TEST_F(TrailRendererTest, VisibleTrails_ShareOneChunkAndFencePerBatchOf128_AndEachDrawsItsOwnStrip)
{
    ScopedJobWorkers workers(4);
    Camera& camera = NewCamera("Camera", Vector3f(0, 0, -10));
    std::vector<TrailRenderer*> trails;
    for (int i = 0; i < 129; ++i)
        trails.push_back(&TrailWithPoints("T", i == 1 ? 1 : 3, (float)i));
    std::vector<BaseRenderer*> visible(trails.begin(), trails.end());

    TrailRenderer::RendererCullingOutputReady(visible.data(), 128, camera);
    ASSERT_EQ(1u, m_Device.batches.size());
    EXPECT_EQ(kPrimitiveTriangleStrip, m_Device.batches[0].topology);
    EXPECT_EQ(1u, m_Device.batches[0].fences.size());
    EXPECT_EQ(127u, m_Device.batches[0].vertexCounts.size()) << "the one-point trail has no job";
    EXPECT_EQ(6u, m_Device.batches[0].vertexCounts[0]);
    ASSERT_EQ(1u, m_Device.fencesPut.size());
    EXPECT_EQ(*m_Device.batches[0].fences.begin(), m_Device.fencesPut[0]);
    for (int i = 0; i < 128; ++i)
        if (i != 1)
            EXPECT_EQ(m_Device.batches[0].chunkId, trails[(size_t)i]->GetChunkHandle().id) << i;
    EXPECT_EQ(48 * 3, trails[2]->GetVertexOffset()) << "after trail 0's strip; trail 1 takes no room";

    // 129: two batches.
    m_Device.batches.clear();
    m_Device.fencesPut.clear();
    DynamicVBO::NextFrame();
    TrailRenderer::RendererCullingOutputReady(visible.data(), 129, camera);
    ASSERT_EQ(2u, m_Device.batches.size());
    EXPECT_EQ(1u, m_Device.batches[1].vertexCounts.size());
    EXPECT_NE(*m_Device.batches[0].fences.begin(), *m_Device.batches[1].fences.begin());
    EXPECT_NE(m_Device.batches[0].chunkId, m_Device.batches[1].chunkId);
    EXPECT_EQ(2u, m_Device.fencesPut.size());

    // A batch draw with the one-point trail among them draws the others, each from its own strip.
    std::vector<BatchInstanceData> instances(3);
    for (int i = 0; i < 3; ++i)
        instances[(size_t)i].renderer = trails[(size_t)i];
    RenderMultipleMeshData data = { instances.data(), 3, true };
    m_Device.ClearRecord();
    trails[0]->RenderMultiple(data, m_Channels);
    const std::vector<std::vector<LineVertex> > strips = DrawnStrips();
    ASSERT_EQ(2u, strips.size());
    const float ys[2] = { 0.0F, 2.0F };
    for (size_t s = 0; s < 2; ++s)
    {
        ASSERT_EQ(6u, strips[s].size());
        // Newest first: the strip starts at x 2 and ends at x 0.
        EXPECT_NEAR(2.0F, strips[s][0].position.x, 1e-4F) << s;
        EXPECT_NEAR(0.0F, strips[s][5].position.x, 1e-4F) << s;
        EXPECT_NEAR(ys[s], (strips[s][0].position.y + strips[s][1].position.y) * 0.5F, 1e-4F) << s;
        EXPECT_NEAR(1.0F, std::fabs(strips[s][0].position.y - strips[s][1].position.y), 1e-4F) << "width 1 at the newest point";
    }
}

TEST_F(TrailRendererTest, StripsAreRebuiltOnlyForAnotherViewOrFrame_AndRenderRebuildsForTheCurrentCamera)
{
    Camera& first = NewCamera("First", Vector3f(0, 0, -10));
    Camera& sameView = NewCamera("Same", Vector3f(0, 0, -10));
    Camera& other = NewCamera("Other", Vector3f(5, 0, -10));
    TrailRenderer& trail = TrailWithPoints("T", 3);
    BaseRenderer* visible[1] = { &trail };

    TrailRenderer::RendererCullingOutputReady(visible, 1, first);
    TrailRenderer::RendererCullingOutputReady(visible, 1, sameView);
    EXPECT_EQ(1u, m_Device.batches.size()) << "the same view keeps the strip";
    TrailRenderer::RendererCullingOutputReady(visible, 1, other);
    EXPECT_EQ(2u, m_Device.batches.size()) << "another view rebuilds";
    DynamicVBO::NextFrame();
    TrailRenderer::RendererCullingOutputReady(visible, 1, other);
    EXPECT_EQ(3u, m_Device.batches.size()) << "a new frame rebuilds";

    m_RenderManager.SetCurrentCamera(&first, Rectf(0, 0, 64, 64), Rectf(0, 0, 64, 64), false);
    m_Device.ClearRecord();
    trail.Render(0, m_Channels);
    EXPECT_EQ(4u, m_Device.batches.size()) << "drawn under another camera: rebuilt first";
    ASSERT_EQ(1u, m_Device.GetDraws().size());
    EXPECT_EQ(6u, m_Device.GetDraws()[0].range.vertexCount);
    EXPECT_EQ(kPrimitiveTriangleStrip, m_Device.GetDraws()[0].range.topology);
    const Matrix4x4f& world = m_Device.GetWorldMatrix();
    EXPECT_EQ(0, std::memcmp(Matrix4x4f::identity.GetPtr(), world.GetPtr(), sizeof(float) * 16));
    trail.Render(0, m_Channels);
    EXPECT_EQ(4u, m_Device.batches.size()) << "built for this camera already";
}
}
