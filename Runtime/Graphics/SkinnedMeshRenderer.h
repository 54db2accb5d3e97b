#pragma once
// The renderer of a mesh deformed by bones and blend shapes: its per-frame
// deformation. Every active skinned renderer (the active list) prepares one
// SkinMeshInfo a frame, with bone matrices from its explicit bone transforms
// or from the nearest Animator's skeleton through a cached binding; the
// deformation then runs as a device geometry job writing straight into the
// renderer's vertex buffer, or on the GPU. Renderers driven by cloth are
// skinned in a pass of their own for the physics module.
//
// Class 137 has a factory (the cloth finds its renderer by the class) but no
// serialized fields of its own: no data makes one, and the active list is
// empty in the player, where the frame update still runs every frame. Its
// serialized form, bounds computation and drawing are not part of this
// engine: it draws nothing, and a derived class made from code supplies the
// drawing.
//
// Threads: main thread; the bone-matrix tasks and the deformation run as jobs.

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Matrix4x4.h"

class GfxBuffer;
class GfxDevice;
class GPUSkinPoseBuffer;
class JobBatchDispatcher;
class Mesh;
class Transform;
namespace Zuvev
{
class ClothBase;
}
struct CalculateSkinMatricesTask;
struct GeometryJobInstruction;
struct SkinMeshInfo;

class SkinnedMeshRenderer : public Renderer
{
public:
    typedef List<ListNode<SkinnedMeshRenderer> > ActiveList;

    // Flags of PrepareSkinCommon and PrepareSkinGPU.
    enum
    {
        kSkinLeaveVertexBuffer = 1,
        kSkinToCpuCopy = 2,
        kSkinAllowGPU = 8,
    };
    // Update types of UpdateAllSkinnedMeshes.
    enum
    {
        kUpdateClothPass = 0,
        kUpdateFrame = 1,
    };

