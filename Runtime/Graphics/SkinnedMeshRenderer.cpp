#include "Runtime/Graphics/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/EventManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Interfaces/ClothBase.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/MatrixKernels.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshSkinning.h"
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectSearch.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/zevuvaz/SkinMatricesStandIn.h"

namespace
{
    const float kBlendShapeWeightEpsilon = 0.0001F;
    const int kAnimatorClassID = 95;
    // Instruction blocks up to this size (with alignment slack) live on the stack.
    const size_t kStackInstructionBytes = 1999;

    void DeformSkinnedMeshGeometryJob(GeometryJobData* data)
    {
        // The job data heads the record.
        DeformSkinnedMeshJob(reinterpret_cast<SkinMeshInfo*>(data));
    }

    void DeformSkinnedMeshDispatcherJob(void* info)
    {
        DeformSkinnedMeshJob(static_cast<SkinMeshInfo*>(info));
    }

    int BonesPerVertexFor(int quality)
    {
        if (quality != 0)
            return quality;
        QualitySettings* settings = GetQualitySettingsPtr();
        return settings != nullptr ? settings->GetCurrent().blendWeights : 1;
    }
}

SkinnedMeshRenderer::SkinnedMeshRenderer(MemLabelIdentifier label, ObjectCreationMode mode)
    : Renderer(kRendererUnknown, label, mode)
    , m_RootBone(0)
    , m_Quality(0)
    , m_BlendShapeWeights(label)
    , m_CachedAnimator(nullptr)
    , m_SkeletonIndices(label)
    , m_RootSkeletonIndex(0)
    , m_GeometryJobFence(0)
    , m_VertexBuffer(nullptr)
    , m_VertexBufferMode(-1)
    , m_CpuSkinnedVertices(label)
    , m_ChannelMask(0)
    , m_Cloth(nullptr)
    , m_SkinPoseBuffer(nullptr)
    , m_ActiveNode(this)
{
}

Object* SkinnedMeshRenderer::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<SkinnedMeshRenderer>(label, mode);
}

void SkinnedMeshRenderer::RegisterClass()
{
    if (Object::ClassIDToRTTI(Renderer::GetClassIDStatic()) == nullptr)
        Renderer::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Renderer::GetClassIDStatic(), "SkinnedMeshRenderer", (int)sizeof(SkinnedMeshRenderer),
                          &SkinnedMeshRenderer::PRODUCE, false, true);
}

void RegisterClass_SkinnedMeshRenderer()
{
    RegisterInitializeClassCallback(SkinnedMeshRenderer::GetClassIDStatic(), &SkinnedMeshRenderer::RegisterClass, nullptr, nullptr, nullptr);
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    // The main-thread clean-up let go of all of it already; the destructor
    // may run on the batch-delete thread, where neither the lists, the
    // animator nor the device are its own.
    if (Thread::CurrentThreadIsMainThread())
        ReleaseMainThreadState();
}

void SkinnedMeshRenderer::MainThreadCleanup()
{
    ReleaseMainThreadState();
    Renderer::MainThreadCleanup();
}

void SkinnedMeshRenderer::ReleaseMainThreadState()
{
    RemoveFromActiveList();
    ClearCachedAnimatorBinding();
    SyncFence(m_SkinMatricesFence);
    if (IsGfxDevice())
    {
        GfxDevice& device = GetGfxDevice();
        EndCurrentSkinningInstance();
        if (m_VertexBuffer != nullptr)
            device.DeleteBuffer(m_VertexBuffer);
        if (m_SkinPoseBuffer != nullptr)
            device.DeleteGPUSkinPoseBuffer(m_SkinPoseBuffer);
        m_VertexBuffer = nullptr;
        m_SkinPoseBuffer = nullptr;
    }
}

// ---------------------------------------------------------------- the active list

SkinnedMeshRenderer::ActiveList& SkinnedMeshRenderer::GetActiveSkinnedMeshes()
{
    static ActiveList list;
    return list;
}

