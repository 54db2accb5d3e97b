#include "Runtime/Dynamics/Cloth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Platform/Physics3D/PhysX.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsMeshCooking.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Modules/WorldPlaying.h"

namespace
{
// The largest finite float: a max distance of it leaves a particle free.
const float kUnconstrained = std::numeric_limits<float>::max();

physx::PxVec3 ClothToPx(const Vector3f& v) { return physx::PxVec3(v.x, v.y, v.z); }
physx::PxQuat ClothToPx(const Quaternionf& q) { return physx::PxQuat(q.x, q.y, q.z, q.w); }
Vector3f FromPx(const physx::PxVec3& v) { return Vector3f(v.x, v.y, v.z); }

void LogSetterError(const char* message) { DebugStringToFile(message, 0, __FILE__, __LINE__, kError); }

// 0..1: below logs and gives 0, above logs and gives 1.
float ClampUnit(float value)
{
    if (value < 0.0F)
    {
        LogSetterError("value must be greater than or equal to 0");
        return 0.0F;
    }
    if (value > 1.0F)
    {
        LogSetterError("value must be smaller than or equal to 1");
        return 1.0F;
    }
    return value;
}

float ClampNonNegative(float value)
{
    if (value < 0.0F)
    {
        LogSetterError("value must be greater than or equal to 0");
        return 0.0F;
    }
    return value;
}

Vector3f ReadVector(const void* buffer, size_t stride, unsigned index)
{
    Vector3f v;
    std::memcpy(&v, static_cast<const uint8_t*>(buffer) + stride * index, sizeof(v));
    return v;
}

void WriteVector(void* buffer, size_t stride, unsigned index, const Vector3f& v)
{
    std::memcpy(static_cast<uint8_t*>(buffer) + stride * index, &v, sizeof(v));
}
}


namespace Zuvev
{
Cloth::Cloth(MemLabelIdentifier label, ObjectCreationMode mode)
    : Component(label, mode)
    , m_CollisionSpheres(label)
    , m_VertexRemap(label)
    , m_Indices(label)
    , m_Vertices(label)
    , m_Normals(label)
{
    Reset();
}

void Cloth::Reset()
{
    Component::Reset();
    m_BendingStiffness = 0.0F;
    m_StretchingStiffness = 1.0F;
    m_UseTethers = true;
    m_UseGravity = true;
    m_Damping = 0.0F;
    m_InertiaScale = 1.0F;
    m_Friction = 0.5F;
    m_CollisionMassScale = 0.0F;
    m_UseContinuousCollision = false;
    m_UseVirtualParticles = false;
    m_SolverFrequency = 300;
    m_SleepThreshold = 0.1F;
    m_BlendWeight = 1.0F;
}

void Cloth::CheckConsistency()
{
    Component::CheckConsistency();
    m_BendingStiffness = IsFinite(m_BendingStiffness) ? std::min(std::max(m_BendingStiffness, 0.0F), 1.0F) : 0.0F;
    m_StretchingStiffness = IsFinite(m_StretchingStiffness) && m_StretchingStiffness > 0.0F ? std::min(m_StretchingStiffness, 1.0F) : 1.0F;
    m_Damping = IsFinite(m_Damping) ? std::min(std::max(m_Damping, 0.0F), 1.0F) : 0.0F;
    m_Friction = IsFinite(m_Friction) ? std::min(std::max(m_Friction, 0.0F), 1.0F) : 0.5F;
    m_CollisionMassScale = IsFinite(m_CollisionMassScale) ? std::max(m_CollisionMassScale, 0.0F) : 0.0F;
    m_SleepThreshold = IsFinite(m_SleepThreshold) ? std::max(m_SleepThreshold, 0.0F) : 0.1F;
    m_InertiaScale = IsFinite(m_InertiaScale) ? m_InertiaScale : 1.0F;
    m_BlendWeight = IsFinite(m_BlendWeight) ? m_BlendWeight : 1.0F;
    m_SolverFrequency = std::max(m_SolverFrequency, 1u);
    for (ClothConstrainCoefficients& c : m_Coefficients)
    {
        // NaN would make the particle's constraints meaningless: it goes free.
        if (!(c.maxDistance >= 0.0F))
            c.maxDistance = kUnconstrained;
        if (!(c.collisionSphereDistance >= -kUnconstrained))
            c.collisionSphereDistance = kUnconstrained;
    }
}

void Cloth::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Component::AwakeFromLoad(mode);
    if (IsActive())
        Create();
}

