#pragma once
// The base of the 3D colliders (class 56, abstract): it gives a game object
// a collision shape of the physics kit (Platform/Physics3D). The shape sits
// on the actor of the nearest Rigidbody up the hierarchy, else on a static
// actor the collider owns. The collider keeps the shape's filter words in
// step with the game object's layer (word 0 low byte), names itself in words
// 1 and 3 (its address, low and high half) and in the shape's user data, and
// knows its material, its trigger flag and the colliders it ignores. A
// concrete collider gives the geometry (from the lossy world scale) and the
// local centre and rotation; the rest lives here.
//
// Without the kit (no physics object) no shape is made and every operation
// on the shape does nothing.
//
// Threads: main thread only, outside the kit's step.

#include <vector>

#include "Platform/Physics3D/PhysX.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"

class Rigidbody;

class Collider : public Zuvev::Component
{
public:
    // The smallest extent a shape is given, so that no geometry is empty.
    static constexpr float kMinExtent = 0.00001F;

    Collider(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Collider() override;

    // Enabling builds the shape (on an active game object), disabling releases it.
    virtual void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_Enabled; }
    bool GetIsTrigger() const { return m_IsTrigger; }
    // A new value rebuilds the shape.
    void SetIsTrigger(bool trigger);
    // The Rigidbody whose actor holds the shape; null on a static actor or without a shape.
    Rigidbody* GetRigidbody() const;

    // Builds the shape anew (releasing the old one) on the nearest body up
    // the hierarchy other than ignoreRigidbody, else on a static actor of its own.
    virtual void Create(const Rigidbody* ignoreRigidbody) = 0;
    // Lets go of the shape without telling the body: the body calls it on
    // each of its colliders before it releases its actor.
    void ReleaseShape();
    // The body's collision-detection mode (1 and up: continuous) and
    // detect-collisions switch (off: word 2 bit 4) onto the shape.
    void RefreshShapeFromRigidbody();
    // The transform's change mask: 0x1 position, 0x2 rotation, 0x8 scale, 0x20 parent.
    virtual void TransformChanged(int changeMask);

    // Word 0 low byte = the layer, words 1 and 3 = this collider's address,
    // in both filter datas; the pair-flag bits of word 0 and both words 2 stay.
    void SetupLayer();
    // Create, when the game object is active and the collider enabled.
    void RecreateCollider(const Rigidbody* ignoreRigidbody);
    void CreateWithoutIgnoreAttach() { RecreateCollider(nullptr); }
    // The attached body's mass distribution follows a change of the shape.
    void RigidbodyMassDistributionChanged();

    // True when other is in this collider's ignore list.
    bool ShouldIgnoreCollision(const Collider& other) const;
    // Adds other to or removes it from this collider's ignore list (ordered by address).
    void IgnoreCollision(Collider& other, bool ignore);
    // The collider whose address is high << 32 | low; null for 0 and 0.
    static Collider* WordsToPointer(physx::PxU32 low, physx::PxU32 high);

    // The material's instance ID.
    int GetMaterial() const { return m_Material.GetInstanceID(); }
    void SetMaterial(PPtr<PhysicMaterial> material);
    physx::PxShape* GetShape() const { return m_Shape; }
    // The shape's world bounds; without a shape an empty box at the transform.
    AABB GetBounds() const;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(Zuvev::DeactivateOperation operation) override;
    void MainThreadCleanup() override;
    void Reset() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 56; }
    static void RegisterClass();
    // The layer, re-creation and transform message handlers of class 56.
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

    // Public for the tests, which set fields as stored data would.
    PPtr<PhysicMaterial> m_Material;
    bool m_IsTrigger = false;
    bool m_Enabled = true;

protected:
    // The shape's centre in the transform's space, and its rotation in it.
    virtual Vector3f GetLocalCenter() const = 0;
    virtual Quaternionf GetLocalRotation() const { return Quaternionf::identity(); }
    // Releases any old shape and makes one of the geometry on the nearest
    // body (not ignoreRigidbody) or a static actor of its own, with the
    // material, trigger flag, contact offset, layer and the body's settings.
    void FinalizeCreate(const physx::PxGeometry& geometry, const Rigidbody* ignoreRigidbody);
    // A changed geometry onto the shape in place (with its pose).
    void UpdateGeometry(const physx::PxGeometry& geometry);
    // For a collider whose shape another kit object owns (a controller's):
    // takes the shape as its own (with the layer words) or lets go of it
    // without releasing it.
    void AdoptShape(physx::PxShape* shape)
    {
        m_Shape = shape;
        SetupLayer();
    }
    void ForgetShape() { m_Shape = nullptr; }

    // Releases the shape and, on a body, lets the body follow.
    void Cleanup();

private:
    Rigidbody* FindRigidbody(const Rigidbody* ignoreRigidbody) const;
    // The shape's pose on its actor, and (static actors) the actor's world pose.
    physx::PxTransform ComputeLocalPose(const Rigidbody* body) const;
    physx::PxMaterial* ResolveKitMaterial() const;

    physx::PxShape* m_Shape = nullptr;
    // Ascending by address.
    std::vector<Collider*> m_IgnoredColliders;
};

template<class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Zuvev::Component::Transfer(transfer);
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Align();
}

// The world pose of the kit's actor of a transform (its position and rotation).
physx::PxTransform TransformPose(const class Transform& transform);

void RegisterClass_Collider();
