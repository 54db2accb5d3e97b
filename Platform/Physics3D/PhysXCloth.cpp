// Cloth fabrics and cloths: a fabric's distance constraints become the links
// of a Bullet soft body, which the cloth's scene steps one solver iteration
// at a time, each followed by the projections Bullet has no hook for.

#include "Platform/Physics3D/PhysXSceneAccess.h"
#include "Platform/Physics3D/PhysXSceneImpl.h"

#include <BulletSoftBody/btSoftBody.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <queue>

namespace physx
{
namespace
{
constexpr PxU32 kNoAnchor = 0xFFFFFFFFu;
constexpr PxU32 kMaxSpheres = 32;

PxU32 IndexAt(const PxBoundedData& triangles, bool sixteenBit, PxU32 i)
{
    const PxU8* base = static_cast<const PxU8*>(triangles.data) + size_t(i / 3) * triangles.stride;
    if (sixteenBit)
    {
        PxU16 v;
        std::memcpy(&v, base + (i % 3) * 2, 2);
        return v;
    }
    PxU32 v;
    std::memcpy(&v, base + (i % 3) * 4, 4);
    return v;
}

template <typename T>
T ReadAt(const PxBoundedData& data, PxU32 i)
{
    T v;
    std::memcpy(&v, static_cast<const PxU8*>(data.data) + size_t(i) * data.stride, sizeof(T));
    return v;
}

struct Edge
{
    PxU32 a, b; // a < b
    PxU32 opposite; // the triangle's third particle
};
inline bool EdgeLess(const Edge& x, const Edge& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }
} // namespace

bool PxClothMeshDesc::isValid() const
{
    if (points.count == 0 || points.data == nullptr || points.stride < sizeof(PxVec3))
        return false;
    if (invMasses.data != nullptr && (invMasses.count != points.count || invMasses.stride < sizeof(PxReal)))
        return false;
    const PxU32 indexSize = flags.isSet(PxMeshFlag::e16_BIT_INDICES) ? 2 : 4;
    if (triangles.count > 0 && (triangles.data == nullptr || triangles.stride < 3 * indexSize))
        return false;
    return quads.count == 0;
}

PxClothFabric::~PxClothFabric()
{
    KitFree(m_Constraints);
    KitFree(m_Tethers);
}

PxU32 PxClothFabric::getNbConstraints(PxClothFabricPhaseType::Enum type) const
{
    PxU32 n = 0;
    for (PxU32 i = 0; i < m_ConstraintCount; ++i)
        n += m_Constraints[i].type == type ? 1 : 0;
    return n;
}

PxU32 PxClothFabric::getNbTethers() const
{
    PxU32 n = 0;
    for (PxU32 i = 0; i < m_ParticleCount; ++i)
        n += m_Tethers[i].anchor != kNoAnchor ? 1 : 0;
    return n;
}

PxClothFabric* PxClothFabricCreate(PxPhysics& physics, const PxClothMeshDesc& desc, const PxVec3& gravity, bool useGeodesicTether)
{
    if (!desc.isValid())
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxClothFabricCreate: the mesh description is not valid");
        return nullptr;
    }
    const PxU32 n = desc.points.count;
    const bool sixteenBit = desc.flags.isSet(PxMeshFlag::e16_BIT_INDICES);
    KitVector<PxVec3> points(n);
    KitVector<PxReal> inverseWeights(n, 1.0f);
    for (PxU32 i = 0; i < n; ++i)
    {
        points[i] = ReadAt<PxVec3>(desc.points, i);
        if (desc.invMasses.data)
            inverseWeights[i] = ReadAt<PxReal>(desc.invMasses, i);
        if (!IsFinite(points[i]) || !std::isfinite(inverseWeights[i]) || inverseWeights[i] < 0)
        {
            KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxClothFabricCreate: point %u is not valid", i);
            return nullptr;
        }
    }

