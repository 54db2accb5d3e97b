#include "Runtime/zevuvaz/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace math
{
trsX invMul(const trsX& parent, const trsX& global)
{
    const float4 conj = quatConj(parent.q);
    return trsX(quatMulVec(conj, global.t - parent.t) / parent.s, normalize(quatMul(conj, global.q)),
                global.s / parent.s);
}

namespace
{
inline float4 mulMatrix(const affineX& m, float4 v)
{
    return m.c0 * float4(v.v[0]) + m.c1 * float4(v.v[1]) + m.c2 * float4(v.v[2]);
}
}

affineX mul(const affineX& parent, const affineX& child)
{
    affineX r;
    r.c0 = mulMatrix(parent, child.c0);
    r.c1 = mulMatrix(parent, child.c1);
    r.c2 = mulMatrix(parent, child.c2);
    r.t = parent.t + mulMatrix(parent, child.t);
    r.t.v[3] = 1.0F;
    return r;
}

affineX invMul(const affineX& parent, const affineX& global)
{
    // The inverse matrix's rows are the cross products of the columns over
    // the determinant.
    const float4 r0 = cross(parent.c1, parent.c2);
    const float4 r1 = cross(parent.c2, parent.c0);
    const float4 r2 = cross(parent.c0, parent.c1);
    const float det = dot3(parent.c0, r0);
    affineX inverse;
    if (std::fabs(det) < 1e-6F)
    {
        inverse.c0 = float4(1.0F, 0.0F, 0.0F, 0.0F);
        inverse.c1 = float4(0.0F, 1.0F, 0.0F, 0.0F);
        inverse.c2 = float4(0.0F, 0.0F, 1.0F, 0.0F);
    }
    else
    {
        const float4 k(1.0F / det);
        const float4 a = r0 * k, b = r1 * k, c = r2 * k;
        inverse.c0 = float4(a.v[0], b.v[0], c.v[0], 0.0F);
        inverse.c1 = float4(a.v[1], b.v[1], c.v[1], 0.0F);
        inverse.c2 = float4(a.v[2], b.v[2], c.v[2], 0.0F);
    }
    affineX r;
    r.c0 = mulMatrix(inverse, global.c0);
    r.c1 = mulMatrix(inverse, global.c1);
    r.c2 = mulMatrix(inverse, global.c2);
    r.t = mulMatrix(inverse, global.t - parent.t);
    r.t.v[3] = 1.0F;
    return r;
}

}

