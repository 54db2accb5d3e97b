#include "Runtime/Graphics/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/EventManager.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Interfaces/ClothBase.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Interfaces/PhysicsModuleTestSupport.h"
#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshSkinning.h"
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/zevuvaz/SkinMatricesStandIn.h"

using namespace SceneTest;

namespace
{
    const int kAnimatorClassID = 95;

    class TestPoseBuffer : public GPUSkinPoseBuffer
    {
    };

    // Counts the geometry-job scheduling and records GPU skinning.
    class SkinningDevice : public RecordingGfxDevice
    {
    public:
        struct GpuSkin
        {
            GfxBuffer* source;
            GPUSkinPoseBuffer* poses;
            GfxBuffer* destination;
            int vertexCount;
            int bonesPerVertex;
            bool last;
        };

        void ScheduleGeometryJobsInternal(GeometryJobFunc* function, const GeometryJobInstruction* instructions, unsigned count) override
        {
            scheduledBatches.push_back(count);
            RecordingGfxDevice::ScheduleGeometryJobsInternal(function, instructions, count);
        }
        GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() override { return new TestPoseBuffer(); }
        void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer) override { delete poseBuffer; }
        void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer, const Matrix4x4f* matrices, int boneCount) override
        {
            poseUpdates.push_back(std::vector<Matrix4x4f>(matrices, matrices + boneCount));
        }
        void SkinOnGPU(const VertexStreamSource&, GfxBuffer* skinBuffer, GPUSkinPoseBuffer* poseBuffer, GfxBuffer* destBuffer, int vertexCount,
                       int bonesPerVertex, unsigned, bool lastThisFrame) override
        {
            gpuSkins.push_back(GpuSkin{ skinBuffer, poseBuffer, destBuffer, vertexCount, bonesPerVertex, lastThisFrame });
        }

        std::vector<unsigned> scheduledBatches;
        std::vector<std::vector<Matrix4x4f> > poseUpdates;
        std::vector<GpuSkin> gpuSkins;
    };

    // The renderer made from code: drawing is not part of the engine.
    class TestSkinnedRenderer : public SkinnedMeshRenderer
    {
    public:
        TestSkinnedRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : SkinnedMeshRenderer(label, mode) {}
        void Render(int, const ChannelAssigns&) override {}
    };

    // Records the buffers handed over and answers the bounds it is given.
    class RecordingCloth : public Zuvev::ClothBase
    {
    public:
        void SetUpSkinnedBuffers(void* v, void* n, void* t, size_t s, bool inPlace)
        {
            vertices = v;
            normals = n;
            tangents = t;
            stride = s;
            updateInPlace = inPlace;
            ++calls;
        }
        AABB GetWorldBounds() const override { return bounds; }

        void* vertices = nullptr;
        void* normals = nullptr;
        void* tangents = nullptr;
        size_t stride = 0;
        bool updateInPlace = true;
        int calls = 0;
        AABB bounds;
    };

    // Hands the skinned buffers on to the cloth, as the physics module does;
    // installed while it lives.
    class ClothBufferPhysics : public InertPhysics
    {
    public:
        ClothBufferPhysics() { SetIPhysics(this); }
        ~ClothBufferPhysics() { SetIPhysics(nullptr); }
        void SetUpSkinnedBuffersOnSkinnedCloth(Zuvev::ClothBase& cloth, void* v, void* n, void* t, size_t s, bool readBack) override
        {
            static_cast<RecordingCloth&>(cloth).SetUpSkinnedBuffers(v, n, t, s, readBack);
        }
    };

    class FakeAnimation : public IAnimation
    {
    public:
        void RegisterIAnimationBinding(int, int, IAnimationBinding*) override {}
    };

    // The skeleton the test animator answers with: path hash to index.
    std::map<uint32_t, uint16_t>& Skeleton()
    {
        static std::map<uint32_t, uint16_t> skeleton;
        return skeleton;
    }
    bool AnswerFromSkeleton(const Zuvev::Component&, const uint32_t* hashes, int count, uint16_t* out)
    {
        for (int i = 0; i < count; ++i)
        {
            auto found = Skeleton().find(hashes[i]);
            if (found == Skeleton().end())
                return false;
            out[i] = found->second;
        }
        return true;
    }
    // The skin matrices the test animation module computes: a translation
    // along x by 10 + the bone's skeleton index.
    std::vector<uint32_t>& SeenRootIndices()
    {
        static std::vector<uint32_t> seen;
        return seen;
    }
    void TranslateBySkeletonIndex(CalculateSkinMatricesTask* task)
    {
        SeenRootIndices().push_back(task->rootIndex);
        for (uint32_t i = 0; i < task->boneCount; ++i)
            task->outMatrices[i].SetTranslate(Vector3f(10.0F + task->skeletonIndices[i], 0.0F, 0.0F));
    }

    uint32_t PathHash(const std::string& path)
    {
        return CRCDone(CRCFeed(CRCBegin(), path.data(), path.size()));
    }

    const std::vector<uint8_t>& Bytes(GfxBuffer* buffer) { return static_cast<RecordingGfxDevice::Buffer*>(buffer)->data; }

    class SkinnedMeshRendererTest : public SceneFixture
    {
    protected:
        void SetUp() override
        {
            SceneFixture::SetUp();
            // The geometry jobs run on the job system, as in the player.
            if (!JobQueueCreated())
            {
                CreateJobSystem();
                ownsJobSystem = true;
            }
            EnsureAllClassesRegistered();
            SetClassTableStandIn(kAnimatorClassID, &ProduceObject<RecordingComponent<kAnimatorClassID> >,
                                 (int)sizeof(RecordingComponent<kAnimatorClassID>));
            previous = GetUncheckedGfxDevice();
            SetGfxDevice(&device);
            savedCaps = GetGraphicsCaps();
            Object* object = Object::Produce(PlayerSettings::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault);
            settings = dynamic_instanceID_cast_object<PlayerSettings>(object);
            ASSERT_NE(nullptr, settings);
            SetManagerPtrInContext(ManagerContext::kPlayerSettings, settings);
            Skeleton().clear();
            SeenRootIndices().clear();
        }
        void TearDown() override
        {
            // The animation stand-in keeps one pose fence for the process (any
            // component reaches it): it must not outlive the job system as a
            // name of one of its groups.
            if (!renderers.empty())
                SyncFence(ZevuvazAnimation::GetReadWriteGlobalSpaceSkeletonPoseFence(*renderers.front()));
            for (TestSkinnedRenderer* renderer : renderers)
                renderer->EndCurrentSkinningInstance();
            SceneFixture::TearDown();
            for (int id : meshes)
                if (Object* object = Object::IDToPointer(id))
                    DestroySingleObject(object);
            SetManagerPtrInContext(ManagerContext::kPlayerSettings, nullptr);
            DestroySingleObject(settings);
            gCalculateAnimatorSkinMatricesFunc = nullptr;
            ZevuvazAnimation::PathHashesToIndicesAnswer() = nullptr;
            SetIAnimation(nullptr);
            GetGraphicsCaps() = savedCaps;
            SetGfxDevice(previous);
            if (ownsJobSystem)
                DestroyJobSystem();
        }

        // Four vertices with normals, two triangles, two bones whose bind
        // poses differ: vertex 0 follows bone 0, vertex 1 bone 1, the others both.
        Mesh& MakeSkinnedMesh()
        {
            Mesh* mesh = CreateObjectFromCode<Mesh>();
            meshes.push_back(mesh->GetInstanceID());
            mesh->ResizeVertices(4, (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal));
            const Vector3f positions[] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 1 } };
            const Vector3f normals[] = { { 0, 0, 1 }, { 0, 1, 0 }, { 1, 0, 0 }, { 0, 0, 1 } };
            mesh->SetVertices(positions, 4);
            mesh->SetNormals(normals, 4);
            const uint32_t indices[] = { 0, 1, 2, 1, 2, 3 };
            EXPECT_TRUE(mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles));
            mesh->UnshareMeshData();
            mesh->GetSkin().resize_uninitialized(4);
            mesh->GetSkin()[0] = BoneInfluence{ { 1.0F, 0.0F, 0.0F, 0.0F }, { 0, 0, 0, 0 } };
            mesh->GetSkin()[1] = BoneInfluence{ { 1.0F, 0.0F, 0.0F, 0.0F }, { 1, 0, 0, 0 } };
            mesh->GetSkin()[2] = BoneInfluence{ { 0.5F, 0.5F, 0.0F, 0.0F }, { 0, 1, 0, 0 } };
            mesh->GetSkin()[3] = BoneInfluence{ { 0.25F, 0.75F, 0.0F, 0.0F }, { 0, 1, 0, 0 } };
            mesh->GetBindPose().resize_uninitialized(2);
            mesh->GetBindPose()[0].SetIdentity();
            mesh->GetBindPose()[1].SetTranslate(Vector3f(0.0F, -1.0F, 0.0F));
            mesh->ClearSkinCache();
            return *mesh;
        }

        // Channels of one frame each (no vertices), full weight 100.
        static void AddBlendShapeChannels(Mesh& mesh, int count)
        {
            BlendShapeData& shapes = mesh.GetBlendShapeData();
            for (int i = 0; i < count; ++i)
            {
                BlendShapeChannel channel;
                channel.name = ("shape" + std::to_string(i)).c_str();
                channel.frameIndex = i;
                channel.frameCount = 1;
                shapes.channels.push_back(channel);
                shapes.shapes.push_back(BlendShape());
                shapes.fullWeights.push_back(100.0F);
            }
        }

        TestSkinnedRenderer& MakeRenderer(Zuvev::GameObject& gameObject, Mesh& mesh)
        {
            TestSkinnedRenderer* renderer = ZUVEV_NEW_ALIGNED(TestSkinnedRenderer, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
            Object::AllocateAndAssignInstanceID(renderer);
            renderer->Reset();
            Zuvev::GameObject::AddComponentInternal(gameObject, *renderer);
            renderer->SetMesh(&mesh);
            renderer->SetQuality(4);
            renderer->AddToActiveList();
            renderers.push_back(renderer);
            return *renderer;
        }

        // Bones at (2, 0, 0) and (0, 3, 0), the second turned about z.
        std::vector<PPtr<Transform> > MakeBones()
        {
            Transform& bone0 = NewTransform("Bone0");
            bone0.SetPosition(Vector3f(2.0F, 0.0F, 0.0F));
            Transform& bone1 = NewTransform("Bone1");
            bone1.SetPosition(Vector3f(0.0F, 3.0F, 0.0F));
            bone1.SetRotation(AxisAngleToQuaternion(Vector3f(0.0F, 0.0F, 1.0F), 0.5F));
            return { PPtr<Transform>(&bone0), PPtr<Transform>(&bone1) };
        }

        // A renderer at (0, 0, 5) skinned by these bones.
        TestSkinnedRenderer& MakeRendererAt5(const char* name, Mesh& mesh, const std::vector<PPtr<Transform> >& bones)
        {
            Zuvev::GameObject& gameObject = NewGameObject(name);
            gameObject.GetComponentTransform().SetPosition(Vector3f(0.0F, 0.0F, 5.0F));
            TestSkinnedRenderer& renderer = MakeRenderer(gameObject, mesh);
            renderer.SetBones(bones);
            return renderer;
        }

        // root × bone world matrix × bind pose, computed here.
        static std::vector<Matrix4x4f> ExpectedSkinMatrices(TestSkinnedRenderer& renderer, const std::vector<PPtr<Transform> >& bones, Mesh& mesh)
        {
            const Matrix4x4f root = renderer.GetComponentTransform().GetWorldToLocalMatrixNoScale();
            std::vector<Matrix4x4f> matrices;
            for (size_t i = 0; i < bones.size(); ++i)
                matrices.push_back(root * bones[i]->GetLocalToWorldMatrix() * mesh.GetBindPose()[i]);
            return matrices;
        }

        // The deformation of the mesh under these skin matrices, run directly.
        static std::vector<uint8_t> DeformDirectly(Mesh& mesh, const std::vector<Matrix4x4f>& skinMatrices)
        {
            const VertexData& data = mesh.GetVertexData();
            const StreamInfo& stream = data.GetStream(0);
            std::vector<uint8_t> out(stream.stride * mesh.GetVertexCount());
            SkinMeshInfo* info = SkinMeshInfo::Allocate((int)skinMatrices.size(), 0);
            info->boneCount = (int)skinMatrices.size();
            info->bonesPerVertex = 4;
            info->compactSkin = mesh.GetSkinInfluence(4);
            info->inVertices = data.GetDataPtr() + stream.offset;
            info->outVertices = out.data();
            info->inStride = info->outStride = stream.stride;
            info->skinNormals = true;
            info->normalOffset = data.GetChannel(kShaderChannelNormal).offset;
            info->vertexCount = (int)mesh.GetVertexCount();
            for (size_t i = 0; i < skinMatrices.size(); ++i)
                info->cachedPose[i] = skinMatrices[i];
            info->freeAfterJob = false;
            DeformSkinnedMesh(*info);
            SkinMeshInfo::Deallocate(info);
            return out;
        }

        static std::vector<uint8_t> SkinnedBytes(TestSkinnedRenderer& renderer)
        {
            renderer.EndCurrentSkinningInstance();
            return Bytes(renderer.GetSkinnedVertexBuffer());
        }

        SkinningDevice device;
        FakeAnimation animation;
        GfxDevice* previous = nullptr;
        GraphicsCaps savedCaps;
        PlayerSettings* settings = nullptr;
        bool ownsJobSystem = false;
        std::vector<int> meshes;
        std::vector<TestSkinnedRenderer*> renderers;
    };

    TEST_F(SkinnedMeshRendererTest, AnEmptyListSchedulesNoGeometryJob)
    {
        ASSERT_TRUE(SkinnedMeshRenderer::GetActiveSkinnedMeshes().empty());
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kUpdateFrame);
        std::vector<SkinnedMeshRenderer*> skinned{ nullptr };
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kUpdateClothPass, &skinned);
        EXPECT_TRUE(device.scheduledBatches.empty());
        EXPECT_TRUE(skinned.empty());
        EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kCreateVertexBuffer));
    }

    TEST_F(SkinnedMeshRendererTest, ActiveBlendShapesRunToTheLastWeightAboveTheThreshold_WithinTheMeshChannels)
    {
        Mesh& mesh = MakeSkinnedMesh();
        AddBlendShapeChannels(mesh, 4);
        TestSkinnedRenderer& renderer = MakeRenderer(NewGameObject("Skin"), mesh);
        struct Case
        {
            std::vector<float> weights;
            int active;
        };
        const Case cases[] = {
            { { 0.0F, 0.00005F, 30.0F, 0.0F }, 3 },
            { { 0.0F, 0.00005F, 0.0F, 0.0F }, 0 },
            { { -5.0F, 0.0F, 0.0F, 0.0002F }, 4 },
            { { 1.0F, 0.0F, 0.0F, 0.0F }, 1 },
        };
        for (const Case& c : cases)
        {
            for (int i = 0; i < 4; ++i)
                renderer.SetBlendShapeWeight(i, c.weights[i]);
            EXPECT_EQ(c.active, renderer.GetActiveBlendShapeCount()) << c.weights[2];
        }
        // Weights past the mesh's channels do not count.
        for (int i = 0; i < 4; ++i)
            renderer.SetBlendShapeWeight(i, i == 3 ? 5.0F : 0.0F);
        EXPECT_EQ(4, renderer.GetActiveBlendShapeCount());
        mesh.GetBlendShapeData().channels.resize(2);
        EXPECT_EQ(0, renderer.GetActiveBlendShapeCount());
    }

    TEST_F(SkinnedMeshRendererTest, ExplicitBones_OneGeometryJobPerRenderer_WritingWhatTheDeformationWritesDirectly)
    {
        Mesh& mesh = MakeSkinnedMesh();
        std::vector<PPtr<Transform> > bones = MakeBones();
        TestSkinnedRenderer& a = MakeRendererAt5("First", mesh, bones);
        // The second bone's transform is missing: it skins with the identity pose.
        TestSkinnedRenderer& b = MakeRenderer(NewGameObject("Second"), mesh);
        b.SetBones({ bones[0], PPtr<Transform>(987654) });

        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kUpdateFrame);
        ASSERT_EQ(std::vector<unsigned>{ 2u }, device.scheduledBatches);
        ASSERT_NE(nullptr, a.GetSkinnedVertexBuffer());
        ASSERT_NE(a.GetSkinnedVertexBuffer(), b.GetSkinnedVertexBuffer());

        const std::vector<Matrix4x4f> expectedA = ExpectedSkinMatrices(a, bones, mesh);
        std::vector<Matrix4x4f> expectedB;
        expectedB.push_back(bones[0]->GetLocalToWorldMatrix() * mesh.GetBindPose()[0]);
        expectedB.push_back(mesh.GetBindPose()[1]);
        EXPECT_EQ(DeformDirectly(mesh, expectedA), SkinnedBytes(a));
        EXPECT_EQ(DeformDirectly(mesh, expectedB), SkinnedBytes(b));
        // Vertex 0 follows bone 0 alone: (0, 0, 0) moves to (2, 0, -5).
        Vector3f moved;
        std::memcpy(&moved, SkinnedBytes(a).data(), sizeof(moved));
        EXPECT_NEAR(2.0F, moved.x, 1e-5F);
        EXPECT_NEAR(-5.0F, moved.z, 1e-5F);

        // The next frame ends the previous job and skins again into the same buffer.
        GfxBuffer* buffer = a.GetSkinnedVertexBuffer();
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kUpdateFrame);
        EXPECT_EQ(2u, device.scheduledBatches.size());
        EXPECT_EQ(buffer, a.GetSkinnedVertexBuffer());
        EXPECT_EQ(2, device.GetCallCount(RecordingGfxDevice::kUpdateBuffer)) << "the buffers are sized once";
    }

    TEST_F(SkinnedMeshRendererTest, GpuSkinning_TakesRenderersWithoutActiveBlendShapes_WhenTheSettingAndTheDeviceAllowIt)
    {
        Mesh& mesh = MakeSkinnedMesh();
        AddBlendShapeChannels(mesh, 1);
        TestSkinnedRenderer& renderer = MakeRenderer(NewGameObject("Skin"), mesh);
        renderer.SetBones(MakeBones());

        // Neither the setting alone nor the device alone is enough.
        for (int allowed = 0; allowed < 3; ++allowed)
        {
            settings->gpuSkinning = allowed == 1;
            GetGraphicsCaps().hasGPUSkinning = allowed == 2;
            SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kUpdateFrame);
        }
        EXPECT_TRUE(device.gpuSkins.empty());
        EXPECT_EQ(3u, device.scheduledBatches.size());

        settings->gpuSkinning = true;
        GetGraphicsCaps().hasGPUSkinning = true;
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kUpdateFrame);
        ASSERT_EQ(1u, device.gpuSkins.size());
        EXPECT_EQ(3u, device.scheduledBatches.size()) << "no geometry job for a GPU record";
        const SkinningDevice::GpuSkin& skin = device.gpuSkins[0];
        EXPECT_EQ(mesh.QueryGpuSkinSourceBuffer(4), skin.source);
        EXPECT_NE(nullptr, skin.source);
        EXPECT_EQ(renderer.GetSkinPoseBuffer(), skin.poses);
        EXPECT_EQ(renderer.GetSkinnedVertexBuffer(), skin.destination);
        EXPECT_EQ(4, skin.vertexCount);
        EXPECT_EQ(4, skin.bonesPerVertex);
        EXPECT_TRUE(skin.last);
        ASSERT_EQ(1u, device.poseUpdates.size());
        EXPECT_EQ(2u, device.poseUpdates[0].size());
        std::vector<double> modes;
        for (const RecordingGfxDevice::Call& call : device.GetCalls(RecordingGfxDevice::kUpdateBuffer))
            if (call.args[0] == (double)(uintptr_t)renderer.GetSkinnedVertexBuffer())
                modes.push_back(call.args[1]);
        EXPECT_EQ((std::vector<double>{ kGfxBufferModeDynamic, kGfxBufferModeStreamOut }), modes) << "the destination becomes a stream-out buffer";

        // An active blend shape keeps the renderer on the CPU.
        renderer.SetBlendShapeWeight(0, 50.0F);
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kUpdateFrame);
        EXPECT_EQ(1u, device.gpuSkins.size());
        EXPECT_EQ(4u, device.scheduledBatches.size());
    }

    TEST_F(SkinnedMeshRendererTest, MismatchedSkinData_IsReportedAndNotSkinned)
    {
        {
            Mesh& mesh = MakeSkinnedMesh();
            mesh.GetSkin()[3].boneIndex[1] = 2;  // two bind poses
            mesh.ClearSkinCache();
            TestSkinnedRenderer& renderer = MakeRenderer(NewGameObject("Skin"), mesh);
            renderer.SetBones(MakeBones());
            LogCapture log;
            SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kUpdateFrame);
            EXPECT_EQ(1u, log.Count("Bone influences do not match bones."));
            EXPECT_TRUE(device.scheduledBatches.empty());
            renderer.RemoveFromActiveList();
        }
        {
            Zuvev::GameObject& root = NewGameObject("Root");
            Add(root, kAnimatorClassID);
            SetIAnimation(&animation);
            Mesh& mesh = MakeSkinnedMesh();
            mesh.GetBoneNameHashes().push_back(PathHash("Bone0"));  // one hash for two bind poses
            TestSkinnedRenderer& renderer = MakeRenderer(NewGameObject("Skin", &root.GetComponentTransform()), mesh);
            LogCapture log;
            renderer.CreateCachedAnimatorBinding();
            EXPECT_EQ(1u, log.Count("Bones do not match bindpose."));
            EXPECT_EQ(nullptr, renderer.GetCachedAnimator());
        }
        {
            Mesh& mesh = MakeSkinnedMesh();
            AddBlendShapeChannels(mesh, 3);
            TestSkinnedRenderer& renderer = MakeRenderer(NewGameObject("Shapes"), mesh);
            LogCapture log;
            renderer.SetBlendShapeWeight(5, 1.0F);
            renderer.SetBlendShapeWeight(-1, 1.0F);
            EXPECT_EQ(1u, log.Count("Array index (5) is out of bounds (size=3)"));
            EXPECT_EQ(1u, log.Count("Array index (-1) is out of bounds (size=3)"));
            renderer.SetBlendShapeWeight(2, 250.0F);
            EXPECT_EQ(250.0F, renderer.GetBlendShapeWeight(2)) << "not clamped";
            EXPECT_EQ(0.0F, renderer.GetBlendShapeWeight(0)) << "grown with zeros";
        }
    }

    TEST_F(SkinnedMeshRendererTest, AnimatorBinding_FindsTheRootByThePathHash_SkinsWithTheModuleMatrices_AndClearsOnChange)
    {
        SetIAnimation(&animation);
        gCalculateAnimatorSkinMatricesFunc = &TranslateBySkeletonIndex;
        ZevuvazAnimation::PathHashesToIndicesAnswer() = &AnswerFromSkeleton;
        Zuvev::GameObject& root = NewGameObject("Root");
        Zuvev::Component& animator = Add(root, kAnimatorClassID);
        Zuvev::GameObject& body = NewGameObject("Body", &root.GetComponentTransform());
        Zuvev::GameObject& skin = NewGameObject("Skin", &body.GetComponentTransform());
        Mesh& mesh = MakeSkinnedMesh();
        mesh.GetBoneNameHashes().push_back(PathHash("Body/Bone0"));
        mesh.GetBoneNameHashes().push_back(PathHash("Body/Bone1"));
        Skeleton()[PathHash("Body/Bone0")] = 3;
        Skeleton()[PathHash("Body/Bone1")] = 1;
        Skeleton()[PathHash("Body/Skin")] = 7;
        TestSkinnedRenderer& renderer = MakeRenderer(skin, mesh);

        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kUpdateFrame);
        ASSERT_EQ(&animator, renderer.GetCachedAnimator());
        EXPECT_EQ(7, renderer.GetCachedRootSkeletonIndex()) << "the CRC-32 of the path from the animator";
        ASSERT_EQ(2u, renderer.GetCachedSkeletonIndices().size());
        EXPECT_EQ(3, renderer.GetCachedSkeletonIndices()[0]);
        EXPECT_EQ(1, renderer.GetCachedSkeletonIndices()[1]);
        ASSERT_EQ(std::vector<unsigned>{ 1u }, device.scheduledBatches);
        std::vector<Matrix4x4f> expected(2);
        expected[0].SetTranslate(Vector3f(13.0F, 0.0F, 0.0F));
        expected[1].SetTranslate(Vector3f(11.0F, 0.0F, 0.0F));
        EXPECT_EQ(DeformDirectly(mesh, expected), SkinnedBytes(renderer));
        EXPECT_EQ(std::vector<uint32_t>{ 7u }, SeenRootIndices());

        // A stored root hash is used as it is.
        animator.InvokeEvent(kAnimatorClearEvent);
        EXPECT_EQ(nullptr, renderer.GetCachedAnimator()) << "event 3 clears the binding";
        mesh.SetRootBoneNameHash(PathHash("Elsewhere"));
        Skeleton()[PathHash("Elsewhere")] = 9;
        renderer.CreateCachedAnimatorBinding();
        EXPECT_EQ(9, renderer.GetCachedRootSkeletonIndex());
        animator.InvokeEvent(kBecameVisible);
        EXPECT_EQ(&animator, renderer.GetCachedAnimator()) << "other events keep it";

        // Without a task function there are no bone matrices and no skinning.
        gCalculateAnimatorSkinMatricesFunc = nullptr;
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kUpdateFrame);
        EXPECT_EQ(1u, device.scheduledBatches.size());

        // A destroyed animator is forgotten, never read again: without a
        // binding the vertices are copied unskinned.
        DestroyObjectHighLevel(&animator);
        EXPECT_EQ(nullptr, renderer.GetCachedAnimator());
        gCalculateAnimatorSkinMatricesFunc = &TranslateBySkeletonIndex;
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kUpdateFrame);
        EXPECT_EQ(2u, device.scheduledBatches.size());
        const uint8_t* source = mesh.GetVertexData().GetDataPtr() + mesh.GetVertexData().GetStream(0).offset;
        EXPECT_EQ(std::vector<uint8_t>(source, source + SkinnedBytes(renderer).size()), SkinnedBytes(renderer));
    }

    TEST_F(SkinnedMeshRendererTest, ClothPass_HandsTheSkinnedVerticesToTheCloth_AndUploadWritesThemWithTheClothBounds)
    {
        Mesh& mesh = MakeSkinnedMesh();
        std::vector<PPtr<Transform> > bones = MakeBones();
        TestSkinnedRenderer& renderer = MakeRendererAt5("Cape", mesh, bones);
        ClothBufferPhysics physics;
        RecordingCloth cloth;
        cloth.bounds = AABB(Vector3f(1.0F, 2.0F, 8.0F), Vector3f(1.0F, 1.0F, 1.0F));
        renderer.SetCloth(&cloth);
        TestSkinnedRenderer& plain = MakeRenderer(NewGameObject("Plain"), mesh);
        plain.SetBones(bones);

        // Each pass takes only its own renderers.
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kUpdateFrame);
        EXPECT_EQ(std::vector<unsigned>{ 1u }, device.scheduledBatches);
        EXPECT_EQ(0, cloth.calls);
        std::vector<SkinnedMeshRenderer*> skinned;
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kUpdateClothPass, &skinned);
        EXPECT_EQ(std::vector<SkinnedMeshRenderer*>{ &renderer }, skinned);
        EXPECT_EQ(1u, device.scheduledBatches.size());

        ASSERT_EQ(1, cloth.calls);
        const dynamic_array<uint8_t>& copy = renderer.GetCpuSkinnedVertices();
        const int stride = mesh.GetVertexData().GetStream(0).stride;
        EXPECT_EQ(copy.data(), cloth.vertices);
        EXPECT_EQ(copy.data() + mesh.GetVertexData().GetChannel(kShaderChannelNormal).offset, cloth.normals);
        EXPECT_EQ(nullptr, cloth.tangents);
        EXPECT_EQ((size_t)stride, cloth.stride);
        EXPECT_FALSE(cloth.updateInPlace);
        EXPECT_EQ(DeformDirectly(mesh, ExpectedSkinMatrices(renderer, bones, mesh)), std::vector<uint8_t>(copy.begin(), copy.end()));

        SkinnedMeshRenderer::UploadCloths(skinned);
        ASSERT_NE(nullptr, renderer.GetSkinnedVertexBuffer());
        EXPECT_EQ(std::vector<uint8_t>(copy.begin(), copy.end()), Bytes(renderer.GetSkinnedVertexBuffer()));
        EXPECT_EQ(Vector3f(1.0F, 2.0F, 3.0F), renderer.GetLocalAABB().GetCenter());
        EXPECT_EQ(Vector3f(1.0F, 1.0F, 1.0F), renderer.GetLocalAABB().GetExtent());
    }
} // namespace
