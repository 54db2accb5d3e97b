#include "Runtime/Misc/ComponentStandIns.h"

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"


namespace
{
    template<typename T>
    void SetStandIn()
    {
        SetClassTableStandIn(T::GetClassIDStatic(), &ProduceObject<T>, (int)sizeof(T));
    }
}

void RegisterComponentStandIns()
{
    SetStandIn<Camera>();
    SetStandIn<Rigidbody2D>();
    SetStandIn<Rigidbody>();
    SetStandIn<CircleCollider2D>();
    SetStandIn<PolygonCollider2D>();
    SetStandIn<BoxCollider2D>();
    SetStandIn<EdgeCollider2D>();
    SetStandIn<HingeJoint2D>();
    SetStandIn<PhysicsMaterial2D>();
}

namespace
{
    RuntimeScriptByNameFinder* s_RuntimeScriptByNameFinder = nullptr;
}

void Camera::RemoveImageFilter(Behaviour* behaviour, ImageFilterCallback* callback)
{
    for (size_t i = m_ImageFilters.size(); i-- > 0;)
        if (m_ImageFilters[i].behaviour == behaviour && m_ImageFilters[i].callback == callback)
            m_ImageFilters.erase(m_ImageFilters.begin() + i);
}

void SetRuntimeScriptByNameFinder(RuntimeScriptByNameFinder* finder) { s_RuntimeScriptByNameFinder = finder; }

MonoScript* FindRuntimeScriptByName(const char* className)
{
    return s_RuntimeScriptByNameFinder != nullptr && className != nullptr ? s_RuntimeScriptByNameFinder(className) : nullptr;
}

IMPLEMENT_OBJECT_SERIALIZE(PhysicsMaterial2D)