namespace zevuvaz
{
namespace skeleton
{
namespace
{
template<class T>
T IdentityOf();
template<>
math::trsX IdentityOf<math::trsX>() { return math::trsX(); }
template<>
math::affineX IdentityOf<math::affineX>()
{
    math::affineX x;
    x.c0 = math::float4(1.0F, 0.0F, 0.0F, 0.0F);
    x.c1 = math::float4(0.0F, 1.0F, 0.0F, 0.0F);
    x.c2 = math::float4(0.0F, 0.0F, 1.0F, 0.0F);
    x.t = math::float4(0.0F, 0.0F, 0.0F, 1.0F);
    return x;
}

inline const math::trsX& Convert(const math::trsX& x, const math::trsX*) { return x; }
inline math::affineX Convert(const math::trsX& x, const math::affineX*) { return math::toAffine(x); }

template<class D>
void CopyPrefix(const SkeletonPose& source, SkeletonPoseT<D>& destination)
{
    const uint32_t count = std::min(source.m_NodeCount, destination.m_NodeCount);
    const math::trsX* from = source.m_Transforms.Get();
    D* to = destination.m_Transforms.Get();
    for (uint32_t i = 0; i < count; ++i)
        to[i] = Convert(from[i], to);
}

template<class D>
void CopyIndexed(const SkeletonPose& source, SkeletonPoseT<D>& destination, uint32_t count, const int32_t* index)
{
    count = std::min(count, source.m_NodeCount);
    const math::trsX* from = source.m_Transforms.Get();
    D* to = destination.m_Transforms.Get();
    for (uint32_t i = 0; i < count; ++i)
        if (index[i] >= 0 && (uint32_t)index[i] < destination.m_NodeCount)
            to[index[i]] = Convert(from[i], to);
}

inline int32_t Parent(const Skeleton& skeleton, int32_t index) { return skeleton.m_Nodes[index].m_Parent; }
}

bool SkeletonIsValid(const Skeleton& skeleton)
{
    if (skeleton.m_NodeCount == 0)
        return true;
    if (skeleton.m_Nodes.IsNull() || skeleton.m_NodeIDs.IsNull())
        return false;
    if (skeleton.m_AxesCount > 0 && skeleton.m_Axes.IsNull())
        return false;
    for (uint32_t i = 0; i < skeleton.m_NodeCount; ++i)
    {
        const SkeletonNode& node = skeleton.m_Nodes[i];
        if (i == 0 ? node.m_Parent != -1 : (node.m_Parent < 0 || (uint32_t)node.m_Parent >= i))
            return false;
        if (node.m_AxesIndex < -1 || (node.m_AxesIndex >= 0 && (uint32_t)node.m_AxesIndex >= skeleton.m_AxesCount))
            return false;
    }
    return true;
}

Skeleton* CreateSkeleton(uint32_t nodeCount, const int32_t* parents, const uint32_t* ids, const int32_t* axesIndices,
                         uint32_t axesCount, const JointAxes* axes, memory::Allocator& allocator)
{
    Skeleton* skeleton = allocator.Construct<Skeleton>(8);
    if (skeleton == nullptr)
        return nullptr;
    skeleton->m_NodeCount = nodeCount;
    skeleton->m_AxesCount = axesCount;
    SkeletonNode* nodes = allocator.ConstructArray<SkeletonNode>(nodeCount);
    uint32_t* nodeIDs = allocator.ConstructArray<uint32_t>(nodeCount);
    JointAxes* jointAxes = allocator.ConstructArray<JointAxes>(axesCount, 16);
    skeleton->m_Nodes.Set(nodes);
    skeleton->m_NodeIDs.Set(nodeIDs);
    skeleton->m_Axes.Set(jointAxes);
    if ((nodeCount > 0 && (nodes == nullptr || nodeIDs == nullptr)) || (axesCount > 0 && jointAxes == nullptr))
    {
        DestroySkeleton(skeleton, allocator);
        return nullptr;
    }
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        nodes[i].m_Parent = parents[i];
        nodes[i].m_AxesIndex = axesIndices != nullptr ? axesIndices[i] : -1;
        nodeIDs[i] = ids[i];
    }
    for (uint32_t i = 0; i < axesCount; ++i)
        jointAxes[i] = axes[i];
    if (!SkeletonIsValid(*skeleton))
    {
        DestroySkeleton(skeleton, allocator);
        return nullptr;
    }
    return skeleton;
}

void DestroySkeleton(Skeleton* skeleton, memory::Allocator& allocator)
{
    if (skeleton == nullptr)
        return;
    allocator.Deallocate(skeleton->m_Axes.Get());
    allocator.Deallocate(skeleton->m_NodeIDs.Get());
    allocator.Deallocate(skeleton->m_Nodes.Get());
    allocator.Deallocate(skeleton);
}

template<class T>
SkeletonPoseT<T>* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    SkeletonPoseT<T>* pose = allocator.Construct<SkeletonPoseT<T>>(8);
    if (pose == nullptr)
        return nullptr;
    T* transforms = allocator.ConstructArray<T>(skeleton.m_NodeCount, 16);
    if (skeleton.m_NodeCount > 0 && transforms == nullptr)
    {
        allocator.Deallocate(pose);
        return nullptr;
    }
    pose->m_NodeCount = skeleton.m_NodeCount;
    pose->m_Transforms.Set(transforms);
    const T identity = IdentityOf<T>();
    for (uint32_t i = 0; i < skeleton.m_NodeCount; ++i)
        transforms[i] = identity;
    return pose;
}

template<class T>
void DestroySkeletonPose(SkeletonPoseT<T>* pose, memory::Allocator& allocator)
{
    if (pose == nullptr)
        return;
    allocator.Deallocate(pose->m_Transforms.Get());
    allocator.Deallocate(pose);
}

void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& destination) { CopyPrefix(source, destination); }
void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPoseAffine& destination) { CopyPrefix(source, destination); }
void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& destination, uint32_t count, const int32_t* index)
{
    CopyIndexed(source, destination, count, index);
}
void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPoseAffine& destination, uint32_t count, const int32_t* index)
{
    CopyIndexed(source, destination, count, index);
}

template<class T>
void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPoseT<T>& local, SkeletonPoseT<T>& global)
{
    const uint32_t count = skeleton.m_NodeCount;
    if (count == 0)
        return;
    const SkeletonNode* nodes = skeleton.m_Nodes.Get();
    const T* l = local.m_Transforms.Get();
    T* g = global.m_Transforms.Get();
    g[0] = l[0];
    for (uint32_t i = 1; i < count; ++i)
        g[i] = math::mul(g[nodes[i].m_Parent], l[i]);
}