    SkinnedMeshRenderer(MemLabelIdentifier label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;
    static int GetClassIDStatic() { return 137; }
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    void Render(int, const ChannelAssigns&) override {}
    // Leaves the active list and the animator, and frees the device buffers.
    void MainThreadCleanup() override;

    // ---- the active list
    static ActiveList& GetActiveSkinnedMeshes();
    void AddToActiveList();
    void RemoveFromActiveList();
    bool IsInActiveList() const { return m_ActiveNode.IsInList(); }

    // ---- the per-frame pipeline
    // Frame update (kUpdateFrame, renderers without cloth): one geometry job
    // per record, or GPU skinning. Cloth pass (kUpdateClothPass, renderers
    // with cloth): dispatcher jobs into the CPU copies, then the cloths get
    // the vertices. outRenderers (may be null) gets the renderers that
    // produced records, in list order.
    static void UpdateAllSkinnedMeshes(int updateType, std::vector<SkinnedMeshRenderer*>* outRenderers = nullptr);
    // After the cloth simulation: each CPU copy into its vertex buffer, and
    // the local bounds from the cloth's world bounds.
    static void UploadCloths(const std::vector<SkinnedMeshRenderer*>& renderers);

    SkinMeshInfo* PrepareSkinGPU(unsigned flags, JobBatchDispatcher* dispatcher);
    // The record of this frame's deformation; null when there is nothing to
    // skin or an error was logged. The dispatcher may be null.
    SkinMeshInfo* PrepareSkinCommon(unsigned flags, JobBatchDispatcher* dispatcher);
    // A record with the bone matrices under the root, and the influences;
    // the caller fills the rest and frees it. Null without bind poses, bone
    // weights or a binding.
    SkinMeshInfo* PrepareSkinCustom(const Matrix4x4f& root);
    // A GPU record is skinned and freed here; a CPU record takes the next
    // instruction (instructionCount grows by one).
    void SkinMesh(SkinMeshInfo* info, bool lastOnGPU, GfxDevice& device, GeometryJobInstruction* instructions, unsigned& instructionCount);
    // Hands the last CPU skinning job's fence to the device.
    void EndCurrentSkinningInstance();

    // ---- bone matrices
    // The bones' world matrices (identity for a missing bone transform), or
    // the animator's global-space poses; false when there were none.
    bool CalculateAnimatedPoses(Matrix4x4f* out, int count);
    // out[i] = root × pose[i] × bindPose[i].
    bool CalculateSkinningMatrices(const Matrix4x4f& root, Matrix4x4f* out, int count);
    // A new task ("TempJobAlloc"), making the binding first when it is empty;
    // null without a binding or a task function.
    CalculateSkinMatricesTask* CreateSkinMatricesTask(Matrix4x4f* out, int count, bool attachMeshData, bool posesOnly);
    // Runs a task and frees it (the job function of the tasks).
    static void RunSkinMatricesTask(void* task);

    // ---- the animator binding
    void CreateCachedAnimatorBinding();
    void ClearCachedAnimatorBinding();
    static void AnimatorModifiedCallback(void* renderer, void* animator, int eventCode);
    Zuvev::Component* GetCachedAnimator() const { return m_CachedAnimator; }
    const dynamic_array<uint16_t>& GetCachedSkeletonIndices() const { return m_SkeletonIndices; }
    uint16_t GetCachedRootSkeletonIndex() const { return m_RootSkeletonIndex; }

    // ---- blend shapes
    // Stored unclamped; an index past the mesh's channels logs an error.
    void SetBlendShapeWeight(int index, float value);
    float GetBlendShapeWeight(int index) const;
    // 1 + the last weight above 0.0001 among the mesh's channels, or 0.
    int GetActiveBlendShapeCount() const;

    // ---- cloth and GPU skinning
    void ReadSkinningDataForCloth(SkinMeshInfo& info, bool updateInPlace);
    bool DoesQualifyForGPUSkinning() const;
    // Not owned; null for none.
    void SetCloth(Zuvev::ClothBase* cloth) { m_Cloth = cloth; }
    Zuvev::ClothBase* GetCloth() const { return m_Cloth; }

    // ---- settings
    Mesh* GetMesh() const;
    void SetMesh(Mesh* mesh);
    const std::vector<PPtr<Transform> >& GetBones() const { return m_Bones; }
    void SetBones(const std::vector<PPtr<Transform> >& bones) { m_Bones = bones; }
    // The root bone's transform (looked up without loading), or the renderer's own.
    Transform& GetActualRootBone() const;
    Transform& GetActualRootBoneFromAnyThread() const;
    void SetRootBone(Transform* root);
    // 0: the quality level's blend weights.
    int GetQuality() const { return m_Quality; }
    void SetQuality(int quality) { m_Quality = quality; }

    GfxBuffer* GetSkinnedVertexBuffer() const { return m_VertexBuffer; }
    const dynamic_array<uint8_t>& GetCpuSkinnedVertices() const { return m_CpuSkinnedVertices; }
    uint32_t GetSkinnedChannelMask() const { return m_ChannelMask; }
    uint32_t GetGeometryJobFence() const { return m_GeometryJobFence; }
    GPUSkinPoseBuffer* GetSkinPoseBuffer() const { return m_SkinPoseBuffer; }

private:
    void ReleaseMainThreadState();

    PPtr<Mesh> m_Mesh;
    std::vector<PPtr<Transform> > m_Bones;
    int m_RootBone;
    int m_Quality;
    dynamic_array<float> m_BlendShapeWeights;

    Zuvev::Component* m_CachedAnimator;
    dynamic_array<uint16_t> m_SkeletonIndices;
    uint16_t m_RootSkeletonIndex;
    JobFence m_SkinMatricesFence;

    uint32_t m_GeometryJobFence;
    GfxBuffer* m_VertexBuffer;
    int m_VertexBufferMode;
    dynamic_array<uint8_t> m_CpuSkinnedVertices;
    uint32_t m_ChannelMask;
    Zuvev::ClothBase* m_Cloth;
    GPUSkinPoseBuffer* m_SkinPoseBuffer;
    ListNode<SkinnedMeshRenderer> m_ActiveNode;
};

void RegisterClass_SkinnedMeshRenderer();
