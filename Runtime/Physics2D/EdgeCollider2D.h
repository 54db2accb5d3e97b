#pragma once
// An open polyline collider (class 68) for ground and walls: at least two
// points in the collider's space, built as one chain fixture. Points closer
// than about 0.00709 to the previous kept point merge away; fewer than two
// distinct points leave it without a fixture (m_RejectedShape 1).
//
// Threads: main thread only.

#include "Runtime/Physics2D/Collider2D.h"

struct b2Vec2;

class EdgeCollider2D : public Collider2D
{
public:
    EdgeCollider2D(MemLabelIdentifier label, ObjectCreationMode mode);
    ~EdgeCollider2D() override;

    const dynamic_array<Vector2f>& GetPoints() const { return m_Points; }
    // Replaces the points and rebuilds keeping contacts; fewer than two
    // points are refused (false, nothing changes).
    bool SetPoints(const Vector2f* points, int count);
    // Each point plus the offset through the matrix into output (room for
    // every point), merging points too close to the last one kept; the count written.
    int TransformPoints(const Matrix4x4f& colliderToBody, b2Vec2* output) const;

    // Points (-0.5, 0) and (0.5, 0).
    void Reset() override;
    // The width of the game object's local bounds, along their centre line.
    void SmartReset() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 68; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    // The handler of kUpdateCollider2D.
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

protected:
    void CreateInternal(const Rigidbody2D* ignore) override;

private:
    void ResetPoints();

    dynamic_array<Vector2f> m_Points;
};

template<class TransferFunction>
void EdgeCollider2D::Transfer(TransferFunction& transfer)
{
    Collider2D::Transfer(transfer);
    transfer.Transfer(m_Points, "m_Points", (TransferMetaFlags)16);
}

void RegisterClass_EdgeCollider2D();