void Cloth::Deactivate(DeactivateOperation operation)
{
    Cleanup();
    Component::Deactivate(operation);
}

void Cloth::MainThreadCleanup()
{
    Cleanup();
    Component::MainThreadCleanup();
}

SkinnedMeshRenderer* Cloth::FindRenderer() const
{
    return GetGameObjectPtr() != nullptr ? QueryComponent<SkinnedMeshRenderer>() : nullptr;
}

Transform& Cloth::RootBone() const { return static_cast<SkinnedMeshRenderer*>(m_Renderer)->GetActualRootBone(); }

float Cloth::AverageRootScale() const
{
    const Vector3f s = RootBone().GetWorldScaleLossy();
    return (s.x + s.y + s.z) / 3.0F;
}

void Cloth::Cleanup()
{
    // The fabric goes with the cloth's last reference to it.
    if (m_Cloth != nullptr)
        m_Cloth->release();
    m_Cloth = nullptr;
    m_Scene = nullptr;
    SkinnedMeshRenderer* renderer = m_Renderer;
    if (renderer != nullptr && renderer->GetCloth() == this)
        renderer->SetCloth(nullptr);
    m_Renderer = PPtr<SkinnedMeshRenderer>();
    m_NumParticles = 0;
    m_NumSourceVertices = 0;
    m_VertexBuffer = nullptr;
    m_NormalBuffer = nullptr;
}

void Cloth::RemoveDegenerateTriangles()
{
    size_t count = m_Indices.size();
    for (size_t t = 0; t + 2 < count;)
    {
        const uint16_t a = m_Indices[t], b = m_Indices[t + 1], c = m_Indices[t + 2];
        if (a == b || b == c || a == c)
        {
            // The last triangle takes its place and is tested in turn.
            m_Indices[t] = m_Indices[count - 3];
            m_Indices[t + 1] = m_Indices[count - 2];
            m_Indices[t + 2] = m_Indices[count - 1];
            count -= 3;
            continue;
        }
        t += 3;
    }
    m_Indices.resize_uninitialized(count);
}

