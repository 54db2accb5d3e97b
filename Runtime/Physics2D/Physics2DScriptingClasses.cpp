#include "Runtime/Physics2D/Physics2DScriptingClasses.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"

namespace
{
    Physics2DScriptingClasses* s_Classes = nullptr;
    const char* const kEngineAssembly = "ZuvevEngine.dll";
    const char* const kEngineNamespace = "ZuvevEngine";

    void RegisterWithCommonClassesOnce()
    {
        static const bool s_Registered =
            (SetupModuleScriptingClasses(&InitializePhysics2DScriptingClasses, &CleanupPhysics2DScriptingClasses), true);
        (void)s_Registered;
    }
}

void InitializePhysics2DScriptingClasses()
{
    RegisterWithCommonClassesOnce();
    if (s_Classes == nullptr)
        s_Classes = ZUVEV_NEW(Physics2DScriptingClasses, kMemScriptManager);
    Physics2DScriptingClasses& classes = *s_Classes;
    classes = Physics2DScriptingClasses();
    classes.collision2D = RequireType(kEngineAssembly, kEngineNamespace, "Collision2D");
    classes.contactPoint2D = OptionalType(kEngineAssembly, kEngineNamespace, "ContactPoint2D");
    classes.raycastHit2D = OptionalType(kEngineAssembly, kEngineNamespace, "RaycastHit2D");
}

void CleanupPhysics2DScriptingClasses()
{
    if (s_Classes != nullptr)
        ZUVEV_DELETE(s_Classes, kMemScriptManager);
    s_Classes = nullptr;
}

const Physics2DScriptingClasses& GetPhysics2DScriptingClasses()
{
    if (s_Classes == nullptr)
        InitializePhysics2DScriptingClasses();
    return *s_Classes;
}
