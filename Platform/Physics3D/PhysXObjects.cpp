// Foundation, physics object, materials, shapes, actors and their mass
// properties.
#include "Platform/Physics3D/PhysXSceneAccess.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace physx
{
PxAllocatorCallback* gKitAllocator = nullptr;
PxErrorCallback* gKitErrorCallback = nullptr;

namespace
{
PxFoundation* gFoundationInstance = nullptr;
PxErrorCode::Enum gErrorMask = PxErrorCode::eMASK_ALL;

void* BulletAlignedAllocate(size_t size, int /*alignment*/)
{
    // The callback's blocks are 16-byte aligned, which is all Bullet asks.
    return gKitAllocator->allocate(size, "Bullet", __FILE__, __LINE__);
}
void* BulletAllocate(size_t size) { return gKitAllocator->allocate(size, "Bullet", __FILE__, __LINE__); }
void BulletFree(void* ptr)
{
    if (ptr)
        gKitAllocator->deallocate(ptr);
}
} // namespace

void ReportKitError(PxErrorCode::Enum code, const char* file, int line, const char* format, ...)
{
    if (!gKitErrorCallback || (static_cast<int>(gErrorMask) & static_cast<int>(code)) == 0)
        return;
    char message[512];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    gKitErrorCallback->reportError(code, message, file, line);
}

void* KitAllocate(size_t size, const char* typeName)
{
    if (!gKitAllocator)
        return ::operator new(size, std::align_val_t(16));
    void* p = gKitAllocator->allocate(size, typeName, __FILE__, __LINE__);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void KitFree(void* ptr)
{
    if (!ptr)
        return;
    if (!gKitAllocator)
        ::operator delete(ptr, std::align_val_t(16));
    else
        gKitAllocator->deallocate(ptr);
}

void* PxUserAllocated::operator new(size_t size) { return KitAllocate(size, "physx object"); }
void PxUserAllocated::operator delete(void* ptr) { KitFree(ptr); }

bool IsFinite(const PxVec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const PxTransform& t)
{
    return IsFinite(t.p) && std::isfinite(t.q.x) && std::isfinite(t.q.y) && std::isfinite(t.q.z) && std::isfinite(t.q.w);
}

// --- Math ------------------------------------------------------------------------

PxReal PxVec3::magnitude() const { return std::sqrt(magnitudeSquared()); }

PxQuat::PxQuat(PxReal angle, const PxVec3& unitAxis)
{
    const PxReal s = std::sin(angle * 0.5f);
    x = unitAxis.x * s;
    y = unitAxis.y * s;
    z = unitAxis.z * s;
    w = std::cos(angle * 0.5f);
}

PxQuat PxQuat::operator*(const PxQuat& q) const
{
    return PxQuat(w * q.x + q.w * x + y * q.z - q.y * z, w * q.y + q.w * y + z * q.x - q.z * x,
                  w * q.z + q.w * z + x * q.y - q.x * y, w * q.w - x * q.x - y * q.y - z * q.z);
}

PxVec3 PxQuat::rotate(const PxVec3& v) const
{
    const PxVec3 u(x, y, z);
    const PxVec3 t = u.cross(v) * 2.0f;
    return v + t * w + u.cross(t);
}

PxTransform PxTransform::getInverse() const
{
    const PxQuat inv = q.getConjugate();
    return PxTransform(-inv.rotate(p), inv);
}

// --- Foundation and physics ----------------------------------------------------------

PxFoundation* PxCreateFoundation(PxU32 version, PxAllocatorCallback& allocator, PxErrorCallback& errorCallback)
{
    if (version != PX_PHYSICS_VERSION)
    {
        errorCallback.reportError(PxErrorCode::eINVALID_PARAMETER,
                                  "Wrong version: the foundation was created for another version of the kit",
                                  __FILE__, __LINE__);
        return nullptr;
    }
    if (gFoundationInstance)
    {
        errorCallback.reportError(PxErrorCode::eINVALID_OPERATION, "Foundation object exists already. Only one instance per process can be created.",
                                  __FILE__, __LINE__);
        return nullptr;
    }
    gKitAllocator = &allocator;
    gKitErrorCallback = &errorCallback;
    gErrorMask = PxErrorCode::eMASK_ALL;
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
    btAlignedAllocSetCustomAligned(BulletAlignedAllocate, BulletFree);
    gFoundationInstance = new PxFoundation();
    return gFoundationInstance;
}

void PxFoundation::setErrorLevel(PxErrorCode::Enum mask) { gErrorMask = mask; }
PxErrorCode::Enum PxFoundation::getErrorLevel() const { return gErrorMask; }
PxAllocatorCallback& PxFoundation::getAllocatorCallback() { return *gKitAllocator; }

void PxFoundation::release()
{
    delete this;
    btAlignedAllocSetCustom(nullptr, nullptr);
    btAlignedAllocSetCustomAligned(nullptr, nullptr);
    gFoundationInstance = nullptr;
    gKitAllocator = nullptr;
    gKitErrorCallback = nullptr;
}

PxPhysics* PxCreateBasePhysics(PxU32 version, PxFoundation& foundation, const PxTolerancesScale& scale, bool, void*)
{
    if (version != PX_PHYSICS_VERSION)
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "Wrong version: the physics object was asked for another version of the kit");
        return nullptr;
    }
    if (!(scale.length > 0) || !(scale.mass > 0) || !(scale.speed > 0))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxCreatePhysics: invalid tolerances scale");
        return nullptr;
    }
    PxPhysics* physics = new PxPhysics();
    physics->m_Impl = new (KitAllocate(sizeof(PxPhysics::Impl), "PxPhysics")) PxPhysics::Impl();
    physics->m_Foundation = &foundation;
    physics->m_Scale = scale;
    physics->createMaterial(0.5f, 0.5f, 0);
    return physics;
}