void SkinnedMeshRenderer::AddToActiveList()
{
    if (!m_ActiveNode.IsInList())
        GetActiveSkinnedMeshes().push_back(m_ActiveNode);
}

void SkinnedMeshRenderer::RemoveFromActiveList()
{
    m_ActiveNode.RemoveFromList();
}

// ---------------------------------------------------------------- settings

Mesh* SkinnedMeshRenderer::GetMesh() const
{
    return m_Mesh;
}

void SkinnedMeshRenderer::SetMesh(Mesh* mesh)
{
    ClearCachedAnimatorBinding();
    m_Mesh = PPtr<Mesh>(mesh);
}

Transform& SkinnedMeshRenderer::GetActualRootBoneFromAnyThread() const
{
    if (Object* object = Object::IDToPointer(m_RootBone))
        if (Transform* root = dynamic_instanceID_cast_object<Transform>(object))
            return *root;
    return GetComponentTransform();
}

Transform& SkinnedMeshRenderer::GetActualRootBone() const
{
    return GetActualRootBoneFromAnyThread();
}

void SkinnedMeshRenderer::SetRootBone(Transform* root)
{
    m_RootBone = root != nullptr ? root->GetInstanceID() : 0;
}

// ---------------------------------------------------------------- blend shapes

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float value)
{
    Mesh* mesh = GetMesh();
    const int channelCount = mesh != nullptr ? (int)mesh->GetBlendShapeData().channels.size() : 0;
    if (index < 0 || index >= channelCount)
    {
        ErrorString(Format("Array index (%d) is out of bounds (size=%d)", index, channelCount).c_str());
        return;
    }
    if ((int)m_BlendShapeWeights.size() < channelCount)
    {
        const size_t oldSize = m_BlendShapeWeights.size();
        m_BlendShapeWeights.resize_uninitialized(channelCount);
        std::fill(m_BlendShapeWeights.begin() + oldSize, m_BlendShapeWeights.end(), 0.0F);
    }
    m_BlendShapeWeights[index] = value;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const
{
    return index >= 0 && index < (int)m_BlendShapeWeights.size() ? m_BlendShapeWeights[index] : 0.0F;
}

int SkinnedMeshRenderer::GetActiveBlendShapeCount() const
{
    Mesh* mesh = GetMesh();
    if (mesh == nullptr)
        return 0;
    const int count = std::min((int)mesh->GetBlendShapeData().channels.size(), (int)m_BlendShapeWeights.size());
    for (int i = count; i-- > 0;)
        if (m_BlendShapeWeights[i] > kBlendShapeWeightEpsilon)
            return i + 1;
    return 0;
}

// ---------------------------------------------------------------- GPU skinning and cloth

bool SkinnedMeshRenderer::DoesQualifyForGPUSkinning() const
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return m_Cloth == nullptr && m_SkinPoseBuffer != nullptr && settings != nullptr && settings->gpuSkinning && GetGraphicsCaps().hasGPUSkinning;
}

void SkinnedMeshRenderer::ReadSkinningDataForCloth(SkinMeshInfo& info, bool updateInPlace)
{
    IPhysics* physics = GetIPhysics();
    if (m_Cloth == nullptr || physics == nullptr)
        return;
    uint8_t* vertices = static_cast<uint8_t*>(info.outVertices);
    void* normals = info.skinNormals ? vertices + info.normalOffset : nullptr;
    void* tangents = info.skinTangents ? vertices + info.tangentOffset : nullptr;
    physics->SetUpSkinnedBuffersOnSkinnedCloth(*m_Cloth, vertices, normals, tangents, (size_t)info.outStride, updateInPlace);
}