    // Every triangle's edges with the particle across, sorted so that the
    // edges two triangles share sit together.
    KitVector<Edge> edges;
    edges.reserve(size_t(desc.triangles.count) * 3);
    for (PxU32 t = 0; t < desc.triangles.count; ++t)
    {
        PxU32 v[3];
        for (PxU32 k = 0; k < 3; ++k)
            v[k] = IndexAt(desc.triangles, sixteenBit, t * 3 + k);
        if (v[0] >= n || v[1] >= n || v[2] >= n)
        {
            KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxClothFabricCreate: triangle %u names a particle past the points", t);
            return nullptr;
        }
        for (PxU32 k = 0; k < 3; ++k)
        {
            const PxU32 a = v[k], b = v[(k + 1) % 3];
            if (a != b)
                edges.push_back(Edge{std::min(a, b), std::max(a, b), v[(k + 2) % 3]});
        }
    }
    std::stable_sort(edges.begin(), edges.end(), EdgeLess);

    const PxReal gravityLength = gravity.magnitude();
    const PxVec3 down = gravityLength > 0 ? gravity * (1 / gravityLength) : PxVec3(0, -1, 0);
    KitVector<PxClothFabric::Constraint> constraints;
    constraints.reserve(edges.size());
    for (size_t i = 0; i < edges.size();)
    {
        size_t end = i + 1;
        while (end < edges.size() && edges[end].a == edges[i].a && edges[end].b == edges[i].b)
            ++end;
        const PxVec3 d = points[edges[i].b] - points[edges[i].a];
        const PxReal length = d.magnitude();
        // Along gravity within 30 degrees: vertical; across it within 30: horizontal; else shearing.
        const PxReal cosine = length > 0 ? std::fabs(d.dot(down)) / length : 0;
        const PxClothFabricPhaseType::Enum type = cosine > 0.866f  ? PxClothFabricPhaseType::eVERTICAL
                                                  : cosine < 0.5f ? PxClothFabricPhaseType::eHORIZONTAL
                                                                  : PxClothFabricPhaseType::eSHEARING;
        constraints.push_back(PxClothFabric::Constraint{edges[i].a, edges[i].b, length, type});
        // Across an edge two triangles share: the particles opposite it.
        for (size_t j = i; j + 1 < end; ++j)
        {
            const PxU32 p = edges[j].opposite, q = edges[j + 1].opposite;
            if (p != q)
                constraints.push_back(PxClothFabric::Constraint{std::min(p, q), std::max(p, q), (points[q] - points[p]).magnitude(),
                                                                PxClothFabricPhaseType::eBENDING});
        }
        i = end;
    }

    // Tethers: each free particle to its nearest fixed one, along the edges
    // (Dijkstra from every fixed particle at once) or straight.
    KitVector<PxClothFabric::Tether> tethers(n, PxClothFabric::Tether{kNoAnchor, 0});
    KitVector<PxU32> fixed;
    for (PxU32 i = 0; i < n; ++i)
        if (inverseWeights[i] == 0)
            fixed.push_back(i);
    if (!fixed.empty() && useGeodesicTether)
    {
        // Adjacency of the stretch and shear edges.
        KitVector<PxU32> start(n + 1, 0), next;
        for (const PxClothFabric::Constraint& c : constraints)
            if (c.type != PxClothFabricPhaseType::eBENDING)
            {
                ++start[c.first + 1];
                ++start[c.second + 1];
            }
        for (PxU32 i = 0; i < n; ++i)
            start[i + 1] += start[i];
        KitVector<PxU32> fill(start.begin(), start.end() - 1);
        KitVector<PxU32> neighbour(start[n]);
        KitVector<PxReal> weight(start[n]);
        for (const PxClothFabric::Constraint& c : constraints)
            if (c.type != PxClothFabricPhaseType::eBENDING)
            {
                neighbour[fill[c.first]] = c.second;
                weight[fill[c.first]++] = c.restLength;
                neighbour[fill[c.second]] = c.first;
                weight[fill[c.second]++] = c.restLength;
            }
        typedef std::pair<PxReal, PxU32> Item;
        std::priority_queue<Item, KitVector<Item>, std::greater<Item>> open;
        KitVector<PxReal> distance(n, 3.4e38f);
        for (PxU32 f : fixed)
        {
            distance[f] = 0;
            tethers[f].anchor = f;
            open.push(Item(0, f));
        }
        while (!open.empty())
        {
            const Item item = open.top();
            open.pop();
            if (item.first > distance[item.second])
                continue;
            for (PxU32 e = start[item.second]; e < start[item.second + 1]; ++e)
            {
                const PxReal d = item.first + weight[e];
                if (d < distance[neighbour[e]])
                {
                    distance[neighbour[e]] = d;
                    tethers[neighbour[e]].anchor = tethers[item.second].anchor;
                    open.push(Item(d, neighbour[e]));
                }
            }
        }
        for (PxU32 i = 0; i < n; ++i)
            tethers[i].length = tethers[i].anchor != kNoAnchor ? distance[i] : 0;
    }
    else if (!fixed.empty())
        for (PxU32 i = 0; i < n; ++i)
            for (PxU32 f : fixed)
            {
                const PxReal d = (points[i] - points[f]).magnitude();
                if (tethers[i].anchor == kNoAnchor || d < tethers[i].length)
                    tethers[i] = PxClothFabric::Tether{f, d};
            }