PxPhysics::~PxPhysics()
{
    while (!m_Impl->scenes.empty())
        m_Impl->scenes.back()->release();
    while (!m_Impl->actors.empty())
        m_Impl->actors.back()->release();
    // With every shape gone only the callers' references are left.
    while (!m_Impl->meshes.empty())
    {
        PxRefCounted* mesh = m_Impl->meshes.back();
        m_Impl->meshes.pop_back();
        mesh->m_Physics = nullptr;
        delete mesh;
    }
    while (!m_Impl->materials.empty())
    {
        m_Impl->materials.back()->m_RefCount = 1;
        m_Impl->materials.back()->release();
    }
    m_Impl->~Impl();
    KitFree(m_Impl);
}

void PxPhysics::release() { delete this; }

PxMaterial* PxPhysics::createMaterial(PxReal staticFriction, PxReal dynamicFriction, PxReal restitution)
{
    PxMaterial* m = new PxMaterial();
    m->m_StaticFriction = staticFriction;
    m->m_DynamicFriction = dynamicFriction;
    m->m_Restitution = restitution;
    m->m_Physics = this;
    m_Impl->materials.push_back(m);
    return m;
}

PxU32 PxPhysics::getNbMaterials() const { return PxU32(m_Impl->materials.size()); }

PxU32 PxPhysics::getMaterials(PxMaterial** buffer, PxU32 size, PxU32 start) const
{
    PxU32 n = 0;
    for (PxU32 i = start; i < m_Impl->materials.size() && n < size; ++i)
        buffer[n++] = m_Impl->materials[i];
    return n;
}

void PxMaterial::setFlag(PxMaterialFlag::Enum flag, bool value)
{
    if (value)
        m_Flags |= flag;
    else
        m_Flags.clear(flag);
}

void PxMaterial::release()
{
    if (--m_RefCount > 0)
        return;
    KitVector<PxMaterial*>& list = m_Physics->m_Impl->materials;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    delete this;
}

// --- Geometry ------------------------------------------------------------------

bool PxBoxGeometry::isValid() const
{
    return IsFinite(halfExtents) && halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0;
}
bool PxSphereGeometry::isValid() const { return std::isfinite(radius) && radius > 0; }
bool PxCapsuleGeometry::isValid() const
{
    return std::isfinite(radius) && std::isfinite(halfHeight) && radius > 0 && halfHeight >= 0;
}

namespace
{
bool GeometryIsValid(const PxGeometry& g)
{
    switch (g.getType())
    {
        case PxGeometryType::eBOX: return static_cast<const PxBoxGeometry&>(g).isValid();
        case PxGeometryType::eSPHERE: return static_cast<const PxSphereGeometry&>(g).isValid();
        case PxGeometryType::eCAPSULE: return static_cast<const PxCapsuleGeometry&>(g).isValid();
        case PxGeometryType::eCONVEXMESH: return static_cast<const PxConvexMeshGeometry&>(g).isValid();
        case PxGeometryType::eTRIANGLEMESH: return static_cast<const PxTriangleMeshGeometry&>(g).isValid();
        case PxGeometryType::eHEIGHTFIELD: return static_cast<const PxHeightFieldGeometry&>(g).isValid();
        default: return false;
    }
}
} // namespace

btCollisionShape* CreateBulletShape(const PxGeometry& g)
{
    switch (g.getType())
    {
        case PxGeometryType::eBOX:
        {
            btBoxShape* box = new btBoxShape(ToBullet(static_cast<const PxBoxGeometry&>(g).halfExtents));
            box->initializePolyhedralFeatures();
            return box;
        }
        case PxGeometryType::eSPHERE: return new btSphereShape(static_cast<const PxSphereGeometry&>(g).radius);
        case PxGeometryType::eCAPSULE:
        {
            const PxCapsuleGeometry& c = static_cast<const PxCapsuleGeometry&>(g);
            return new btCapsuleShapeX(c.radius, 2 * c.halfHeight);
        }
        default: return CreateMeshBulletShape(g);
    }
}

void DestroyBulletShape(btCollisionShape* shape) { delete shape; }

// --- Shapes --------------------------------------------------------------------

PxShape* PxPhysics::createShape(const PxGeometry& geometry, const PxMaterial& material, bool, PxShapeFlags flags)
{
    if (!GeometryIsValid(geometry))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxPhysics::createShape: invalid geometry");
        return nullptr;
    }
    if (flags.isSet(PxShapeFlag::eSIMULATION_SHAPE) && flags.isSet(PxShapeFlag::eTRIGGER_SHAPE))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxPhysics::createShape: a shape cannot be a simulation and a trigger shape");
        return nullptr;
    }
    PxShape* shape = new PxShape();
    shape->m_Physics = this;
    shape->m_Serial = NextSerial();
    shape->m_Flags = flags;
    shape->m_Material = const_cast<PxMaterial*>(&material);
    shape->m_Material->AddReference();
    shape->setGeometry(geometry);
    return shape;
}

