#pragma once
// The base of the 2D colliders (class 53, abstract): it gives a game object a
// collision shape by owning solver fixtures on one body, the body of the
// Rigidbody2D on its own game object, else of the nearest ancestor's, else
// the world's ground body (static geometry). A concrete collider builds its
// shapes in body space in CreateInternal and hands them to FinalizeCreate;
// everything else lives here: the material, density, trigger and effector
// flags and the offset, the choice of body and the collider-to-body matrix,
// and rebuilding when a property, the transform, the layer or the rigid-body
// hierarchy changes. Fixtures are never updated in place: every change
// destroys and recreates them, and only when something really changed.
//
// Threads: main thread only.

#include <cstdint>
#include <utility>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/Behaviour.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"

class b2Body;
class b2Fixture;
class b2Shape;
class Effector2D;
struct b2FixtureDef;
class Rigidbody2D;

class Collider2D : public Behaviour
{
public:
    // The outcome of the last build.
    enum RejectedShape { kShapeBuilt = 0, kShapeRejected = 1, kShapePartlyRejected = 2 };

    // The contact tracker's bucket hash of a collider pair, read from the
    // two instance IDs (the first, then the second).
    struct ColliderPairHashFunctor
    {
        static uint32_t Hash(uint32_t a, uint32_t b);
        size_t operator()(const std::pair<Collider2D*, Collider2D*>& pair) const;
    };

    Collider2D(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Collider2D() override;

    // Destroys the fixtures and, with the game object active and the collider
    // enabled, builds them again. ignore names a rigid body that must not own
    // them (one losing its body). Keeping contacts lets a touching pair go on
    // as a stay when the new fixtures touch again.
    void RecreateCollider(bool keepContacts, const Rigidbody2D* ignore);
    // Destroys the fixtures. The contact tracker is told first: kept contacts
    // wait to see whether the new fixtures touch again, dropped ones end
    // without a message.
    void Cleanup(bool keepContacts);
    // The world was destroyed with the fixtures in it: the collider forgets them.
    void ForgetFixturesOfDestroyedWorld();
    // The body the fixtures belong on and the matrix from collider space to
    // that body's space. The body is null without a world.
    void CalculateColliderTransformation(b2Body*& body, Matrix4x4f& matrix, const Rigidbody2D* ignore) const;
    // Completes def (its shape set already) from the material, density, trigger
    // flag and user data, and creates one fixture from it, or one per shape of
    // shapes when given; then resets the body's mass once.
    void FinalizeCreate(const Matrix4x4f& colliderToBody, b2FixtureDef& def, b2Body* body, const dynamic_array<b2Shape*>* shapes = nullptr);
    // The material's values, else the settings' default material's, else 0.4 and 0.
    void GetColliderMaterialState(float& friction, float& bounciness) const;

    // The rigid body owning the fixtures' body; without one (no fixtures, the
    // ground body) and with searchHierarchy, the Rigidbody2D of the game
    // object or its nearest ancestor, whatever its state.
    Rigidbody2D* GetAttachedRigidbody(bool searchHierarchy) const;
    // The first fixture's body; null without fixtures.
    b2Body* GetAttachedBody() const;

    bool GetIsTrigger() const { return m_IsTrigger; }
    // A new value rebuilds keeping contacts.
    void SetIsTrigger(bool trigger);
    float GetDensity() const { return m_Density; }
    bool GetUsedByEffector() const { return m_UsedByEffector; }
    const Vector2f& GetOffset() const { return m_Offset; }
    PhysicsMaterial2D* GetMaterial() const { return m_Material; }
    // Whether a fixture's shape holds the world point; false on an inactive game object.
    bool OverlapPoint(const Vector2f& point) const;
    // Re-filters every fixture, then wakes the body.
    void RecalculateContacts();
    // Wakes both bodies of every contact of the fixtures' body.
    void WakeAllBodyContacts();
    // The transform's change mask: 0x1 position, 0x2 rotation, 0x8 scale, 0x20 parent.
    void TransformChanged(int changeMask);

    int GetRejectedShape() const { return m_RejectedShape; }
    const dynamic_array<b2Fixture*>& GetFixtures() const { return m_Fixtures; }
    const Matrix4x4f& GetCreatedTransformation() const { return m_CreatedTransformation; }
    // The effector of the game object, or null.
    Effector2D* GetEffector() const { return m_Effector; }
    void SetEffector(Effector2D* effector) { m_Effector = effector; }

    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(Zuvev::DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 53; }
    static void RegisterClass();
    // The message handlers, registered once for class 53 and so for every collider.
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

    // Maps a collider-space point (offset added) to body space.
    static Vector2f MapPoint(const Matrix4x4f& colliderToBody, const Vector2f& point)
    {
        return Vector2f(colliderToBody.Get(0, 0) * point.x + colliderToBody.Get(0, 1) * point.y + colliderToBody.Get(0, 3),
                        colliderToBody.Get(1, 0) * point.x + colliderToBody.Get(1, 1) * point.y + colliderToBody.Get(1, 3));
    }

    // Public for the tests, which set fields as stored data would (a rebuild
    // or an awake then applies them).
    float m_Density = 1.0F;
    PPtr<PhysicsMaterial2D> m_Material;
    bool m_IsTrigger = false;
    bool m_UsedByEffector = false;
    Vector2f m_Offset = Vector2f(0.0F, 0.0F);

protected:
    // Builds the shapes in body space and finishes through FinalizeCreate.
    virtual void CreateInternal(const Rigidbody2D* ignore) = 0;

    int m_RejectedShape = kShapeBuilt;

private:
    // The local scale of the transform of the body's rigid body; (1, 1, 1) on the ground body.
    static Vector3f BodyScale(const b2Body* body);

    dynamic_array<b2Fixture*> m_Fixtures;
    Matrix4x4f m_CreatedTransformation;
    Vector3f m_CreatedBodyScale = Vector3f(1.0F, 1.0F, 1.0F);
    Effector2D* m_Effector = nullptr;
};

template<class TransferFunction>
void Collider2D::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Density, "m_Density", (TransferMetaFlags)1);
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Transfer(m_UsedByEffector, "m_UsedByEffector");
    transfer.Align();
    transfer.Transfer(m_Offset, "m_Offset", (TransferMetaFlags)0x200000);
}

void RegisterClass_Collider2D();