    PxClothFabric* fabric = new PxClothFabric();
    fabric->m_Physics = &physics;
    fabric->m_ParticleCount = n;
    fabric->m_ConstraintCount = PxU32(constraints.size());
    fabric->m_Constraints = static_cast<PxClothFabric::Constraint*>(
        KitAllocate(sizeof(PxClothFabric::Constraint) * std::max<size_t>(1, constraints.size()), "PxClothFabric"));
    std::copy(constraints.begin(), constraints.end(), fabric->m_Constraints);
    fabric->m_Tethers = static_cast<PxClothFabric::Tether*>(KitAllocate(sizeof(PxClothFabric::Tether) * n, "PxClothFabric"));
    std::copy(tethers.begin(), tethers.end(), fabric->m_Tethers);
    physics.m_Impl->meshes.push_back(fabric);
    return fabric;
}

// --- The cloth ------------------------------------------------------------------------

struct VirtualParticle
{
    PxU32 particle[3];
    PxU32 weight;
};
struct Capsule
{
    PxU32 first, second;
};

struct PxCloth::Impl
{
    btSoftBodyWorldInfo worldInfo;
    btSoftBody* body = nullptr;
    // Materials by phase type (index 0 unused: Bullet's default material).
    btSoftBody::Material* materials[PxClothFabricPhaseType::eCOUNT] = {};
    PxClothStretchConfig stretch[PxClothFabricPhaseType::eCOUNT];
    PxClothTetherConfig tether;
    KitVector<PxClothFabric::Tether> tethers;

    PxTransform pose, target;
    PxVec3 damping;
    PxReal inertiaScale = 1, friction = 0, collisionMassScale = 0, solverFrequency = 300, sleepVelocity = 0;
    PxClothFlags flags;
    PxReal lastSubstep = 1.0f / 300;

    KitVector<PxClothParticleMotionConstraint> motion;
    KitVector<PxClothParticleSeparationConstraint> separation;
    KitVector<PxClothCollisionSphere> spheres;
    KitVector<Capsule> capsules;
    KitVector<VirtualParticle> virtualParticles;
    KitVector<PxVec3> virtualWeights;

    KitVector<PxClothParticle> current, previous; // the lock's copies
    PxClothParticleData data;
    bool locked = false;

    // Link constants follow stiffness and inverse weights; a stiffness of 0
    // turns the links off (Bullet would divide by it).
    void RefreshConstants()
    {
        body->updateLinkConstants();
        for (int i = 0; i < body->m_links.size(); ++i)
            if (!(body->m_links[i].m_material->m_kLST > 0))
                body->m_links[i].m_c0 = 0;
        body->m_bUpdateRtCst = false;
    }
};