PxShape::~PxShape()
{
    DestroyBulletShape(m_BulletShape);
    if (m_Geometry.mesh)
        m_Geometry.mesh->release();
    if (m_Material)
        m_Material->release();
}

void PxShape::release()
{
    if (m_Actor)
        m_Actor->detachShape(*this);
    delete this;
}

void PxShape::setGeometry(const PxGeometry& geometry)
{
    if (!GeometryIsValid(geometry) || (m_Geometry.type != PxGeometryType::eINVALID && geometry.getType() != m_Geometry.type))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxShape::setGeometry: invalid geometry or a change of type");
        return;
    }
    m_Geometry.type = geometry.getType();
    PxRefCounted* oldMesh = m_Geometry.mesh;
    m_Geometry.mesh = nullptr;
    switch (geometry.getType())
    {
        case PxGeometryType::eBOX: m_Geometry.halfExtents = static_cast<const PxBoxGeometry&>(geometry).halfExtents; break;
        case PxGeometryType::eSPHERE: m_Geometry.radius = static_cast<const PxSphereGeometry&>(geometry).radius; break;
        case PxGeometryType::eCAPSULE:
            m_Geometry.radius = static_cast<const PxCapsuleGeometry&>(geometry).radius;
            m_Geometry.halfHeight = static_cast<const PxCapsuleGeometry&>(geometry).halfHeight;
            break;
        case PxGeometryType::eCONVEXMESH:
        {
            const PxConvexMeshGeometry& c = static_cast<const PxConvexMeshGeometry&>(geometry);
            m_Geometry.mesh = c.convexMesh;
            m_Geometry.scale = c.scale.scale;
            break;
        }
        case PxGeometryType::eTRIANGLEMESH:
        {
            const PxTriangleMeshGeometry& t = static_cast<const PxTriangleMeshGeometry&>(geometry);
            m_Geometry.mesh = t.triangleMesh;
            m_Geometry.scale = t.scale.scale;
            m_Geometry.meshFlags = PxU8(t.meshFlags);
            break;
        }
        case PxGeometryType::eHEIGHTFIELD:
        {
            const PxHeightFieldGeometry& h = static_cast<const PxHeightFieldGeometry&>(geometry);
            m_Geometry.mesh = h.heightField;
            m_Geometry.scale = PxVec3(h.rowScale, h.heightScale, h.columnScale);
            m_Geometry.meshFlags = PxU8(h.heightFieldFlags);
            break;
        }
        default: break;
    }
    if (m_Geometry.mesh)
        m_Geometry.mesh->AddReference();
    m_BulletOffset = BulletShapeOffset(geometry);
    btCollisionShape* old = m_BulletShape;
    m_BulletShape = CreateBulletShape(geometry);
    m_BulletShape->setUserPointer(this); // for the child-pair filter of compounds
    if (m_Actor)
        m_Actor->ShapesChanged();
    DestroyBulletShape(old);
    if (oldMesh)
        oldMesh->release();
}

bool PxShape::getBoxGeometry(PxBoxGeometry& out) const
{
    if (m_Geometry.type != PxGeometryType::eBOX)
        return false;
    out.halfExtents = m_Geometry.halfExtents;
    return true;
}

bool PxShape::getSphereGeometry(PxSphereGeometry& out) const
{
    if (m_Geometry.type != PxGeometryType::eSPHERE)
        return false;
    out.radius = m_Geometry.radius;
    return true;
}

bool PxShape::getCapsuleGeometry(PxCapsuleGeometry& out) const
{
    if (m_Geometry.type != PxGeometryType::eCAPSULE)
        return false;
    out.radius = m_Geometry.radius;
    out.halfHeight = m_Geometry.halfHeight;
    return true;
}

bool PxShape::getConvexMeshGeometry(PxConvexMeshGeometry& out) const
{
    if (m_Geometry.type != PxGeometryType::eCONVEXMESH)
        return false;
    out = PxConvexMeshGeometry(static_cast<PxConvexMesh*>(m_Geometry.mesh), PxMeshScale(m_Geometry.scale));
    return true;
}

bool PxShape::getTriangleMeshGeometry(PxTriangleMeshGeometry& out) const
{
    if (m_Geometry.type != PxGeometryType::eTRIANGLEMESH)
        return false;
    out = PxTriangleMeshGeometry(static_cast<PxTriangleMesh*>(m_Geometry.mesh), PxMeshScale(m_Geometry.scale),
                                 PxMeshGeometryFlags(m_Geometry.meshFlags));
    return true;
}

bool PxShape::getHeightFieldGeometry(PxHeightFieldGeometry& out) const
{
    if (m_Geometry.type != PxGeometryType::eHEIGHTFIELD)
        return false;
    out = PxHeightFieldGeometry(static_cast<PxHeightField*>(m_Geometry.mesh), PxMeshGeometryFlags(m_Geometry.meshFlags),
                                m_Geometry.scale.y, m_Geometry.scale.x, m_Geometry.scale.z);
    return true;
}