void Cloth::Create()
{
    Cleanup();
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (renderer == nullptr)
    {
        DebugStringToFile("Cannot initialize Cloth: Missing SkinnedMeshRenderer component", 0, __FILE__, __LINE__, kError, GetInstanceID());
        return;
    }
    m_Renderer = PPtr<SkinnedMeshRenderer>(renderer);
    renderer->SetCloth(this);
    Mesh* mesh = renderer->GetMesh();
    if (mesh == nullptr)
        return;
    Transform& root = RootBone();
    m_RootPosition = root.GetPosition();
    Mesh* previous = m_Mesh;
    if (previous != nullptr && previous != mesh)
        m_Coefficients.clear();
    m_Mesh = mesh;

    if (!ExtractDataFromMesh(*mesh, m_Vertices, m_Indices, m_VertexRemap))
    {
        DebugStringToFile("Cannot initialize Cloth: Unable to extract collision mesh", 0, __FILE__, __LINE__, kError, GetInstanceID());
        return;
    }
    m_NumParticles = (unsigned)m_Vertices.size();
    m_NumSourceVertices = (unsigned)m_VertexRemap.size();
    RemoveDegenerateTriangles();
    UpdateNormals();

    PhysicsManager* manager = GetPhysicsManagerPtr();
    physx::PxScene* scene = manager != nullptr ? manager->GetClothingScene() : nullptr;
    physx::PxPhysics* sdk = GetDynamicsSDK();
    if (scene == nullptr || sdk == nullptr)
        return;
    const physx::PxVec3 gravity = ClothToPx(RotateVectorByQuat(Inverse(root.GetRotation()), FromPx(scene->getGravity())));

    m_Coefficients.resize(m_NumParticles, ClothConstrainCoefficients{kUnconstrained, kUnconstrained});
    m_HasFixedParticles = false;
    const Matrix3x3f scale = root.GetWorldScale();
    for (Vector3f& v : m_Vertices)
        v = scale.MultiplyVector3(v);

    dynamic_array<physx::PxClothParticle> particles(kMemTempAlloc);
    particles.resize_uninitialized(m_NumParticles);
    bool anyFree = false;
    for (unsigned i = 0; i < m_NumParticles; ++i)
    {
        const bool free = m_Coefficients[i].maxDistance > 0.0F;
        particles[i] = physx::PxClothParticle(ClothToPx(m_Vertices[i]), free ? 1.0F : 0.0F);
        anyFree |= free;
        m_HasFixedParticles |= !free;
    }
    if (!anyFree)
    {
        DebugStringToFile("All cloth particles are fixed so the Cloth component is not initialized", 0, __FILE__, __LINE__, kLog, GetInstanceID());
        return;
    }

    physx::PxClothMeshDesc desc;
    desc.points = physx::PxBoundedData{m_NumParticles, sizeof(physx::PxClothParticle), &particles[0].pos};
    desc.invMasses = physx::PxBoundedData{m_NumParticles, sizeof(physx::PxClothParticle), &particles[0].invWeight};
    desc.triangles = physx::PxBoundedData{(physx::PxU32)(m_Indices.size() / 3), 6, m_Indices.data()};
    desc.flags = physx::PxMeshFlags(physx::PxMeshFlag::e16_BIT_INDICES);
    physx::PxClothFabric* fabric = physx::PxClothFabricCreate(*sdk, desc, gravity, true);
    if (fabric == nullptr)
    {
        DebugStringToFile("Cannot initialize Cloth: Could not create PhysX PxClothFabric", 0, __FILE__, __LINE__, kError, GetInstanceID());
        return;
    }
    m_Cloth = sdk->createCloth(physx::PxTransform(), *fabric, particles.data(), physx::PxClothFlags());
    fabric->release(); // the cloth holds it from here
    if (m_Cloth == nullptr)
        return;
    m_Scene = scene;
    SetupColliders();
    m_Cloth->userData = this;
    scene->addActor(*m_Cloth);
    m_VertexBuffer = nullptr;
    m_NormalBuffer = nullptr;
    m_Stride = 0;
    RefreshBounds();
    ApplyConfiguration();
}

void Cloth::UpdateNormals()
{
    m_Normals.resize_uninitialized(m_Vertices.size());
    std::fill(m_Normals.begin(), m_Normals.end(), Vector3f(0.0F, 0.0F, 0.0F));
    for (size_t t = 0; t + 2 < m_Indices.size(); t += 3)
    {
        const uint16_t a = m_Indices[t], b = m_Indices[t + 1], c = m_Indices[t + 2];
        if (a >= m_Vertices.size() || b >= m_Vertices.size() || c >= m_Vertices.size())
            continue;
        const Vector3f n = Cross(m_Vertices[b] - m_Vertices[a], m_Vertices[c] - m_Vertices[a]);
        m_Normals[a] += n;
        m_Normals[b] += n;
        m_Normals[c] += n;
    }
    for (Vector3f& n : m_Normals)
    {
        const float length = Magnitude(n);
        n = length > 1e-5F ? n / length : Vector3f(0.0F, 0.0F, 0.0F);
    }
}