PxCloth* PxPhysics::createCloth(const PxTransform& globalPose, PxClothFabric& fabric, const PxClothParticle* particles, PxClothFlags flags)
{
    if (particles == nullptr || fabric.m_ParticleCount == 0 || !IsFinite(globalPose))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxPhysics::createCloth: no particles or an invalid pose");
        return nullptr;
    }
    const PxU32 n = fabric.m_ParticleCount;
    KitVector<btVector3> positions(n);
    KitVector<btScalar> masses(n);
    for (PxU32 i = 0; i < n; ++i)
    {
        positions[i] = ToBullet(particles[i].pos);
        masses[i] = particles[i].invWeight > 0 ? 1 / particles[i].invWeight : 0;
    }
    PxCloth* cloth = new PxCloth();
    cloth->m_Physics = this;
    cloth->m_Fabric = &fabric;
    fabric.AddReference();
    PxCloth::Impl* impl = new (KitAllocate(sizeof(PxCloth::Impl), "PxCloth")) PxCloth::Impl();
    cloth->m_Impl = impl;
    impl->worldInfo.m_gravity.setZero();
    impl->body = new btSoftBody(&impl->worldInfo, int(n), positions.data(), masses.data());
    btSoftBody& body = *impl->body;
    body.m_cfg.collisions = 0;
    body.m_cfg.kDP = 0;
    for (int type = 1; type < PxClothFabricPhaseType::eCOUNT; ++type)
    {
        impl->materials[type] = body.appendMaterial();
        impl->materials[type]->m_kLST = 1;
    }
    for (PxU32 i = 0; i < fabric.m_ConstraintCount; ++i)
    {
        const PxClothFabric::Constraint& c = fabric.m_Constraints[i];
        body.appendLink(int(c.first), int(c.second), impl->materials[c.type]);
        btSoftBody::Link& link = body.m_links[body.m_links.size() - 1];
        link.m_rl = c.restLength;
        link.m_c1 = c.restLength * c.restLength;
    }
    impl->tethers.assign(fabric.m_Tethers, fabric.m_Tethers + n);
    impl->pose = impl->target = globalPose;
    impl->flags = flags;
    impl->data.m_Cloth = cloth;
    impl->RefreshConstants();
    m_Impl->actors.push_back(cloth);
    return cloth;
}

PxCloth::~PxCloth()
{
    delete m_Impl->body;
    m_Impl->~Impl();
    KitFree(m_Impl);
    m_Fabric->release();
}

PxU32 PxCloth::getNbParticles() const { return PxU32(m_Impl->body->m_nodes.size()); }

PxClothParticleData* PxCloth::lockParticleData(PxDataAccessFlags flags)
{
    Impl& impl = *m_Impl;
    if (impl.locked)
    {
        KIT_ERROR(PxErrorCode::eINVALID_OPERATION, "PxCloth::lockParticleData: the particles are locked already");
        return nullptr;
    }
    const int n = impl.body->m_nodes.size();
    impl.current.resize(size_t(n));
    impl.previous.resize(size_t(n));
    for (int i = 0; i < n; ++i)
    {
        const btSoftBody::Node& node = impl.body->m_nodes[i];
        impl.current[size_t(i)] = PxClothParticle(FromBullet(node.m_x), node.m_im);
        impl.previous[size_t(i)] = PxClothParticle(FromBullet(node.m_q), node.m_im);
    }
    impl.data.particles = impl.current.data();
    impl.data.previousParticles = impl.previous.data();
    impl.data.m_Writable = flags.isSet(PxDataAccessFlag::eWRITABLE);
    impl.locked = true;
    return &impl.data;
}

PxClothParticleData* PxCloth::lockParticleData() const
{
    return const_cast<PxCloth*>(this)->lockParticleData(PxDataAccessFlags(PxDataAccessFlag::eREADABLE));
}

void PxClothParticleData::unlock()
{
    PxCloth::Impl& impl = *m_Cloth->m_Impl;
    if (!impl.locked)
        return;
    impl.locked = false;
    if (m_Writable)
        m_Cloth->setParticles(particles, previousParticles);
}

