#include "Runtime/Physics2D/PolygonCollider2DStandIn.h"

Object* PolygonCollider2D::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<PolygonCollider2D>(label, mode);
}

void PolygonCollider2D::RegisterClass()
{
    if (Object::ClassIDToRTTI(Collider2D::GetClassIDStatic()) == nullptr)
        Collider2D::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Collider2D::GetClassIDStatic(), "PolygonCollider2D", (int)sizeof(PolygonCollider2D),
                          &PolygonCollider2D::PRODUCE, false, true);
}

void RegisterClass_PolygonCollider2D()
{
    RegisterInitializeClassCallback(PolygonCollider2D::GetClassIDStatic(), &PolygonCollider2D::RegisterClass, nullptr, nullptr, nullptr);
}