void SkinnedMeshRenderer::UploadCloths(const std::vector<SkinnedMeshRenderer*>& renderers)
{
    GfxDevice& device = GetGfxDevice();
    for (SkinnedMeshRenderer* renderer : renderers)
    {
        if (renderer->m_CpuSkinnedVertices.empty())
            continue;
        const size_t size = renderer->m_CpuSkinnedVertices.size();
        if (renderer->m_VertexBuffer != nullptr)
        {
            renderer->EndCurrentSkinningInstance();
            if (void* target = device.BeginBufferWrite(renderer->m_VertexBuffer, 0, size))
            {
                std::memcpy(target, renderer->m_CpuSkinnedVertices.data(), size);
                device.EndBufferWrite(renderer->m_VertexBuffer, size);
            }
        }
        if (renderer->m_Cloth != nullptr)
        {
            AABB local;
            TransformAABB(renderer->m_Cloth->GetWorldBounds(), renderer->GetActualRootBone().GetWorldToLocalMatrix(), local);
            // SetLocalAABB reports the change (BoundsChanged).
            renderer->SetLocalAABB(local);
        }
    }
}

// ---------------------------------------------------------------- the animator binding

void SkinnedMeshRenderer::CreateCachedAnimatorBinding()
{
    ClearCachedAnimatorBinding();
    Mesh* mesh = GetMesh();
    if (mesh == nullptr)
        return;
    const int boneCount = (int)mesh->GetBindPose().size();
    if ((int)mesh->GetBoneNameHashes().size() != boneCount)
    {
        DebugStringToFile("Bones do not match bindpose.", 0, __FILE__, __LINE__, kError, mesh->GetInstanceID());
        return;
    }
    Zuvev::Component* animator = FindAncestorComponentExactTypeImpl(GetGameObject(), kAnimatorClassID);
    if (animator == nullptr || GetIAnimation() == nullptr)
        return;
    SyncFence(m_SkinMatricesFence);

    uint16_t rootIndex = 0;
    if (&animator->GetGameObject() != &GetGameObject())
    {
        uint32_t hash = mesh->GetRootBoneNameHash();
        if (hash == 0)
        {
            const std::string path = CalculateTransformPath(GetComponentTransform(), &animator->GetComponentTransform());
            hash = CRCDone(CRCFeed(CRCBegin(), path.data(), path.size()));
        }
        if (hash == 0 || !ZevuvazAnimation::PathHashesToIndices(*animator, &hash, 1, &rootIndex))
            return;
    }
    m_CachedAnimator = animator;
    m_RootSkeletonIndex = rootIndex;
    m_SkeletonIndices.resize_uninitialized(boneCount);
    if (boneCount > 0 && !ZevuvazAnimation::PathHashesToIndices(*animator, mesh->GetBoneNameHashes().data(), boneCount, m_SkeletonIndices.data()))
        m_SkeletonIndices.clear();
    animator->AddEvent(&SkinnedMeshRenderer::AnimatorModifiedCallback, this);
}

void SkinnedMeshRenderer::ClearCachedAnimatorBinding()
{
    if (m_CachedAnimator == nullptr)
        return;
    m_CachedAnimator->RemoveEvent(&SkinnedMeshRenderer::AnimatorModifiedCallback, this);
    SyncFence(m_SkinMatricesFence);
    m_SkeletonIndices.clear();
    m_RootSkeletonIndex = 0;
    m_CachedAnimator = nullptr;
}

void SkinnedMeshRenderer::AnimatorModifiedCallback(void* renderer, void* /*animator*/, int eventCode)
{
    // A destroyed animator drops the binding too: it must not be read again.
    if (eventCode == kAnimatorClearEvent || eventCode == kWillDestroyEvent)
        static_cast<SkinnedMeshRenderer*>(renderer)->ClearCachedAnimatorBinding();
}