void PxShape::setFlags(PxShapeFlags flags)
{
    if (flags.isSet(PxShapeFlag::eSIMULATION_SHAPE) && flags.isSet(PxShapeFlag::eTRIGGER_SHAPE))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxShape::setFlags: a shape cannot be a simulation and a trigger shape");
        return;
    }
    const PxU8 roles = PxShapeFlag::eSIMULATION_SHAPE | PxShapeFlag::eTRIGGER_SHAPE;
    const bool roleChanged = (PxU8(flags) & roles) != (PxU8(m_Flags) & roles);
    PxRigidActor* actor = m_Actor;
    PxScene* scene = actor ? actor->getScene() : nullptr;
    if (roleChanged && scene)
    {
        SceneShapeRemoved(*scene, *this, false);
        SceneRemoveActorObjects(*scene, *actor);
    }
    m_Flags = flags;
    if (roleChanged && actor)
        actor->ShapesChanged();
    if (roleChanged && scene)
        SceneAddActorObjects(*scene, *actor);
}

void PxShape::setFlag(PxShapeFlag::Enum flag, bool value)
{
    PxShapeFlags flags = m_Flags;
    if (value)
    {
        flags |= flag;
        if (flag == PxShapeFlag::eSIMULATION_SHAPE)
            flags.clear(PxShapeFlag::eTRIGGER_SHAPE);
        if (flag == PxShapeFlag::eTRIGGER_SHAPE)
            flags.clear(PxShapeFlag::eSIMULATION_SHAPE);
    }
    else
    {
        flags.clear(flag);
    }
    setFlags(flags);
}

void PxShape::setLocalPose(const PxTransform& pose)
{
    if (!IsFinite(pose))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxShape::setLocalPose: pose is not valid");
        return;
    }
    m_LocalPose = pose;
    if (m_Actor)
        m_Actor->ShapesChanged();
}

void PxShape::setContactOffset(PxReal offset)
{
    if (!(offset >= 0) || !std::isfinite(offset))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxShape::setContactOffset: offset must be non-negative");
        return;
    }
    m_ContactOffset = offset;
}

void PxShape::setMaterials(PxMaterial* const* materials, PxU16 count)
{
    if (count == 0 || !materials[0])
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxShape::setMaterials: no material");
        return;
    }
    materials[0]->AddReference();
    if (m_Material)
        m_Material->release();
    m_Material = materials[0];
}

PxU16 PxShape::getMaterials(PxMaterial** buffer, PxU16 size) const
{
    if (!m_Material || size == 0)
        return 0;
    buffer[0] = m_Material;
    return 1;
}

PxFilterObjectAttributes FilterAttributes(const PxShape& shape)
{
    PxFilterObjectAttributes a = 0;
    if (shape.getFlags().isSet(PxShapeFlag::eTRIGGER_SHAPE))
        a |= PxFilterObjectFlag::eTRIGGER;
    const PxRigidActor* actor = shape.getActor();
    if (actor && actor->getType() == PxActorType::eRIGID_DYNAMIC &&
        static_cast<const PxRigidBody*>(actor)->getRigidBodyFlags().isSet(PxRigidBodyFlag::eKINEMATIC))
        a |= PxFilterObjectFlag::eKINEMATIC;
    return a;
}

// --- Actors -----------------------------------------------------------------------

PxRigidStatic* PxPhysics::createRigidStatic(const PxTransform& pose)
{
    if (!IsFinite(pose))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxPhysics::createRigidStatic: invalid pose");
        return nullptr;
    }
    PxRigidStatic* actor = new PxRigidStatic();
    actor->m_Physics = this;
    actor->m_Serial = NextSerial();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, nullptr);
    info.m_startWorldTransform = ToBullet(pose);
    btRigidBody* body = new btRigidBody(info);
    body->setUserPointer(static_cast<PxRigidActor*>(actor));
    body->setUserIndex(kBodyObject);
    actor->m_Object = body;
    actor->ShapesChanged();
    m_Impl->actors.push_back(actor);
    return actor;
}

PxRigidDynamic* PxPhysics::createRigidDynamic(const PxTransform& pose)
{
    if (!IsFinite(pose))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxPhysics::createRigidDynamic: invalid pose");
        return nullptr;
    }
    PxRigidDynamic* actor = new PxRigidDynamic();
    actor->m_Physics = this;
    actor->m_Serial = NextSerial();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, nullptr, btVector3(1, 1, 1));
    info.m_startWorldTransform = ToBullet(pose);
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    btRigidBody* body = new btRigidBody(info);
    body->setUserPointer(static_cast<PxRigidActor*>(actor));
    body->setUserIndex(kBodyObject);
    body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT);
    actor->m_Object = body;
    actor->ShapesChanged();
    actor->setSleepThreshold(actor->m_SleepThreshold);
    m_Impl->actors.push_back(actor);
    return actor;
}

PxActor::~PxActor() = default;

void PxActor::setActorFlag(PxActorFlag::Enum flag, bool value)
{
    if (value)
        m_ActorFlags |= flag;
    else
        m_ActorFlags.clear(flag);
    // Bullet bodies keep their own gravity; one outside a scene takes it when added.
    if (m_Type == PxActorType::eRIGID_DYNAMIC && m_Scene)
        static_cast<btRigidBody*>(ShapeAccess::Object(*static_cast<PxRigidActor*>(this)))->setGravity(ActorGravity(*this, m_Scene->getGravity()));
}

