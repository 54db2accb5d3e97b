#include "Runtime/Misc/ComponentStandIns.h"

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"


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
    SetStandIn<Collider>();
}

namespace
{
    // The component of class T on the object's game object or the nearest parent's.
    template<class T>
    T* FindInParents(const Zuvev::Component& component)
    {
        for (const Transform* transform = component.QueryComponentTransform(); transform != nullptr; transform = transform->GetParent())
            if (T* found = transform->QueryComponent<T>())
                return found;
        return nullptr;
    }
}

Rigidbody* Collider::GetAttachedRigidbody() const
{
    return FindInParents<Rigidbody>(*this);
}