CalculateSkinMatricesTask* SkinnedMeshRenderer::CreateSkinMatricesTask(Matrix4x4f* out, int count, bool attachMeshData, bool posesOnly)
{
    if (m_CachedAnimator == nullptr)
        CreateCachedAnimatorBinding();
    if (m_CachedAnimator == nullptr || gCalculateAnimatorSkinMatricesFunc == nullptr)
        return nullptr;
    // An emptied index array (bones not in the skeleton) is no binding either.
    if ((int)m_SkeletonIndices.size() < count)
        return nullptr;
    void* memory = ZUVEV_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(CalculateSkinMatricesTask), 16);
    CalculateSkinMatricesTask* task = new (memory) CalculateSkinMatricesTask();
    task->animator = m_CachedAnimator;
    task->skeletonIndices = m_SkeletonIndices.data();
    task->rootIndex = m_RootSkeletonIndex;
    task->boneCount = (uint32_t)count;
    task->sharedMeshData = attachMeshData ? GetMesh()->AcquireSharedMeshData() : nullptr;
    task->posesOnly = posesOnly;
    task->outMatrices = out;
    return task;
}

void SkinnedMeshRenderer::RunSkinMatricesTask(void* userData)
{
    CalculateSkinMatricesTask* task = static_cast<CalculateSkinMatricesTask*>(userData);
    if (gCalculateAnimatorSkinMatricesFunc != nullptr)
        gCalculateAnimatorSkinMatricesFunc(task);
    if (task->sharedMeshData != nullptr)
        task->sharedMeshData->Release(kMemVertexData);
    task->~CalculateSkinMatricesTask();
    ZUVEV_FREE(kMemTempJobAlloc, task);
}

// ---------------------------------------------------------------- bone matrices

bool SkinnedMeshRenderer::CalculateAnimatedPoses(Matrix4x4f* out, int count)
{
    Mesh* mesh = GetMesh();
    if (m_Bones.empty())
    {
        if (mesh == nullptr || mesh->GetBindPose().empty())
            return false;
        CalculateSkinMatricesTask* task = CreateSkinMatricesTask(out, count, false, true);
        if (task == nullptr)
            return false;
        RunSkinMatricesTask(task);
        return true;
    }
    if (count < 1 || count > (int)m_Bones.size())
        return false;
    bool anyBone = false;
    for (int i = 0; i < count; ++i)
    {
        Transform* bone = m_Bones[i];
        if (bone != nullptr)
        {
            out[i] = bone->GetLocalToWorldMatrix();
            anyBone = true;
        }
        else
            out[i].SetIdentity();
    }
    return anyBone;
}

bool SkinnedMeshRenderer::CalculateSkinningMatrices(const Matrix4x4f& root, Matrix4x4f* out, int count)
{
    Mesh* mesh = GetMesh();
    if (mesh == nullptr || count <= 0 || count > (int)mesh->GetBindPose().size())
        return false;
    dynamic_array<Matrix4x4f> poses(kMemTempAlloc);
    poses.resize_uninitialized(count);
    if (!CalculateAnimatedPoses(poses.data(), count))
        return false;
    MultiplyMatrixArrayWithBase4x4_NEON(&root, poses.data(), mesh->GetBindPose().data(), out, (size_t)count);
    return true;
}

// ---------------------------------------------------------------- preparation