void PxActor::release()
{
    if (m_Scene)
        m_Scene->removeActor(*this);
    // A joint on the actor holds nothing from now on: it forgets the actor
    // and stays broken, without a report.
    for (PxScene* scene : m_Physics->m_Impl->scenes)
        SceneActorReleased(*scene, *this);
    KitVector<PxActor*>& list = m_Physics->m_Impl->actors;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    delete this;
}

PxRigidActor::~PxRigidActor()
{
    while (m_ShapeCount > 0)
    {
        PxShape* shape = m_Shapes[m_ShapeCount - 1];
        detachShape(*shape);
        delete shape; // exclusive shapes go with their actor
    }
    if (m_OwnsCompound)
        delete m_BodyShape;
    delete m_Object;
    KitFree(m_Shapes);
    KitFree(m_SimulationShapes);
}

PxTransform PxRigidActor::getGlobalPose() const
{
    const PxTransform body = FromBullet(m_Object->getWorldTransform());
    return body * m_CenterOfMass.getInverse();
}

void PxRigidActor::setGlobalPose(const PxTransform& pose, bool autowake)
{
    if (!IsFinite(pose))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxRigidActor::setGlobalPose: pose is not valid");
        return;
    }
    const btTransform t = ToBullet(pose * m_CenterOfMass);
    m_Object->setWorldTransform(t);
    m_Object->setInterpolationWorldTransform(t);
    for (PxU32 i = 0; i < m_ShapeCount; ++i)
        if (btCollisionObject* trigger = m_Shapes[i]->m_TriggerObject)
            trigger->setWorldTransform(ToBullet(pose * m_Shapes[i]->m_LocalPose));
    if (m_Scene && m_Type == PxActorType::eRIGID_STATIC)
        SceneStaticMoved(*m_Scene, *this);
    if (m_Type == PxActorType::eRIGID_DYNAMIC && autowake)
        static_cast<PxRigidDynamic*>(this)->wakeUp();
}

PxShape* PxRigidActor::createShape(const PxGeometry& geometry, const PxMaterial& material, PxShapeFlags flags)
{
    PxShape* shape = m_Physics->createShape(geometry, material, true, flags);
    if (shape)
        attachShape(*shape);
    return shape;
}

void PxRigidActor::attachShape(PxShape& shape)
{
    if (shape.m_Actor)
    {
        KIT_ERROR(PxErrorCode::eINVALID_OPERATION, "PxRigidActor::attachShape: the shape belongs to another actor");
        return;
    }
    if (m_ShapeCount == m_ShapeCapacity)
    {
        const PxU32 capacity = m_ShapeCapacity ? m_ShapeCapacity * 2 : 2;
        PxShape** shapes = static_cast<PxShape**>(KitAllocate(capacity * sizeof(PxShape*), "PxShape list"));
        PxShape** simulation = static_cast<PxShape**>(KitAllocate(capacity * sizeof(PxShape*), "PxShape list"));
        if (m_ShapeCount)
            std::memcpy(shapes, m_Shapes, m_ShapeCount * sizeof(PxShape*));
        KitFree(m_Shapes);
        KitFree(m_SimulationShapes);
        m_Shapes = shapes;
        m_SimulationShapes = simulation;
        m_ShapeCapacity = capacity;
    }
    if (m_Scene)
        SceneRemoveActorObjects(*m_Scene, *this);
    m_Shapes[m_ShapeCount++] = &shape;
    shape.m_Actor = this;
    ShapesChanged();
    if (m_Scene)
        SceneAddActorObjects(*m_Scene, *this);
}

void PxRigidActor::detachShape(PxShape& shape)
{
    PxShape** end = m_Shapes + m_ShapeCount;
    PxShape** it = std::find(m_Shapes, end, &shape);
    if (it == end)
        return;
    if (m_Scene)
    {
        SceneShapeRemoved(*m_Scene, shape, false);
        SceneRemoveActorObjects(*m_Scene, *this);
    }
    std::copy(it + 1, end, it);
    --m_ShapeCount;
    shape.m_Actor = nullptr;
    ShapesChanged();
    if (m_Scene)
        SceneAddActorObjects(*m_Scene, *this);
}

PxU32 PxRigidActor::getShapes(PxShape** buffer, PxU32 size, PxU32 start) const
{
    PxU32 n = 0;
    for (PxU32 i = start; i < m_ShapeCount && n < size; ++i)
        buffer[n++] = m_Shapes[i];
    return n;
}

void PxRigidActor::ShapesChanged()
{
    m_SimulationShapeCount = 0;
    for (PxU32 i = 0; i < m_ShapeCount; ++i)
        if (m_Shapes[i]->m_Flags.isSet(PxShapeFlag::eSIMULATION_SHAPE))
        {
            m_Shapes[i]->m_ChildIndex = m_SimulationShapeCount;
            m_SimulationShapes[m_SimulationShapeCount++] = m_Shapes[i];
        }

    btCollisionShape* old = m_OwnsCompound ? m_BodyShape : nullptr;
    const PxTransform toBody = m_CenterOfMass.getInverse();
    if (m_SimulationShapeCount == 0)
    {
        m_BodyShape = new btEmptyShape();
        m_OwnsCompound = true;
    }
    else if (m_SimulationShapeCount == 1 && ToBullet(toBody * ShapeAccess::BulletPose(*m_SimulationShapes[0])) == btTransform::getIdentity())
    {
        m_BodyShape = m_SimulationShapes[0]->m_BulletShape;
        m_OwnsCompound = false;
    }
    else
    {
        btCompoundShape* compound = new btCompoundShape(m_SimulationShapeCount > 8, int(m_SimulationShapeCount));
        for (PxU32 i = 0; i < m_SimulationShapeCount; ++i)
            compound->addChildShape(ToBullet(toBody * ShapeAccess::BulletPose(*m_SimulationShapes[i])), m_SimulationShapes[i]->m_BulletShape);
        m_BodyShape = compound;
        m_OwnsCompound = true;
    }
    const bool inWorld = m_Scene && m_Object->getBroadphaseHandle();
    if (inWorld)
        SceneRemoveActorObjects(*m_Scene, *this);
    m_Object->setCollisionShape(m_BodyShape);
    if (inWorld)
        SceneAddActorObjects(*m_Scene, *this);
    delete old;
}