void Cloth::RefreshBounds()
{
    if (m_Cloth == nullptr)
        return;
    const physx::PxBounds3 bounds = m_Cloth->getWorldBounds(1.0F);
    m_BoundsCenter = (FromPx(bounds.minimum) + FromPx(bounds.maximum)) * 0.5F;
    m_BoundsExtents = (FromPx(bounds.maximum) - FromPx(bounds.minimum)) * 0.5F;
}

AABB Cloth::GetWorldBounds() const { return AABB(m_BoundsCenter, m_BoundsExtents); }

// ---------------------------------------------------------------- settings

void Cloth::SetBendingStiffness(float value)
{
    m_BendingStiffness = ClampUnit(value);
    if (m_Cloth == nullptr)
        return;
    physx::PxClothStretchConfig config = m_Cloth->getStretchConfig(physx::PxClothFabricPhaseType::eBENDING);
    config.stiffness = m_BendingStiffness;
    m_Cloth->setStretchConfig(physx::PxClothFabricPhaseType::eBENDING, config);
}

void Cloth::SetStretchingStiffness(float value)
{
    if (value <= 0.0F)
    {
        LogSetterError("value must be greater than 0");
        value = 0.0F;
    }
    else if (value > 1.0F)
    {
        LogSetterError("value must be smaller than or equal to 1");
        value = 1.0F;
    }
    m_StretchingStiffness = value;
    if (m_Cloth == nullptr)
        return;
    for (physx::PxClothFabricPhaseType::Enum type : {physx::PxClothFabricPhaseType::eVERTICAL, physx::PxClothFabricPhaseType::eHORIZONTAL})
    {
        physx::PxClothStretchConfig config = m_Cloth->getStretchConfig(type);
        config.stiffness = m_StretchingStiffness;
        m_Cloth->setStretchConfig(type, config);
    }
}

void Cloth::SetUseTethers(bool value)
{
    m_UseTethers = value;
    if (m_Cloth == nullptr)
        return;
    physx::PxClothTetherConfig config;
    config.stiffness = m_UseTethers && m_HasFixedParticles ? 1.0F : 0.0F;
    config.stretchLimit = 1.0F;
    m_Cloth->setTetherConfig(config);
}

void Cloth::SetUseGravity(bool value)
{
    m_UseGravity = value;
    if (m_Cloth != nullptr)
        m_Cloth->setActorFlag(physx::PxActorFlag::eDISABLE_GRAVITY, !m_UseGravity);
}

void Cloth::SetDamping(float value)
{
    m_Damping = ClampUnit(value);
    if (m_Cloth != nullptr)
        m_Cloth->setDampingCoefficient(physx::PxVec3(m_Damping, m_Damping, m_Damping));
}

void Cloth::SetInertiaScale(float value)
{
    m_InertiaScale = value;
    if (m_Cloth != nullptr)
        m_Cloth->setInertiaScale(m_InertiaScale);
}

void Cloth::SetFriction(float value)
{
    m_Friction = ClampUnit(value);
    if (m_Cloth != nullptr)
        m_Cloth->setFrictionCoefficient(m_Friction);
}

void Cloth::SetCollisionMassScale(float value)
{
    m_CollisionMassScale = ClampNonNegative(value);
    if (m_Cloth != nullptr)
        m_Cloth->setCollisionMassScale(m_CollisionMassScale);
}

void Cloth::SetUseContinuousCollision(bool value)
{
    m_UseContinuousCollision = value;
    if (m_Cloth != nullptr)
        m_Cloth->setClothFlag(physx::PxClothFlag::eSWEPT_CONTACT, m_UseContinuousCollision);
}