SkinMeshInfo* SkinnedMeshRenderer::PrepareSkinCommon(unsigned flags, JobBatchDispatcher* dispatcher)
{
    Mesh* mesh = GetMesh();
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return nullptr;

    const int activeBlendShapes = GetActiveBlendShapeCount();
    int boneCount = (int)mesh->GetBindPose().size();
    if (boneCount > 0 && !mesh->VerifyBoneIndices(boneCount))
    {
        DebugStringToFile("Bone influences do not match bones.", 0, __FILE__, __LINE__, kError, GetInstanceID());
        return nullptr;
    }

    bool skinBones = false;
    bool applyBlendShapes = false;
    bool onGPU = false;
    if (boneCount > 0 && !mesh->GetSkin().empty())
    {
        if (!m_Bones.empty())
            skinBones = true;
        else
        {
            if (m_CachedAnimator == nullptr)
                CreateCachedAnimatorBinding();
            skinBones = m_CachedAnimator != nullptr && (int)m_SkeletonIndices.size() == boneCount;
        }
    }
    if (skinBones)
    {
        applyBlendShapes = activeBlendShapes > 0;
        if ((flags & kSkinAllowGPU) != 0 && activeBlendShapes == 0)
        {
            if (m_SkinPoseBuffer == nullptr && m_Cloth == nullptr && IsGfxDevice() && GetGraphicsCaps().hasGPUSkinning)
                m_SkinPoseBuffer = GetGfxDevice().CreateGPUSkinPoseBuffer();
            onGPU = DoesQualifyForGPUSkinning();
        }
    }
    else
    {
        boneCount = 0;
        applyBlendShapes = !mesh->GetBlendShapeData().channels.empty();
    }
    const int blendShapeCount = applyBlendShapes ? activeBlendShapes : 0;

    const VertexData& vertexData = mesh->GetVertexData();
    m_ChannelMask = vertexData.GetChannelMask();
    SkinMeshInfo* info = SkinMeshInfo::Allocate(boneCount, blendShapeCount);
    info->boneCount = boneCount;
    info->blendshapeCount = blendShapeCount;
    info->vertexCount = (int)mesh->GetVertexCount();
    info->skinOnGPU = onGPU;

    if (skinBones)
    {
        info->bonesPerVertex = (uint32_t)BonesPerVertexFor(m_Quality);
        info->compactSkin = mesh->GetSkinInfluence((int)info->bonesPerVertex);
        const Matrix4x4f root = GetActualRootBone().GetWorldToLocalMatrixNoScale();
        if (!m_Bones.empty())
        {
            if (!CalculateSkinningMatrices(root, info->cachedPose, boneCount))
            {
                SkinMeshInfo::Deallocate(info);
                return nullptr;
            }
        }
        else
        {
            CalculateSkinMatricesTask* task = CreateSkinMatricesTask(info->cachedPose, boneCount, true, false);
            if (task == nullptr)
            {
                SkinMeshInfo::Deallocate(info);
                return nullptr;
            }
            // The task must finish before its result is read by the skinning.
            JobFence& poseFence = ZevuvazAnimation::GetReadWriteGlobalSpaceSkeletonPoseFence(*m_CachedAnimator);
            JobFence fence;
            if (dispatcher != nullptr)
                dispatcher->ScheduleJobDependsInternal(fence, &SkinnedMeshRenderer::RunSkinMatricesTask, task, poseFence);
            else
                ScheduleJobDependsInternal(fence, &SkinnedMeshRenderer::RunSkinMatricesTask, task, poseFence, kJobPriorityNormal);
            poseFence = fence;
            m_SkinMatricesFence = fence;
            info->fence = fence;
        }
    }
    else if (m_Cloth != nullptr)
    {
        const Vector3f scale = GetActualRootBone().GetWorldScaleLossy();
        info->cachedPose->SetScale(scale);
    }
    else
        info->cachedPose = nullptr;

    if (applyBlendShapes)
    {
        std::memcpy(info->blendshapeWeights, m_BlendShapeWeights.data(), sizeof(float) * blendShapeCount);
        info->blendshapes = &mesh->GetBlendShapeData();
    }

    const StreamInfo& stream = vertexData.GetStream(0);
    info->inVertices = vertexData.GetDataPtr() + stream.offset;
    info->inStride = stream.stride;
    info->outStride = stream.stride;

    if ((flags & kSkinLeaveVertexBuffer) == 0)
    {
        GfxDevice& device = GetGfxDevice();
        if (m_VertexBuffer == nullptr)
            m_VertexBuffer = device.CreateVertexBuffer();
        const int mode = onGPU ? kGfxBufferModeStreamOut : device.GetRenderer() == 0 ? kGfxBufferModeCircular : kGfxBufferModeDynamic;
        const size_t size = (size_t)stream.stride * info->vertexCount;
        if (m_VertexBuffer != nullptr && (mode != m_VertexBufferMode || size != m_VertexBuffer->GetBufferSize()))
        {
            // The last frame's job may still be writing into the buffer.
            EndCurrentSkinningInstance();
            device.UpdateBuffer(m_VertexBuffer, (GfxBufferMode)mode, kGfxBufferLabelDefault, size, nullptr, 0);
            m_VertexBufferMode = mode;
        }
    }
    if (onGPU)
        return info;

    const ChannelInfo& normal = vertexData.GetChannel(kShaderChannelNormal);
    const ChannelInfo& tangent = vertexData.GetChannel(kShaderChannelTangent);
    info->skinNormals = normal.IsValid();
    info->normalOffset = normal.offset;
    info->skinTangents = tangent.IsValid();
    info->tangentOffset = tangent.offset;
    if ((flags & kSkinToCpuCopy) != 0)
    {
        m_CpuSkinnedVertices.resize_uninitialized((size_t)info->vertexCount * stream.stride);
        info->outVertices = m_CpuSkinnedVertices.data();
    }
    return info;
}