template<class T>
void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPoseT<T>& local, SkeletonPoseT<T>& global,
                               int32_t index, int32_t stopIndex)
{
    const int32_t parent = Parent(skeleton, index);
    if (parent == -1)
    {
        global.m_Transforms[index] = local.m_Transforms[index];
        return;
    }
    if (index != stopIndex)
        SkeletonPoseComputeGlobal(skeleton, local, global, parent, stopIndex);
    global.m_Transforms[index] = math::mul(global.m_Transforms[parent], local.m_Transforms[index]);
}

template<class T>
void SkeletonPoseComputeLocal(const Skeleton& skeleton, const SkeletonPoseT<T>& global, SkeletonPoseT<T>& local,
                              int32_t index, int32_t stopIndex)
{
    for (int32_t i = index;;)
    {
        const int32_t parent = Parent(skeleton, i);
        if (parent == -1)
        {
            local.m_Transforms[i] = global.m_Transforms[i];
            return;
        }
        local.m_Transforms[i] = math::invMul(global.m_Transforms[parent], global.m_Transforms[i]);
        if (i == stopIndex)
            return;
        i = parent;
    }
}

void SkeletonPoseComputeGlobalQ(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                int32_t index, int32_t stopIndex)
{
    const int32_t parent = Parent(skeleton, index);
    if (parent == -1)
    {
        global.m_Transforms[index].q = local.m_Transforms[index].q;
        return;
    }
    if (index != stopIndex)
        SkeletonPoseComputeGlobalQ(skeleton, local, global, parent, stopIndex);
    global.m_Transforms[index].q =
        math::normalize(math::quatMul(global.m_Transforms[parent].q, local.m_Transforms[index].q));
}

void SkeletonPoseComputeLocalQ(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                               int32_t index, int32_t stopIndex)
{
    for (int32_t i = index;;)
    {
        const int32_t parent = Parent(skeleton, i);
        if (parent == -1)
        {
            local.m_Transforms[i].q = global.m_Transforms[i].q;
            return;
        }
        local.m_Transforms[i].q =
            math::normalize(math::quatMul(math::quatConj(global.m_Transforms[parent].q), global.m_Transforms[i].q));
        if (i == stopIndex)
            return;
        i = parent;
    }
}

int32_t SkeletonFindNode(const Skeleton& skeleton, uint32_t id)
{
    for (uint32_t i = 0; i < skeleton.m_NodeCount; ++i)
        if (skeleton.m_NodeIDs[i] == id)
            return (int32_t)i;
    return -1;
}

void SkeletonBuildIndexArray(int32_t* out, const Skeleton& source, const Skeleton& destination)
{
    for (uint32_t i = 0; i < source.m_NodeCount; ++i)
        out[i] = SkeletonFindNode(destination, source.m_NodeIDs[i]);
}

void SkeletonBuildReverseIndexArray(int32_t* out, const int32_t* index, const Skeleton& source,
                                    const Skeleton& destination)
{
    for (uint32_t j = 0; j < destination.m_NodeCount; ++j)
        out[j] = -1;
    for (uint32_t i = 0; i < source.m_NodeCount; ++i)
        if (index[i] >= 0 && (uint32_t)index[i] < destination.m_NodeCount)
            out[index[i]] = (int32_t)i;
}

#define ZEVUVAZ_SKELETON_POSE_FUNCTIONS(T)                                                                          \
    template SkeletonPoseT<T>* CreateSkeletonPose<T>(const Skeleton&, memory::Allocator&);                         \
    template void DestroySkeletonPose<T>(SkeletonPoseT<T>*, memory::Allocator&);                                   \
    template void SkeletonPoseComputeGlobal<T>(const Skeleton&, const SkeletonPoseT<T>&, SkeletonPoseT<T>&);       \
    template void SkeletonPoseComputeGlobal<T>(const Skeleton&, const SkeletonPoseT<T>&, SkeletonPoseT<T>&,        \
                                               int32_t, int32_t);                                                  \
    template void SkeletonPoseComputeLocal<T>(const Skeleton&, const SkeletonPoseT<T>&, SkeletonPoseT<T>&, int32_t, \
                                              int32_t);
ZEVUVAZ_SKELETON_POSE_FUNCTIONS(math::trsX)
ZEVUVAZ_SKELETON_POSE_FUNCTIONS(math::affineX)
#undef ZEVUVAZ_SKELETON_POSE_FUNCTIONS
}
}
