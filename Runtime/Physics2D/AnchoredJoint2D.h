#pragma once
// The joints with an anchor on each body (class 229, abstract). Anchors are
// in the transforms' local, unscaled space and are multiplied by the world
// scale; with auto-configuration the connected anchor is worked out from the
// current poses at the first creation (a world point without a connected
// body) and kept while the world plays, until the joint is deactivated.
//
// Threads: main thread only.

#include "Runtime/Physics2D/Joint2D.h"

struct b2Vec2;

class AnchoredJoint2D : public Joint2D
{
public:
    AnchoredJoint2D(MemLabelIdentifier label, ObjectCreationMode mode);

    // Stored as given; a live solver joint is re-created.
    virtual void SetAnchor(const Vector2f& anchor);
    virtual void SetConnectedAnchor(const Vector2f& anchor);
    const Vector2f& GetAnchor() const { return m_Anchor; }
    const Vector2f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    bool GetAutoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }

    void Reset() override;
    void CheckConsistency() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 229; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    // Public for the tests, which set them as stored data would.
    Vector2f m_Anchor = Vector2f(0.0F, 0.0F);
    Vector2f m_ConnectedAnchor = Vector2f(0.0F, 0.0F);
    bool m_AutoConfigureConnectedAnchor = true;

protected:
    // The two local anchors of a definition (the connected one worked out
    // from the poses with auto-configuration, before play has kept one).
    void ConfigureAnchors(b2Vec2& localAnchorA, b2Vec2& localAnchorB);
    // The anchors scaled by the world scales, without configuration.
    void ScaledAnchors(b2Vec2& localAnchorA, b2Vec2& localAnchorB) const;
};

template<class TransferFunction>
void AnchoredJoint2D::Transfer(TransferFunction& transfer)
{
    Joint2D::Transfer(transfer);
    transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor");
    transfer.Align();
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor");
    if (transfer.IsVersionSmallerOrEqual(3))
        m_AutoConfigureConnectedAnchor = false;
}

void RegisterClass_AnchoredJoint2D();
