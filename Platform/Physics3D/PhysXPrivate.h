#pragma once
// What the layer's files share: the foundation's callbacks, allocation
// through them, conversions to Bullet's types and the scene's inner state.

#include "Platform/Physics3D/PhysX.h"
#include "Platform/Semaphore/PlatformSemaphore.h"

#include <btBulletDynamicsCommon.h>

#include <new>
#include <vector>

namespace physx
{
// The one foundation's callbacks; null when there is none.
extern PxAllocatorCallback* gKitAllocator;
extern PxErrorCallback* gKitErrorCallback;

// Reports through the foundation's error callback, when its mask lets the code through.
void ReportKitError(PxErrorCode::Enum code, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
#define KIT_ERROR(code, ...) ::physx::ReportKitError(code, __FILE__, __LINE__, __VA_ARGS__)

void* KitAllocate(size_t size, const char* typeName);
void KitFree(void* ptr);

// A standard allocator over the foundation's callback, for the layer's arrays.
template <typename T>
struct KitAllocator
{
    typedef T value_type;
    KitAllocator() = default;
    template <typename U>
    KitAllocator(const KitAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(KitAllocate(n * sizeof(T), "physx array")); }
    void deallocate(T* p, size_t) { KitFree(p); }
    template <typename U>
    bool operator==(const KitAllocator<U>&) const { return true; }
    template <typename U>
    bool operator!=(const KitAllocator<U>&) const { return false; }
};
template <typename T>
using KitVector = std::vector<T, KitAllocator<T>>;

inline btVector3 ToBullet(const PxVec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBullet(const PxQuat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBullet(const PxTransform& t) { return btTransform(ToBullet(t.q), ToBullet(t.p)); }
inline PxVec3 FromBullet(const btVector3& v) { return PxVec3(v.x(), v.y(), v.z()); }
inline PxQuat FromBullet(const btQuaternion& q) { return PxQuat(q.x(), q.y(), q.z(), q.w()); }
inline PxTransform FromBullet(const btTransform& t) { return PxTransform(FromBullet(t.getOrigin()), FromBullet(t.getRotation())); }

bool IsFinite(const PxVec3& v);
bool IsFinite(const PxTransform& t);

// What a Bullet collision object stands for (its user index); its user
// pointer is the actor (body objects) or the shape (trigger objects).
enum KitObjectKind
{
    kBodyObject = 1,
    kTriggerObject = 2
};

// The Bullet collision shape of a geometry; null for an invalid one.
btCollisionShape* CreateBulletShape(const PxGeometry& geometry);
void DestroyBulletShape(btCollisionShape* shape);
// The same for convex meshes, triangle meshes and height fields.
btCollisionShape* CreateMeshBulletShape(const PxGeometry& geometry);
// Where the Bullet shape of the geometry sits in the geometry's frame.
PxTransform BulletShapeOffset(const PxGeometry& geometry);

// A convex mesh's mass properties at unit density, in its shape's frame.
struct MeshMass
{
    PxReal volume = 0;
    btVector3 center{0, 0, 0};
    btMatrix3x3 inertiaPerMass{0, 0, 0, 0, 0, 0, 0, 0, 0}; // about the centre
};
MeshMass MassOfMesh(const PxConvexMeshGeometry& geometry);

// Shape internals the scene needs.
struct ShapeAccess
{
    static PxU32 Serial(const PxShape& s) { return s.m_Serial; }
    static btCollisionObject* TriggerObject(const PxShape& s) { return s.m_TriggerObject; }
    static void SetTriggerObject(PxShape& s, btCollisionObject* o) { s.m_TriggerObject = o; }
    static btCollisionShape* BulletShape(const PxShape& s) { return s.m_BulletShape; }
    static PxMaterial* Material(const PxShape& s) { return s.m_Material; }
    // The shape of a body object for a Bullet child index (-1: not a compound).
    static PxShape* SimulationShape(const PxRigidActor& a, int childIndex)
    {
        if (a.m_SimulationShapeCount == 0)
            return nullptr;
        PxU32 index = (a.m_OwnsCompound && childIndex >= 0) ? PxU32(childIndex) : 0;
        return index < a.m_SimulationShapeCount ? a.m_SimulationShapes[index] : nullptr;
    }
    static PxU32 SimulationShapeCount(const PxRigidActor& a) { return a.m_SimulationShapeCount; }
    static PxShape* const* SimulationShapes(const PxRigidActor& a) { return a.m_SimulationShapes; }
    static btCollisionObject* Object(const PxRigidActor& a) { return a.m_Object; }
    static PxTransform CenterOfMass(const PxRigidActor& a) { return a.m_CenterOfMass; }
    // The pose of the shape's Bullet shape in its actor's frame.
    static PxTransform BulletPose(const PxShape& s) { return s.m_LocalPose * s.m_BulletOffset; }
    static PxRefCounted* Mesh(const PxShape& s) { return s.m_Geometry.mesh; }
    static btCollisionShape* MeshShape(const PxTriangleMesh& m) { return m.m_BulletShape; }
    static const short* Heights(const PxHeightField& h) { return h.m_Heights; }
    static PxReal MinHeight(const PxHeightField& h) { return h.m_MinHeight; }
    static PxReal MaxHeight(const PxHeightField& h) { return h.m_MaxHeight; }
};

// The actor of a Bullet collision object (body or trigger), and the shape
// of a contact on it (child index from the contact, -1 for none).
inline PxRigidActor* ActorOf(const btCollisionObject* o)
{
    if (o->getUserIndex() == kBodyObject)
        return static_cast<PxRigidActor*>(o->getUserPointer());
    return static_cast<PxShape*>(o->getUserPointer())->getActor();
}
// A part index of 0 or more marks a contact or hit on a triangle mesh or
// height field, whose index is then the triangle's: the actor's first such
// shape is taken (an actor has at most one in practice).
PxShape* FirstConcaveShape(const PxRigidActor& actor);
inline PxShape* ShapeOf(const btCollisionObject* o, int childIndex, int partIndex = -1)
{
    if (o->getUserIndex() == kTriggerObject)
        return static_cast<PxShape*>(o->getUserPointer());
    const PxRigidActor& actor = *static_cast<PxRigidActor*>(o->getUserPointer());
    if (partIndex >= 0)
        return FirstConcaveShape(actor);
    return ShapeAccess::SimulationShape(actor, childIndex);
}

// What the physics object made and still owns.
struct PxPhysics::Impl
{
    KitVector<PxMaterial*> materials;
    KitVector<PxScene*> scenes;
    KitVector<PxActor*> actors; // not in a scene
    KitVector<PxRefCounted*> meshes; // convex and triangle meshes, height fields
};

// The gravity a dynamic actor falls under in a scene of that gravity.
inline btVector3 ActorGravity(const PxActor& actor, const PxVec3& sceneGravity)
{
    return actor.getActorFlags().isSet(PxActorFlag::eDISABLE_GRAVITY) ? btVector3(0, 0, 0) : ToBullet(sceneGravity);
}

// Filter attributes of a shape on its actor.
PxFilterObjectAttributes FilterAttributes(const PxShape& shape);
}