// --- Rigid bodies ----------------------------------------------------------------

btRigidBody* PxRigidBody::Body() const { return static_cast<btRigidBody*>(m_Object); }

void PxRigidBody::ApplyMassProperties()
{
    const bool kinematic = m_BodyFlags.isSet(PxRigidBodyFlag::eKINEMATIC);
    if (kinematic)
        Body()->setMassProps(0, btVector3(0, 0, 0));
    else
        Body()->setMassProps(m_Mass, ToBullet(m_Inertia));
    Body()->updateInertiaTensor();
}

void PxRigidBody::setMass(PxReal mass)
{
    if (!std::isfinite(mass) || mass < 0)
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxRigidBody::setMass: mass must be non-negative and finite");
        return;
    }
    m_Mass = mass;
    ApplyMassProperties();
}

void PxRigidBody::setMassSpaceInertiaTensor(const PxVec3& inertia)
{
    if (!IsFinite(inertia) || inertia.x < 0 || inertia.y < 0 || inertia.z < 0)
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxRigidBody::setMassSpaceInertiaTensor: components must be non-negative");
        return;
    }
    m_Inertia = inertia;
    ApplyMassProperties();
}

void PxRigidBody::setCMassLocalPose(const PxTransform& pose)
{
    if (!IsFinite(pose))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxRigidBody::setCMassLocalPose: pose is not valid");
        return;
    }
    const PxTransform actorPose = getGlobalPose();
    m_CenterOfMass = pose;
    ShapesChanged();
    const btTransform t = ToBullet(actorPose * m_CenterOfMass);
    m_Object->setWorldTransform(t);
    m_Object->setInterpolationWorldTransform(t);
    if (m_Scene)
        SceneActorMassFrameChanged(*m_Scene, *this);
}

PxVec3 PxRigidBody::getLinearVelocity() const { return FromBullet(Body()->getLinearVelocity()); }
PxVec3 PxRigidBody::getAngularVelocity() const { return FromBullet(Body()->getAngularVelocity()); }

void PxRigidBody::setLinearVelocity(const PxVec3& v, bool autowake)
{
    if (!IsFinite(v))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxRigidBody::setLinearVelocity: velocity is not valid");
        return;
    }
    Body()->setLinearVelocity(ToBullet(v));
    if (autowake && v.magnitudeSquared() > 0)
        static_cast<PxRigidDynamic*>(this)->wakeUp();
}

void PxRigidBody::setAngularVelocity(const PxVec3& w, bool autowake)
{
    if (!IsFinite(w))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxRigidBody::setAngularVelocity: velocity is not valid");
        return;
    }
    Body()->setAngularVelocity(ToBullet(w));
    if (autowake && w.magnitudeSquared() > 0)
        static_cast<PxRigidDynamic*>(this)->wakeUp();
}

void PxRigidBody::addForce(const PxVec3& f, PxForceMode::Enum mode, bool autowake)
{
    if (!IsFinite(f))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxRigidBody::addForce: force is not valid");
        return;
    }
    if (m_BodyFlags.isSet(PxRigidBodyFlag::eKINEMATIC))
        return;
    btRigidBody* body = Body();
    const btVector3 v = ToBullet(f);
    switch (mode)
    {
        case PxForceMode::eFORCE: body->applyCentralForce(v); break;
        case PxForceMode::eACCELERATION: body->applyCentralForce(v * m_Mass); break;
        case PxForceMode::eIMPULSE: body->applyCentralImpulse(v); break;
        case PxForceMode::eVELOCITY_CHANGE: body->setLinearVelocity(body->getLinearVelocity() + v); break;
    }
    if (autowake)
        static_cast<PxRigidDynamic*>(this)->wakeUp();
}

void PxRigidBody::addTorque(const PxVec3& t, PxForceMode::Enum mode, bool autowake)
{
    if (!IsFinite(t))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxRigidBody::addTorque: torque is not valid");
        return;
    }
    if (m_BodyFlags.isSet(PxRigidBodyFlag::eKINEMATIC))
        return;
    btRigidBody* body = Body();
    const btVector3 v = ToBullet(t);
    // The inertia tensor in world space turns an acceleration into a torque.
    const btMatrix3x3& invInertia = body->getInvInertiaTensorWorld();
    switch (mode)
    {
        case PxForceMode::eFORCE: body->applyTorque(v); break;
        case PxForceMode::eACCELERATION: body->applyTorque(invInertia.inverse() * v); break;
        case PxForceMode::eIMPULSE: body->applyTorqueImpulse(v); break;
        case PxForceMode::eVELOCITY_CHANGE: body->setAngularVelocity(body->getAngularVelocity() + v); break;
    }
    if (autowake)
        static_cast<PxRigidDynamic*>(this)->wakeUp();
}

