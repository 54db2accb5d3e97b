#include "Runtime/Scripting/Bindings/PhysicsBindingsStandIn.h"

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsScriptingClasses.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Mono/ScriptModuleHooks.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

void RegisterPhysicsStandIn()
{
    SetCollisionToScriptingConverter(MessageIdentifier::kCollisionParameter, &ConvertContactToScripting);
}

ScriptingObjectPtr ConvertContactToScripting(void* collision)
{
    const CollisionReport* report = static_cast<const CollisionReport*>(collision);
    ScriptingClassPtr collisionClass = GetPhysicsScriptingClasses().collision;
    ScriptingClassPtr contactClass = GetPhysicsScriptingClasses().contactPoint;
    if (report == nullptr || collisionClass == nullptr || contactClass == nullptr)
        return nullptr;
    const bool first = report->receiverIsFirstBody;
    const int other = first ? 1 : 0;

    ScriptingObjectPtr object = scripting_object_new(collisionClass);
    ScriptingCollision& fields =
        *reinterpret_cast<ScriptingCollision*>(reinterpret_cast<char*>(object) + ScriptingArgumentsDetail::kFirstFieldOffset);
    fields.impulse = report->impulse;
    fields.relativeVelocity = first ? report->relativeVelocity : -report->relativeVelocity;
    fields.rigidbody = Scripting::ScriptingWrapperFor(report->rigidbodies[other]);
    fields.collider = Scripting::ScriptingWrapperFor(report->colliders[other]);
    fields.contacts = scripting_array_new(contactClass, sizeof(ScriptingContactPoint), report->contacts.size());
    for (size_t i = 0; i < report->contacts.size(); ++i)
    {
        const CollisionContact& stored = report->contacts[i];
        ScriptingContactPoint& contact =
            *static_cast<ScriptingContactPoint*>(scripting_array_element_ptr(fields.contacts, i, sizeof(ScriptingContactPoint)));
        contact.point = stored.point;
        contact.normal = first ? -stored.normal : stored.normal;
        contact.thisColliderInstanceID = first ? stored.otherColliderInstanceID : stored.thisColliderInstanceID;
        contact.otherColliderInstanceID = first ? stored.thisColliderInstanceID : stored.otherColliderInstanceID;
    }
    return object;
}