void PxCloth::setParticles(const PxClothParticle* currentParticles, const PxClothParticle* previousParticles)
{
    if (currentParticles == nullptr)
        return;
    Impl& impl = *m_Impl;
    const int n = impl.body->m_nodes.size();
    bool weightsChanged = false;
    for (int i = 0; i < n; ++i)
    {
        btSoftBody::Node& node = impl.body->m_nodes[i];
        const PxClothParticle& p = currentParticles[i];
        if (!IsFinite(p.pos) || !std::isfinite(p.invWeight) || p.invWeight < 0)
            continue;
        node.m_x = ToBullet(p.pos);
        node.m_q = previousParticles ? ToBullet(previousParticles[i].pos) : node.m_x;
        node.m_v = p.invWeight > 0 ? (node.m_x - node.m_q) / impl.lastSubstep : btVector3(0, 0, 0);
        weightsChanged |= node.m_im != p.invWeight;
        node.m_im = p.invWeight;
    }
    if (weightsChanged)
        impl.RefreshConstants();
}

namespace
{
template <typename T>
void SetPerParticle(KitVector<T>& list, const T* values, PxU32 count)
{
    if (values == nullptr)
        list.clear();
    else
        list.assign(values, values + count);
}
template <typename T>
bool GetPerParticle(const KitVector<T>& list, T* buffer)
{
    if (list.empty() || buffer == nullptr)
        return false;
    std::copy(list.begin(), list.end(), buffer);
    return true;
}
}

void PxCloth::setMotionConstraints(const PxClothParticleMotionConstraint* c) { SetPerParticle(m_Impl->motion, c, getNbParticles()); }
bool PxCloth::getMotionConstraints(PxClothParticleMotionConstraint* buffer) const { return GetPerParticle(m_Impl->motion, buffer); }
PxU32 PxCloth::getNbMotionConstraints() const { return PxU32(m_Impl->motion.size()); }
void PxCloth::setSeparationConstraints(const PxClothParticleSeparationConstraint* c) { SetPerParticle(m_Impl->separation, c, getNbParticles()); }
bool PxCloth::getSeparationConstraints(PxClothParticleSeparationConstraint* buffer) const { return GetPerParticle(m_Impl->separation, buffer); }
PxU32 PxCloth::getNbSeparationConstraints() const { return PxU32(m_Impl->separation.size()); }

void PxCloth::setCollisionSpheres(const PxClothCollisionSphere* spheres, PxU32 count)
{
    if (count > kMaxSpheres || (count > 0 && spheres == nullptr))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxCloth::setCollisionSpheres: at most %u spheres", kMaxSpheres);
        return;
    }
    Impl& impl = *m_Impl;
    impl.spheres.assign(spheres, spheres + count);
    impl.capsules.erase(std::remove_if(impl.capsules.begin(), impl.capsules.end(),
                                       [count](const Capsule& c) { return c.first >= count || c.second >= count; }),
                        impl.capsules.end());
}

PxU32 PxCloth::getNbCollisionSpheres() const { return PxU32(m_Impl->spheres.size()); }
void PxCloth::getCollisionSpheres(PxClothCollisionSphere* buffer) const { std::copy(m_Impl->spheres.begin(), m_Impl->spheres.end(), buffer); }

void PxCloth::addCollisionCapsule(PxU32 first, PxU32 second)
{
    if (first >= m_Impl->spheres.size() || second >= m_Impl->spheres.size())
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxCloth::addCollisionCapsule: sphere index out of range");
        return;
    }
    m_Impl->capsules.push_back(Capsule{first, second});
}

void PxCloth::removeCollisionCapsule(PxU32 index)
{
    if (index < m_Impl->capsules.size())
        m_Impl->capsules.erase(m_Impl->capsules.begin() + index);
}

PxU32 PxCloth::getNbCollisionCapsules() const { return PxU32(m_Impl->capsules.size()); }

void PxCloth::setTargetPose(const PxTransform& pose)
{
    if (IsFinite(pose))
        m_Impl->target = pose;
}
void PxCloth::setGlobalPose(const PxTransform& pose)
{
    if (IsFinite(pose))
        m_Impl->pose = m_Impl->target = pose;
}
PxTransform PxCloth::getGlobalPose() const { return m_Impl->pose; }
void PxCloth::clearInterpolation() { m_Impl->pose = m_Impl->target; }