void Cloth::SetUseVirtualParticles(bool value)
{
    m_UseVirtualParticles = value;
    if (m_Cloth == nullptr)
        return;
    const physx::PxVec3 weight(1.0F / 3.0F, 1.0F / 3.0F, 1.0F / 3.0F);
    if (!m_UseVirtualParticles)
    {
        m_Cloth->setVirtualParticles(0, nullptr, 1, &weight);
        return;
    }
    const size_t triangles = m_Indices.size() / 3;
    dynamic_array<physx::PxU32> indices(kMemTempAlloc);
    indices.resize_uninitialized(triangles * 4);
    for (size_t t = 0; t < triangles; ++t)
    {
        indices[t * 4] = m_Indices[t * 3];
        indices[t * 4 + 1] = m_Indices[t * 3 + 1];
        indices[t * 4 + 2] = m_Indices[t * 3 + 2];
        indices[t * 4 + 3] = 0;
    }
    m_Cloth->setVirtualParticles((physx::PxU32)triangles, indices.data(), 1, &weight);
}

void Cloth::SetSolverFrequency(unsigned value)
{
    if (value == 0)
    {
        LogSetterError("value must be greater than or equal to 1");
        value = 1;
    }
    m_SolverFrequency = value;
    if (m_Cloth != nullptr)
        m_Cloth->setSolverFrequency((float)m_SolverFrequency);
}

void Cloth::SetSleepThreshold(float value)
{
    m_SleepThreshold = ClampNonNegative(value);
    if (m_Cloth != nullptr)
        m_Cloth->setSleepLinearVelocity(m_SleepThreshold);
}

void Cloth::ApplyConfiguration()
{
    SetBendingStiffness(m_BendingStiffness);
    SetStretchingStiffness(m_StretchingStiffness);
    SetUseTethers(m_UseTethers);
    SetUseGravity(m_UseGravity);
    SetDamping(m_Damping);
    SetInertiaScale(m_InertiaScale);
    SetFriction(m_Friction);
    SetCollisionMassScale(m_CollisionMassScale);
    SetUseContinuousCollision(m_UseContinuousCollision);
    SetUseVirtualParticles(m_UseVirtualParticles);
    SetSolverFrequency(m_SolverFrequency);
    SetSleepThreshold(m_SleepThreshold);
}

// ---------------------------------------------------------------- colliders

void Cloth::SetSphereColliders(const std::vector<ClothSphereColliderPair>& pairs)
{
    m_SphereColliders = pairs;
    if (m_Cloth != nullptr)
        SetupColliders();
}

void Cloth::SetCapsuleColliders(const std::vector<PPtr<CapsuleCollider> >& capsules)
{
    m_CapsuleColliders = capsules;
    if (m_Cloth != nullptr)
        SetupColliders();
}

void Cloth::SetupColliders()
{
    if (m_Cloth == nullptr)
        return;
    m_UniqueSpheres.clear();
    m_Capsules.clear();
    auto place = [this](const PPtr<SphereCollider>& sphere) -> int {
        if (static_cast<SphereCollider*>(sphere) == nullptr)
            return -1;
        auto found = std::find(m_UniqueSpheres.begin(), m_UniqueSpheres.end(), sphere);
        if (found != m_UniqueSpheres.end())
            return int(found - m_UniqueSpheres.begin());
        m_UniqueSpheres.push_back(sphere);
        return int(m_UniqueSpheres.size()) - 1;
    };
    for (const ClothSphereColliderPair& pair : m_SphereColliders)
    {
        const int first = place(pair.first), second = place(pair.second);
        if (first >= 0 && second >= 0 && first != second)
            m_Capsules.push_back(std::make_pair(first, second));
    }
    int next = int(m_UniqueSpheres.size());
    for (const PPtr<CapsuleCollider>& capsule : m_CapsuleColliders)
        if (static_cast<CapsuleCollider*>(capsule) != nullptr)
        {
            m_Capsules.push_back(std::make_pair(next, next + 1));
            next += 2;
        }
    UpdateColliders();
    while (m_Cloth->getNbCollisionCapsules() > 0)
        m_Cloth->removeCollisionCapsule(m_Cloth->getNbCollisionCapsules() - 1);
    m_Cloth->setCollisionSpheres(reinterpret_cast<const physx::PxClothCollisionSphere*>(m_CollisionSpheres.data()),
                                 (physx::PxU32)m_CollisionSpheres.size());
    for (const std::pair<int, int>& capsule : m_Capsules)
        m_Cloth->addCollisionCapsule((physx::PxU32)capsule.first, (physx::PxU32)capsule.second);
}