SkinMeshInfo* SkinnedMeshRenderer::PrepareSkinGPU(unsigned flags, JobBatchDispatcher* dispatcher)
{
    SkinMeshInfo* info = PrepareSkinCommon(flags, dispatcher);
    if (info != nullptr && info->skinOnGPU)
        info->gpuSkinSourceBuffer = GetMesh()->QueryGpuSkinSourceBuffer((int)info->bonesPerVertex);
    return info;
}

SkinMeshInfo* SkinnedMeshRenderer::PrepareSkinCustom(const Matrix4x4f& root)
{
    Mesh* mesh = GetMesh();
    if (mesh == nullptr || mesh->GetBindPose().empty() || mesh->GetSkin().empty())
        return nullptr;
    const int boneCount = (int)mesh->GetBindPose().size();
    if (m_Bones.empty())
    {
        if (m_CachedAnimator == nullptr)
            CreateCachedAnimatorBinding();
        if (m_CachedAnimator == nullptr)
            return nullptr;
    }
    SkinMeshInfo* info = SkinMeshInfo::Allocate(boneCount, GetActiveBlendShapeCount());
    info->boneCount = boneCount;
    info->blendshapeCount = GetActiveBlendShapeCount();
    info->vertexCount = (int)mesh->GetVertexCount();
    info->bonesPerVertex = (uint32_t)BonesPerVertexFor(m_Quality);
    info->compactSkin = mesh->GetSkinInfluence((int)info->bonesPerVertex);
    if (!CalculateSkinningMatrices(root, info->cachedPose, boneCount))
    {
        SkinMeshInfo::Deallocate(info);
        return nullptr;
    }
    return info;
}

// ---------------------------------------------------------------- skinning

void SkinnedMeshRenderer::EndCurrentSkinningInstance()
{
    if (m_GeometryJobFence == 0)
        return;
    GetGfxDevice().PutGeometryJobFence(m_GeometryJobFence);
    m_GeometryJobFence = 0;
}

void SkinnedMeshRenderer::SkinMesh(SkinMeshInfo* info, bool lastOnGPU, GfxDevice& device, GeometryJobInstruction* instructions,
                                   unsigned& instructionCount)
{
    EndCurrentSkinningInstance();
    Mesh* mesh = GetMesh();
    if (info->skinOnGPU)
    {
        SyncFence(info->fence);
        device.UpdateSkinPoseBuffer(m_SkinPoseBuffer, info->cachedPose, info->boneCount);
        const uint32_t streamChannels = mesh->GetVertexData().GetStream(0).channelMask;
        MeshBuffers buffers;
        mesh->GetMeshBuffers(buffers, streamChannels);
        device.SkinOnGPU(buffers.vertexStreams[0], info->gpuSkinSourceBuffer, m_SkinPoseBuffer, m_VertexBuffer, info->vertexCount,
                         (int)info->bonesPerVertex, streamChannels, lastOnGPU);
        GfxDeviceStats::DrawStats& stats = device.GetFrameStats().m_Draw;
        stats.calls += 1;
        stats.vertices += info->vertexCount;
        SkinMeshInfo::Deallocate(info);
        return;
    }
    info->sharedMeshData = mesh->AcquireSharedMeshData();
    m_GeometryJobFence = device.GetGeometryJobIDs().CreateID();
    GeometryJobInstruction& instruction = instructions[instructionCount++];
    instruction = GeometryJobInstruction();
    instruction.fence = m_GeometryJobFence;
    instruction.data = &info->geometryJobData;
    instruction.vertexBuffer = m_VertexBuffer;
    instruction.vertexSize = m_VertexBuffer != nullptr ? (uint32_t)m_VertexBuffer->GetBufferSize() : 0;
}