void PxRigidBody::clearForce() { Body()->clearForces(); }
void PxRigidBody::clearTorque() { Body()->clearForces(); }

void PxRigidBody::setRigidBodyFlags(PxRigidBodyFlags flags)
{
    const bool wasKinematic = m_BodyFlags.isSet(PxRigidBodyFlag::eKINEMATIC);
    const bool kinematic = flags.isSet(PxRigidBodyFlag::eKINEMATIC);
    PxScene* scene = m_Scene;
    if (wasKinematic != kinematic && scene)
        SceneRemoveActorObjects(*scene, *this);
    m_BodyFlags = flags;
    btRigidBody* body = Body();
    if (wasKinematic != kinematic)
    {
        if (kinematic)
        {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
        }
        else
        {
            body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            static_cast<PxRigidDynamic*>(this)->m_HasKinematicTarget = false;
        }
        ApplyMassProperties();
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
    }
    if (flags.isSet(PxRigidBodyFlag::eENABLE_CCD))
    {
        // Sweep a sphere of the smallest shape's inner radius once a step
        // moves the body further than that.
        btScalar radius = BT_LARGE_FLOAT;
        for (PxU32 i = 0; i < m_SimulationShapeCount; ++i)
        {
            btVector3 center;
            btScalar r;
            m_SimulationShapes[i]->m_BulletShape->getBoundingSphere(center, r);
            radius = std::min(radius, r);
        }
        if (radius == BT_LARGE_FLOAT)
            radius = 0;
        body->setCcdMotionThreshold(radius * 0.5f);
        body->setCcdSweptSphereRadius(radius * 0.5f);
    }
    else
    {
        body->setCcdMotionThreshold(0);
        body->setCcdSweptSphereRadius(0);
    }
    if (wasKinematic != kinematic && scene)
        SceneAddActorObjects(*scene, *this);
}

void PxRigidBody::setRigidBodyFlag(PxRigidBodyFlag::Enum flag, bool value)
{
    PxRigidBodyFlags flags = m_BodyFlags;
    if (value)
        flags |= flag;
    else
        flags.clear(flag);
    setRigidBodyFlags(flags);
}

void PxRigidDynamic::setKinematicTarget(const PxTransform& target)
{
    if (!m_BodyFlags.isSet(PxRigidBodyFlag::eKINEMATIC))
    {
        KIT_ERROR(PxErrorCode::eINVALID_OPERATION, "PxRigidDynamic::setKinematicTarget: the body is not kinematic");
        return;
    }
    if (!IsFinite(target))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxRigidDynamic::setKinematicTarget: target is not valid");
        return;
    }
    m_KinematicTarget = target;
    m_HasKinematicTarget = true;
}

bool PxRigidDynamic::getKinematicTarget(PxTransform& target) const
{
    if (!m_HasKinematicTarget)
        return false;
    target = m_KinematicTarget;
    return true;
}

bool PxRigidDynamic::isSleeping() const { return Body()->getActivationState() == ISLAND_SLEEPING; }

void PxRigidDynamic::wakeUp()
{
    if (!m_BodyFlags.isSet(PxRigidBodyFlag::eKINEMATIC))
        Body()->activate(true);
}

void PxRigidDynamic::putToSleep()
{
    if (m_BodyFlags.isSet(PxRigidBodyFlag::eKINEMATIC))
        return;
    Body()->setLinearVelocity(btVector3(0, 0, 0));
    Body()->setAngularVelocity(btVector3(0, 0, 0));
    Body()->clearForces();
    Body()->forceActivationState(ISLAND_SLEEPING);
}

void PxRigidDynamic::setSleepThreshold(PxReal threshold)
{
    if (!std::isfinite(threshold) || threshold < 0)
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxRigidDynamic::setSleepThreshold: threshold must be non-negative");
        return;
    }
    m_SleepThreshold = threshold;
    // The threshold is a kinetic energy per unit mass: e = v^2 / 2.
    const btScalar speed = std::sqrt(2 * threshold);
    Body()->setSleepingThresholds(speed, speed);
}

void PxRigidDynamic::setSolverIterationCounts(PxU32 positionIters, PxU32 velocityIters)
{
    m_PositionIterations = std::clamp<PxU32>(positionIters, 1, 255);
    m_VelocityIterations = std::clamp<PxU32>(velocityIters, 1, 255);
}

void PxRigidDynamic::getSolverIterationCounts(PxU32& positionIters, PxU32& velocityIters) const
{
    positionIters = m_PositionIterations;
    velocityIters = m_VelocityIterations;
}

// --- Mass properties -----------------------------------------------------------------