void Cloth::UpdateColliders()
{
    m_CollisionSpheres.clear();
    if (static_cast<SkinnedMeshRenderer*>(m_Renderer) == nullptr)
        return;
    const Matrix4x4f toRoot = RootBone().GetWorldToLocalMatrixNoScale();
    for (const PPtr<SphereCollider>& pointer : m_UniqueSpheres)
        if (SphereCollider* sphere = pointer)
        {
            const Vector3f centre = toRoot.MultiplyPoint3(sphere->GetGlobalCenter());
            m_CollisionSpheres.push_back(Vector4f(centre.x, centre.y, centre.z, sphere->GetScaledRadius(Vector3f(1.0F, 1.0F, 1.0F))));
        }
    for (const PPtr<CapsuleCollider>& pointer : m_CapsuleColliders)
        if (CapsuleCollider* capsule = pointer)
        {
            float radius = 0.0F, cylinder = 0.0F;
            capsule->GetGlobalExtents(Vector3f(1.0F, 1.0F, 1.0F), radius, cylinder);
            // The capsule's frame has its axis along X.
            const Matrix4x4f frame = toRoot * capsule->CalculateTransform();
            for (float side : {0.5F, -0.5F})
            {
                const Vector3f centre = frame.MultiplyPoint3(Vector3f(side * cylinder, 0.0F, 0.0F));
                m_CollisionSpheres.push_back(Vector4f(centre.x, centre.y, centre.z, radius));
            }
        }
}

// ---------------------------------------------------------------- skinned buffers

void Cloth::SetUpSkinnedBuffers(void* vertices, void* normals, void*, size_t stride, bool updateInPlace)
{
    SetUpSkinnedBuffers(vertices, normals, stride);
    if (updateInPlace)
        ReadBackSkinnedBuffers();
}

void Cloth::SetUpSkinnedBuffers(void* vertices, void* normals, size_t stride)
{
    SkinnedMeshRenderer* renderer = m_Renderer;
    if (renderer == nullptr)
        renderer = FindRenderer();
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (renderer == nullptr || mesh != static_cast<Mesh*>(m_Mesh) || mesh == nullptr || mesh->GetVertexCount() != m_NumSourceVertices)
        Create();
    if (m_Cloth == nullptr || vertices == nullptr)
        return;
    Transform& root = RootBone();
    const physx::PxTransform rootPose(ClothToPx(root.GetPosition()), ClothToPx(root.GetRotation()));
    m_Cloth->setTargetPose(rootPose);

    if (m_Teleport || !IsWorldPlaying())
    {
        m_Teleport = false;
        physx::PxClothParticleData* data = m_Cloth->lockParticleData();
        dynamic_array<physx::PxClothParticle> particles(kMemTempAlloc);
        particles.assign(data->particles, data->particles + m_NumParticles);
        data->unlock();
        for (unsigned v = 0; v < m_NumSourceVertices; ++v)
            particles[m_VertexRemap[v]].pos = ClothToPx(ReadVector(vertices, stride, v));
        m_Cloth->setParticles(particles.data(), particles.data());
        m_Cloth->setGlobalPose(rootPose);
        m_Cloth->clearInterpolation();
    }

    const float averageScale = AverageRootScale();
    dynamic_array<physx::PxClothParticleMotionConstraint> motion(kMemTempAlloc);
    motion.resize_uninitialized(m_NumParticles);
    bool anyFinite = false;
    for (unsigned v = 0; v < m_NumSourceVertices; ++v)
    {
        const unsigned p = m_VertexRemap[v];
        const float maxDistance = m_Coefficients[p].maxDistance;
        motion[p].pos = ClothToPx(ReadVector(vertices, stride, v));
        motion[p].radius = maxDistance < kUnconstrained ? maxDistance * averageScale : maxDistance;
        anyFinite |= maxDistance < kUnconstrained;
    }
    if (anyFinite || m_BlendWeight != 1.0F)
        m_Cloth->setMotionConstraints(motion.data());
    else
        m_Cloth->setMotionConstraints(nullptr);

    if (normals != nullptr)
    {
        const float boundsLength = Magnitude(mesh->GetBounds().GetExtent());
        dynamic_array<physx::PxClothParticleSeparationConstraint> separation(kMemTempAlloc);
        separation.resize_uninitialized(m_NumParticles);
        bool anySeparation = false;
        for (unsigned v = 0; v < m_NumSourceVertices; ++v)
        {
            const unsigned p = m_VertexRemap[v];
            const ClothConstrainCoefficients& c = m_Coefficients[p];
            // 2 × max distance may pass the float range: it stays at the bounds' length.
            const float r = c.maxDistance < boundsLength * 0.5F ? 2.0F * c.maxDistance : boundsLength;
            const float distance = c.collisionSphereDistance + r;
            const bool finite = distance < kUnconstrained;
            const Vector3f normal = ReadVector(normals, stride, v);
            separation[p].pos = ClothToPx(ReadVector(vertices, stride, v) - normal * (finite ? distance : 0.0F));
            separation[p].radius = finite ? r * averageScale : 0.0F;
            anySeparation |= finite;
        }
        if (anySeparation)
            m_Cloth->setSeparationConstraints(separation.data());
        else
            m_Cloth->setSeparationConstraints(nullptr);
    }

    m_VertexBuffer = vertices;
    m_NormalBuffer = normals;
    m_Stride = stride;
    UpdateColliders();
    if (!m_CollisionSpheres.empty())
        m_Cloth->setCollisionSpheres(reinterpret_cast<const physx::PxClothCollisionSphere*>(m_CollisionSpheres.data()),
                                     (physx::PxU32)m_CollisionSpheres.size());
}