void SkinnedMeshRenderer::UpdateAllSkinnedMeshes(int updateType, std::vector<SkinnedMeshRenderer*>* outRenderers)
{
    if (outRenderers != nullptr)
        outRenderers->clear();
    ActiveList& list = GetActiveSkinnedMeshes();
    size_t count = 0;
    for (ActiveList::iterator it = list.begin(); it != list.end(); ++it)
        ++count;
    if (count == 0)
        return;

    dynamic_array<SkinMeshInfo*> records(kMemTempAlloc);
    dynamic_array<SkinnedMeshRenderer*> renderers(kMemTempAlloc);
    records.reserve(count);
    renderers.reserve(count);
    JobBatchDispatcher dispatcher;
    const bool frameUpdate = updateType == kUpdateFrame;
    SkinMeshInfo* lastOnGPU = nullptr;
    for (ActiveList::iterator it = list.begin(); it != list.end(); ++it)
    {
        SkinnedMeshRenderer* renderer = it->GetData();
        if ((renderer->m_Cloth == nullptr) != frameUpdate)
            continue;
        SkinMeshInfo* info = renderer->PrepareSkinGPU(frameUpdate ? kSkinAllowGPU : kSkinToCpuCopy, &dispatcher);
        if (info == nullptr)
            continue;
        info->freeAfterJob = renderer->m_Cloth == nullptr;
        if (info->skinOnGPU)
            lastOnGPU = info;
        records.push_back(info);
        renderers.push_back(renderer);
    }
    dispatcher.KickJobs();

    if (frameUpdate && !records.empty())
    {
        GfxDevice& device = GetGfxDevice();
        const size_t bytes = sizeof(GeometryJobInstruction) * records.size();
        alignas(16) uint8_t stackBlock[kStackInstructionBytes];
        void* heapBlock = nullptr;
        void* block = stackBlock;
        if (bytes + 15 > kStackInstructionBytes)
            block = heapBlock = ZUVEV_MALLOC_ALIGNED(kMemTempAlloc, bytes, 16);
        GeometryJobInstruction* instructions = static_cast<GeometryJobInstruction*>(block);
        unsigned filled = 0;
        for (size_t i = 0; i < records.size(); ++i)
        {
            SkinMeshInfo* info = records[i];
            renderers[i]->SkinMesh(info, info == lastOnGPU, device, instructions, filled);
        }
        if (filled > 0)
            device.ScheduleGeometryJobsInternal(&DeformSkinnedMeshGeometryJob, instructions, filled);
        if (heapBlock != nullptr)
            ZUVEV_FREE(kMemTempAlloc, heapBlock);
    }
    else if (!frameUpdate && !records.empty())
    {
        dynamic_array<JobFence> fences(kMemTempAlloc);
        fences.resize_initialized(records.size(), JobFence());
        for (size_t i = 0; i < records.size(); ++i)
            dispatcher.ScheduleJob(fences[i], &DeformSkinnedMeshDispatcherJob, records[i]);
        dispatcher.KickJobs();
        for (size_t i = 0; i < records.size(); ++i)
        {
            SyncFence(fences[i]);
            renderers[i]->ReadSkinningDataForCloth(*records[i], false);
            SkinMeshInfo::Deallocate(records[i]);
        }
    }

    if (outRenderers != nullptr)
        outRenderers->assign(renderers.begin(), renderers.end());
}
