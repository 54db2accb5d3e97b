#pragma once
// What the rest of the engine asks of the 3D physics module: rigid-body state
// for networking, a body's velocity for audio, gravity for particles, the
// collision meshes of a mesh (cooked, baked, read back and released), the
// skinned buffers of a cloth, height fields, and the script form of a
// collision. Callers get it from GetIPhysics (ModuleInterfaces.h) and test
// it for null: a player without the module runs without physics. The slot
// order is fixed; the interface has no destructor slot.
//
// Threads: main thread, except CreateNxMeshFromZuvevMesh (a mesh's threaded
// awake) and CreateNxMeshFromNxStream (mesh loading), which may run on the
// loading thread, and GetGravity, which particle update jobs read.

#include <cstddef>
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class Rigidbody;
class Collider;
class CapsuleCollider;
class MeshCollider;
class Mesh;
namespace Zuvev
{
class ClothBase;
}
namespace physx
{
struct PxHeightFieldDesc;
}
// A physics mesh of the module (triangle mesh, convex mesh or height
// field), opaque outside it.
class PhysicsModuleMesh;
// A block the module made and frees (DeleteMemoryStream).
class PhysicsModuleStream;

class IPhysics
{
public:
    // What networking sends and applies of a body.
    struct RigidBodyState
    {
        Vector3f position;
        Quaternionf rotation;
        Vector3f velocity;
        Vector3f angularVelocity;
    };

    // Position, rotation, velocity and angular velocity in this order, each
    // through the body's own setter (a rotation off unit length is refused there).
    virtual void SetRigidBodyState(Rigidbody& body, const RigidBodyState& state) = 0;
    virtual void GetRigidBodyState(Rigidbody& body, RigidBodyState& state) = 0;
    virtual Vector3f GetRigidBodyVelocity(Rigidbody& body) = 0;
    // The 3D physics manager's gravity setting. Read from particle update
    // jobs: it only reads the setting.
    virtual Vector3f GetGravity() = 0;
    virtual void CapsuleColliderSetHeight(CapsuleCollider& collider, float height) = 0;
    // The script Collision of a native collision record (null when the
    // engine assembly lacks its classes).
    virtual ScriptingObjectPtr ConvertContactToMono(void* collision) = 0;
    // The instance ID of the collider's physic material; 0 without one.
    virtual int GetColliderMaterialInstanceID(Collider& collider) = 0;
    virtual int GetColliderSharedMeshInstanceID(MeshCollider& collider) = 0;
    // Cooks the mesh's positions and indices (under the matrix's 3 × 3 part
    // unless transformType is 0) into a convex (true) or triangle (false)
    // physics mesh; null on failure.
    virtual PhysicsModuleMesh* CreateNxMeshFromZuvevMesh(Mesh* mesh, bool convex, const Matrix4x4f& matrix, TransformType transformType) = 0;
    // The mesh's cooked bytes for a little- or big-endian target; empty on failure.
    virtual void BakeNxMeshStreamFromZuvevMesh(Mesh* mesh, bool convex, bool bigEndian, dynamic_array<uint8_t>& bytes) = 0;
    // The skinned vertices (stride bytes apart) and, when present, the
    // normal and tangent of the first one, for the cloth; with readBack the
    // cloth writes its simulated vertices into them at once.
    virtual void SetUpSkinnedBuffersOnSkinnedCloth(Zuvev::ClothBase& cloth, void* vertices, void* normals, void* tangents, size_t stride,
                                                   bool readBack) = 0;
    virtual void ReleaseHeightField(PhysicsModuleMesh* heightField) = 0;
    // Null when the description is not valid.
    virtual PhysicsModuleMesh* CreateNxHeightField(const physx::PxHeightFieldDesc& desc) = 0;
    virtual void ReleaseNxTriangleMesh(PhysicsModuleMesh* mesh) = 0;
    virtual void ReleaseNxConvexMesh(PhysicsModuleMesh* mesh) = 0;
    // A physics mesh from previously cooked bytes, read in place and not
    // kept or changed; null when they cannot be read.
    virtual PhysicsModuleMesh* CreateNxMeshFromNxStream(bool convex, const uint8_t* data, uint32_t size) = 0;
    // Frees the block; null is ignored.
    virtual void DeleteMemoryStream(PhysicsModuleStream* stream) = 0;

protected:
    ~IPhysics() = default;
};