void PxCloth::setStretchConfig(PxClothFabricPhaseType::Enum type, const PxClothStretchConfig& config)
{
    if (type <= PxClothFabricPhaseType::eINVALID || type >= PxClothFabricPhaseType::eCOUNT || !(config.stiffness >= 0))
        return;
    Impl& impl = *m_Impl;
    impl.stretch[type] = config;
    impl.materials[type]->m_kLST = std::min<PxReal>(config.stiffness, 1);
    impl.RefreshConstants();
}

PxClothStretchConfig PxCloth::getStretchConfig(PxClothFabricPhaseType::Enum type) const
{
    return type > PxClothFabricPhaseType::eINVALID && type < PxClothFabricPhaseType::eCOUNT ? m_Impl->stretch[type] : PxClothStretchConfig();
}

void PxCloth::setTetherConfig(const PxClothTetherConfig& config) { m_Impl->tether = config; }
PxClothTetherConfig PxCloth::getTetherConfig() const { return m_Impl->tether; }
void PxCloth::setDampingCoefficient(const PxVec3& d) { m_Impl->damping = d; }
PxVec3 PxCloth::getDampingCoefficient() const { return m_Impl->damping; }
void PxCloth::setInertiaScale(PxReal scale) { m_Impl->inertiaScale = scale; }
PxReal PxCloth::getInertiaScale() const { return m_Impl->inertiaScale; }
void PxCloth::setFrictionCoefficient(PxReal friction) { m_Impl->friction = friction; }
PxReal PxCloth::getFrictionCoefficient() const { return m_Impl->friction; }
void PxCloth::setCollisionMassScale(PxReal scale) { m_Impl->collisionMassScale = scale; }
PxReal PxCloth::getCollisionMassScale() const { return m_Impl->collisionMassScale; }
void PxCloth::setClothFlag(PxClothFlag::Enum flag, bool value)
{
    if (value)
        m_Impl->flags |= flag;
    else
        m_Impl->flags.clear(flag);
}
PxClothFlags PxCloth::getClothFlags() const { return m_Impl->flags; }

void PxCloth::setVirtualParticles(PxU32 numParticles, const PxU32* indices, PxU32 numWeights, const PxVec3* weights)
{
    Impl& impl = *m_Impl;
    const PxU32 n = getNbParticles();
    KitVector<VirtualParticle> list;
    list.reserve(numParticles);
    for (PxU32 i = 0; i < numParticles && indices; ++i)
    {
        const PxU32* v = indices + size_t(i) * 4;
        if (v[0] >= n || v[1] >= n || v[2] >= n || v[3] >= numWeights)
        {
            KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxCloth::setVirtualParticles: index out of range");
            return;
        }
        list.push_back(VirtualParticle{{v[0], v[1], v[2]}, v[3]});
    }
    impl.virtualParticles.swap(list);
    impl.virtualWeights.assign(weights, weights + (weights ? numWeights : 0));
}

PxU32 PxCloth::getNbVirtualParticles() const { return PxU32(m_Impl->virtualParticles.size()); }
PxU32 PxCloth::getNbVirtualParticleWeights() const { return PxU32(m_Impl->virtualWeights.size()); }
void PxCloth::setSolverFrequency(PxReal frequency)
{
    if (frequency > 0 && std::isfinite(frequency))
        m_Impl->solverFrequency = frequency;
}
PxReal PxCloth::getSolverFrequency() const { return m_Impl->solverFrequency; }
void PxCloth::setSleepLinearVelocity(PxReal threshold) { m_Impl->sleepVelocity = threshold; }
PxReal PxCloth::getSleepLinearVelocity() const { return m_Impl->sleepVelocity; }

PxBounds3 PxCloth::getWorldBounds(PxReal inflation) const
{
    const btSoftBody& body = *m_Impl->body;
    btVector3 lo(3.4e38f, 3.4e38f, 3.4e38f), hi(-3.4e38f, -3.4e38f, -3.4e38f);
    const PxTransform& pose = m_Impl->pose;
    for (int i = 0; i < body.m_nodes.size(); ++i)
    {
        const btVector3 p = ToBullet(pose.transform(FromBullet(body.m_nodes[i].m_x)));
        lo.setMin(p);
        hi.setMax(p);
    }
    const btVector3 centre = (lo + hi) * 0.5f, half = (hi - lo) * (0.5f * inflation);
    PxBounds3 bounds;
    bounds.minimum = FromBullet(centre - half);
    bounds.maximum = FromBullet(centre + half);
    return bounds;
}