void Cloth::ReadBackSkinnedBuffers()
{
    if (m_VertexBuffer == nullptr || m_Cloth == nullptr)
        return;
    physx::PxClothParticleData* data = m_Cloth->lockParticleData();
    if (data == nullptr)
        return;
    dynamic_array<physx::PxClothParticleMotionConstraint> motion(kMemTempAlloc);
    const bool blend = m_BlendWeight != 1.0F && m_Cloth->getNbMotionConstraints() > 0;
    if (blend)
    {
        motion.resize_uninitialized(m_Cloth->getNbMotionConstraints());
        m_Cloth->getMotionConstraints(motion.data());
    }
    for (unsigned v = 0; v < m_NumSourceVertices; ++v)
    {
        const unsigned p = m_VertexRemap[v];
        Vector3f position = FromPx(data->particles[p].pos);
        if (blend)
            position = position * m_BlendWeight + FromPx(motion[p].pos) * (1.0F - m_BlendWeight);
        m_Vertices[p] = position;
        WriteVector(m_VertexBuffer, m_Stride, v, position);
    }
    if (m_NormalBuffer != nullptr)
    {
        UpdateNormals();
        for (unsigned v = 0; v < m_NumSourceVertices; ++v)
            WriteVector(m_NormalBuffer, m_Stride, v, m_Normals[m_VertexRemap[v]]);
    }
    data->unlock();
    RefreshBounds();
}

Object* Cloth::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<Cloth>(label, mode); }

void Cloth::RegisterClass()
{
    Object::RegisterClass(GetClassIDStatic(), Component::GetClassIDStatic(), "Cloth", (int)sizeof(Cloth), &Cloth::PRODUCE, false, false);
}

IMPLEMENT_OBJECT_SERIALIZE(Cloth)
}

void RegisterClass_Cloth()
{
    RegisterInitializeClassCallback(Zuvev::Cloth::GetClassIDStatic(), &Zuvev::Cloth::RegisterClass, nullptr, nullptr, nullptr);
}