namespace
{
// Triangle meshes and height fields have no volume: they add no mass.
MeshMass MassOf(const PxShape& shape)
{
    const PxReal pi = 3.14159265358979f;
    MeshMass m;
    PxBoxGeometry box;
    PxSphereGeometry sphere;
    PxCapsuleGeometry capsule;
    PxConvexMeshGeometry convex;
    if (shape.getBoxGeometry(box))
    {
        const PxVec3 h = box.halfExtents;
        m.volume = 8 * h.x * h.y * h.z;
        m.inertiaPerMass.setValue((h.y * h.y + h.z * h.z) / 3, 0, 0, 0, (h.x * h.x + h.z * h.z) / 3, 0, 0, 0, (h.x * h.x + h.y * h.y) / 3);
    }
    else if (shape.getSphereGeometry(sphere))
    {
        const PxReal r = sphere.radius;
        m.volume = 4.0f / 3.0f * pi * r * r * r;
        m.inertiaPerMass.setValue(0.4f * r * r, 0, 0, 0, 0.4f * r * r, 0, 0, 0, 0.4f * r * r);
    }
    else if (shape.getConvexMeshGeometry(convex))
    {
        m = MassOfMesh(convex);
    }
    else if (shape.getCapsuleGeometry(capsule))
    {
        const PxReal r = capsule.radius, l = 2 * capsule.halfHeight;
        const PxReal vc = pi * r * r * l, vs = 4.0f / 3.0f * pi * r * r * r;
        m.volume = vc + vs;
        // Cylinder plus the two caps, about the capsule's centre; axis X.
        const PxReal axial = vc * r * r / 2 + vs * 0.4f * r * r;
        const PxReal across = vc * (r * r / 4 + l * l / 12) + vs * (0.4f * r * r + l * l / 4 + 3 * l * r / 8);
        m.inertiaPerMass.setValue(axial / m.volume, 0, 0, 0, across / m.volume, 0, 0, 0, across / m.volume);
    }
    return m;
}
} // namespace

bool PxRigidBodyExt::setMassAndUpdateInertia(PxRigidBody& body, PxReal mass)
{
    if (!std::isfinite(mass) || mass <= 0)
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxRigidBodyExt::setMassAndUpdateInertia: mass must be positive");
        return false;
    }
    PxReal totalVolume = 0;
    btVector3 center(0, 0, 0);
    for (PxU32 i = 0; i < body.m_SimulationShapeCount; ++i)
    {
        const PxShape& shape = *body.m_SimulationShapes[i];
        const MeshMass sm = MassOf(shape);
        totalVolume += sm.volume;
        center += ToBullet(shape.getLocalPose().transform(FromBullet(sm.center))) * sm.volume;
    }
    if (!(totalVolume > 0))
    {
        body.m_Mass = mass;
        body.m_Inertia = PxVec3(1, 1, 1);
        body.setCMassLocalPose(PxTransform());
        body.ApplyMassProperties();
        return true;
    }
    center /= totalVolume;

    // The tensor about the centre of mass in the actor's frame, then its
    // principal axes.
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (PxU32 i = 0; i < body.m_SimulationShapeCount; ++i)
    {
        const PxShape& shape = *body.m_SimulationShapes[i];
        const MeshMass sm = MassOf(shape);
        const PxReal m = mass * sm.volume / totalVolume;
        const btMatrix3x3 r(ToBullet(shape.getLocalPose().q));
        btMatrix3x3 local = r * (sm.inertiaPerMass * m) * r.transpose();
        const btVector3 d = ToBullet(shape.getLocalPose().transform(FromBullet(sm.center))) - center;
        const btScalar d2 = d.length2();
        btMatrix3x3 shift(d2 - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), d2 - d.y() * d.y(),
                          -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(), d2 - d.z() * d.z());
        for (int row = 0; row < 3; ++row)
            tensor[row] += local[row] + shift[row] * m;
    }
    btMatrix3x3 axes;
    axes.setIdentity();
    btMatrix3x3 diagonal = tensor;
    diagonal.diagonalize(axes, 1e-9f, 32);
    btQuaternion q;
    axes.getRotation(q);
    body.m_Mass = mass;
    body.m_Inertia = PxVec3(diagonal[0][0], diagonal[1][1], diagonal[2][2]);
    body.setCMassLocalPose(PxTransform(FromBullet(center), FromBullet(q.normalized())));
    body.ApplyMassProperties();
    return true;
}

bool PxRigidBodyExt::updateMassAndInertia(PxRigidBody& body, PxReal density)
{
    PxReal volume = 0;
    for (PxU32 i = 0; i < body.m_SimulationShapeCount; ++i)
        volume += MassOf(*body.m_SimulationShapes[i]).volume;
    return setMassAndUpdateInertia(body, volume > 0 ? volume * density : density);
}

// --- Tasks --------------------------------------------------------------------------

void PxLightCpuTask::setContinuation(PxTaskManager& tm, PxBaseTask* continuation)
{
    m_TaskManager.store(&tm, std::memory_order_relaxed);
    m_Continuation.store(continuation, std::memory_order_relaxed);
    if (continuation)
        continuation->addReference();
    m_RefCount.store(1, std::memory_order_release);
}

void PxLightCpuTask::removeReference()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    PxTaskManager* tm = m_TaskManager.load(std::memory_order_relaxed);
    PxCpuDispatcher* dispatcher = tm ? tm->getCpuDispatcher() : nullptr;
    if (dispatcher)
    {
        dispatcher->submitTask(*this);
    }
    else
    {
        run();
        release();
    }
}

void PxLightCpuTask::release()
{
    if (PxBaseTask* continuation = m_Continuation.exchange(nullptr, std::memory_order_acq_rel))
        continuation->removeReference();
}
} // namespace physx
