#include "Runtime/Animation/AnimationScriptingClasses.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"

namespace
{
AnimationScriptingClasses* s_Classes = nullptr;
const char* const kEngineAssembly = "ZuvevEngine.dll";
const char* const kEngineNamespace = "ZuvevEngine";

void RegisterWithCommonClassesOnce()
{
    static const bool s_Registered = (SetupModuleScriptingClasses(&InitializeAnimationScriptingClasses, &CleanupAnimationScriptingClasses), true);
    (void)s_Registered;
}
}

void InitializeAnimationScriptingClasses()
{
    RegisterWithCommonClassesOnce();
    if (s_Classes == nullptr)
        s_Classes = ZUVEV_NEW(AnimationScriptingClasses, kMemScriptManager);
    AnimationScriptingClasses& classes = *s_Classes;
    classes = AnimationScriptingClasses();
    classes.animationEvent = RequireType(kEngineAssembly, kEngineNamespace, "AnimationEvent");
    classes.animationState = OptionalType(kEngineAssembly, kEngineNamespace, "AnimationState");
    classes.animator = OptionalType(kEngineAssembly, kEngineNamespace, "Animator");
    classes.animatorClipInfo = OptionalType(kEngineAssembly, kEngineNamespace, "AnimatorClipInfo");
    classes.animatorStateInfo = RequireType(kEngineAssembly, kEngineNamespace, "AnimatorStateInfo");
    classes.animatorTransitionInfo = RequireType(kEngineAssembly, kEngineNamespace, "AnimatorTransitionInfo");
    classes.animatorControllerPlayable = OptionalType(kEngineAssembly, "ZuvevEngine.Experimental.Director", "AnimatorControllerPlayable");
    classes.humanBone = RequireType(kEngineAssembly, kEngineNamespace, "HumanBone");
    classes.skeletonBone = RequireType(kEngineAssembly, kEngineNamespace, "SkeletonBone");
}

void CleanupAnimationScriptingClasses()
{
    if (s_Classes != nullptr)
        ZUVEV_DELETE(s_Classes, kMemScriptManager);
    s_Classes = nullptr;
}

const AnimationScriptingClasses& GetAnimationScriptingClasses()
{
    if (s_Classes == nullptr)
        InitializeAnimationScriptingClasses();
    return *s_Classes;
}

const AnimationScriptingClasses* GetAnimationScriptingClassesPtr()
{
    return &GetAnimationScriptingClasses();
}