// --- Stepping ---------------------------------------------------------------------------

namespace
{
// Pushes p out of the sphere (centre c, radius r); the push, or zero.
inline btVector3 PushOutOfSphere(const btVector3& p, const btVector3& c, btScalar r)
{
    const btVector3 d = p - c;
    const btScalar d2 = d.length2();
    if (d2 >= r * r)
        return btVector3(0, 0, 0);
    if (d2 < 1e-12f)
        return btVector3(0, r, 0);
    const btScalar length = btSqrt(d2);
    return d * ((r - length) / length);
}

// Out of the capsule between two spheres, its radius blended along the axis.
inline btVector3 PushOutOfCapsule(const btVector3& p, const btVector3& a, btScalar ra, const btVector3& b, btScalar rb)
{
    const btVector3 axis = b - a;
    const btScalar length2 = axis.length2();
    btScalar t = length2 > 0 ? (p - a).dot(axis) / length2 : 0;
    t = btClamped(t, btScalar(0), btScalar(1));
    return PushOutOfSphere(p, a + axis * t, ra + (rb - ra) * t);
}

struct Collider
{
    const btVector3* centres;
    const btScalar* radii;
    const Capsule* capsules;
    size_t sphereCount, capsuleCount;

    btVector3 Push(const btVector3& p) const
    {
        btVector3 total(0, 0, 0);
        for (size_t s = 0; s < sphereCount; ++s)
            total += PushOutOfSphere(p + total, centres[s], radii[s]);
        for (size_t c = 0; c < capsuleCount; ++c)
        {
            const Capsule& capsule = capsules[c];
            total += PushOutOfCapsule(p + total, centres[capsule.first], radii[capsule.first], centres[capsule.second], radii[capsule.second]);
        }
        return total;
    }
};

// Friction takes a share of the step's motion along the contact away.
inline void ApplyFriction(btSoftBody::Node& node, const btVector3& push, btScalar friction)
{
    if (friction <= 0)
        return;
    const btScalar push2 = push.length2();
    if (push2 <= 0)
        return;
    const btVector3 normal = push / btSqrt(push2);
    const btVector3 moved = node.m_x - node.m_q;
    node.m_x -= (moved - normal * moved.dot(normal)) * std::min<btScalar>(friction, 1);
}
}

