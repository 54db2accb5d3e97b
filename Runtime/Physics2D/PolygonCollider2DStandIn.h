#pragma once
// The polygon collider (class 60) until its convex decomposition exists: a
// collider that builds no fixtures. It keeps the class, the enabled switch
// and the base's trigger flag for the programs that make it as a component.
//
// Threads: main thread only.

#include "Runtime/Physics2D/Collider2D.h"

class PolygonCollider2D : public Collider2D
{
public:
    PolygonCollider2D(MemLabelIdentifier label, ObjectCreationMode mode) : Collider2D(label, mode) {}

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 60; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();

protected:
    void CreateInternal(const Rigidbody2D*) override {}
};

void RegisterClass_PolygonCollider2D();
