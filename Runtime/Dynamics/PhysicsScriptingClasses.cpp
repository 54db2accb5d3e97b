#include "Runtime/Dynamics/PhysicsScriptingClasses.h"

#include <cstddef>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

// The script hit (ZuvevEngine.RaycastHit) is the native one with the
// collider's script object in the collider's slot.
static_assert(sizeof(RaycastHit) == 48 && offsetof(RaycastHit, collider) == 40, "a RaycastHit is 48 bytes, its collider at 40");
static_assert(sizeof(ScriptingObjectPtr) == sizeof(Collider*), "the collider slot holds either pointer");
static const int kScriptHitSize = sizeof(RaycastHit);

namespace
{
    PhysicsScriptingClasses* s_Classes = nullptr;
    const char* const kEngineAssembly = "ZuvevEngine.dll";
    const char* const kEngineNamespace = "ZuvevEngine";

    void RegisterWithCommonClassesOnce()
    {
        static const bool s_Registered = (SetupModuleScriptingClasses(&InitializePhysicsScriptingClasses, &CleanupPhysicsScriptingClasses), true);
        (void)s_Registered;
    }
}

void InitializePhysicsScriptingClasses()
{
    RegisterWithCommonClassesOnce();
    if (s_Classes == nullptr)
        s_Classes = ZUVEV_NEW(PhysicsScriptingClasses, kMemScriptManager);
    PhysicsScriptingClasses& classes = *s_Classes;
    classes = PhysicsScriptingClasses();
    classes.clothSphereColliderPair = OptionalType(kEngineAssembly, kEngineNamespace, "ClothSphereColliderPair");
    classes.collision = RequireType(kEngineAssembly, kEngineNamespace, "Collision");
    classes.contactPoint = OptionalType(kEngineAssembly, kEngineNamespace, "ContactPoint");
    classes.controllerColliderHit = RequireType(kEngineAssembly, kEngineNamespace, "ControllerColliderHit");
    classes.raycastHit = OptionalType(kEngineAssembly, kEngineNamespace, "RaycastHit");
}

void CleanupPhysicsScriptingClasses()
{
    if (s_Classes != nullptr)
        ZUVEV_DELETE(s_Classes, kMemScriptManager);
    s_Classes = nullptr;
}

const PhysicsScriptingClasses& GetPhysicsScriptingClasses()
{
    if (s_Classes == nullptr)
        InitializePhysicsScriptingClasses();
    return *s_Classes;
}

ScriptingArrayPtr ConvertNativeRaycastHitsToManaged(const dynamic_array<RaycastHit>& hits)
{
    ScriptingArrayPtr array = scripting_array_new(GetPhysicsScriptingClasses().raycastHit, kScriptHitSize, hits.size());
    for (size_t i = 0; i < hits.size(); ++i)
    {
        char* record = static_cast<char*>(scripting_array_element_ptr(array, i, kScriptHitSize));
        std::memcpy(record, &hits[i], offsetof(RaycastHit, collider));
        const ScriptingObjectPtr collider = Scripting::ScriptingWrapperFor(hits[i].collider);
        std::memcpy(record + offsetof(RaycastHit, collider), &collider, sizeof(collider));
    }
    return array;
}