void StepCloth(PxCloth& cloth, PxReal dt)
{
    PxCloth::Impl& impl = *cloth.m_Impl;
    btSoftBody& body = *impl.body;
    btSoftBody::Node* nodes = &body.m_nodes[0];
    const int n = body.m_nodes.size();

    // The frame's motion from the global pose to the target: particles keep
    // inertia scale of their world position and velocity.
    const PxTransform delta = impl.target.getInverse() * impl.pose;
    if (!(delta.p == PxVec3() && delta.q.x == 0 && delta.q.y == 0 && delta.q.z == 0) && impl.inertiaScale != 0)
    {
        const btTransform d = ToBullet(delta);
        const btScalar s = impl.inertiaScale;
        for (int i = 0; i < n; ++i)
        {
            btSoftBody::Node& node = nodes[i];
            if (node.m_im <= 0)
                continue;
            node.m_x += (d(node.m_x) - node.m_x) * s;
            node.m_v += (d.getBasis() * node.m_v - node.m_v) * s;
        }
    }
    impl.pose = impl.target;

    const PxVec3 gravity = cloth.getScene() && !cloth.getActorFlags().isSet(PxActorFlag::eDISABLE_GRAVITY)
                               ? impl.pose.q.getConjugate().rotate(cloth.getScene()->getGravity())
                               : PxVec3();
    impl.worldInfo.m_gravity = ToBullet(gravity);

    const int iterations = std::max(1, int(std::lround(impl.solverFrequency * dt)));
    const btScalar h = dt / btScalar(iterations);
    impl.lastSubstep = h;
    const btScalar damping = std::max(impl.damping.x, std::max(impl.damping.y, impl.damping.z));
    const btScalar keep = damping > 0 ? btPow(1 - btClamped(damping, btScalar(0), btScalar(1)), h * 60) : 1;
    const btScalar tetherStiffness = impl.tether.stiffness;
    const btScalar tetherLimit = impl.tether.stretchLimit;

    // Spheres in Bullet's form once a step.
    const size_t sphereCount = impl.spheres.size();
    btVector3 centres[kMaxSpheres];
    btScalar radii[kMaxSpheres];
    for (size_t s = 0; s < sphereCount; ++s)
    {
        centres[s] = ToBullet(impl.spheres[s].pos);
        radii[s] = impl.spheres[s].radius;
    }
    const Collider collider{centres, radii, impl.capsules.data(), sphereCount, impl.capsules.size()};
    const bool collides = sphereCount > 0;
    const bool useVirtual = !impl.virtualParticles.empty();

    for (int iteration = 0; iteration < iterations; ++iteration)
    {
        body.predictMotion(h);
        btSoftBody::PSolve_Links(&body, 1, 0);
        if (tetherStiffness > 0)
            for (int i = 0; i < n; ++i)
            {
                const PxClothFabric::Tether& t = impl.tethers[size_t(i)];
                btSoftBody::Node& node = nodes[i];
                if (t.anchor == kNoAnchor || node.m_im <= 0)
                    continue;
                const btVector3 d = node.m_x - nodes[t.anchor].m_x;
                const btScalar limit = t.length * tetherLimit, d2 = d.length2();
                if (d2 > limit * limit)
                {
                    const btScalar length = btSqrt(d2);
                    node.m_x -= d * (tetherStiffness * (length - limit) / length);
                }
            }
        if (!impl.motion.empty())
            for (int i = 0; i < n; ++i)
            {
                btSoftBody::Node& node = nodes[i];
                if (node.m_im <= 0)
                    continue;
                const btVector3 c = ToBullet(impl.motion[size_t(i)].pos);
                const btScalar r = std::max<btScalar>(impl.motion[size_t(i)].radius, 0);
                const btVector3 d = node.m_x - c;
                const btScalar d2 = d.length2();
                if (d2 > r * r)
                    node.m_x = r > 0 ? c + d * (r / btSqrt(d2)) : c;
            }
        if (!impl.separation.empty())
            for (int i = 0; i < n; ++i)
            {
                btSoftBody::Node& node = nodes[i];
                if (node.m_im > 0)
                    node.m_x += PushOutOfSphere(node.m_x, ToBullet(impl.separation[size_t(i)].pos), impl.separation[size_t(i)].radius);
            }
        if (collides && useVirtual)
            for (const VirtualParticle& vp : impl.virtualParticles)
            {
                const PxVec3& w = impl.virtualWeights[vp.weight];
                btSoftBody::Node* k[3] = {&nodes[vp.particle[0]], &nodes[vp.particle[1]], &nodes[vp.particle[2]]};
                const btVector3 p = k[0]->m_x * w.x + k[1]->m_x * w.y + k[2]->m_x * w.z;
                const btVector3 push = collider.Push(p);
                const btScalar w2 = w.x * w.x + w.y * w.y + w.z * w.z;
                if (push.length2() <= 0 || w2 <= 0)
                    continue;
                const btScalar weights[3] = {w.x, w.y, w.z};
                for (int j = 0; j < 3; ++j)
                    if (k[j]->m_im > 0)
                    {
                        k[j]->m_x += push * (weights[j] / w2);
                        ApplyFriction(*k[j], push, impl.friction);
                    }
            }
        if (collides)
            for (int i = 0; i < n; ++i)
            {
                btSoftBody::Node& node = nodes[i];
                if (node.m_im <= 0)
                    continue;
                const btVector3 push = collider.Push(node.m_x);
                node.m_x += push;
                ApplyFriction(node, push, impl.friction);
            }
        // The velocity the iteration leaves, projections included.
        const btScalar toVelocity = keep / h;
        for (int i = 0; i < n; ++i)
            nodes[i].m_v = (nodes[i].m_x - nodes[i].m_q) * toVelocity;
    }
}
} // namespace physx
