#include "Runtime/TextRendering/TextRenderingScriptingClasses.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"

namespace
{
    TextRenderingScriptingClasses* s_Classes = nullptr;
    const char* const kEngineAssembly = "ZuvevEngine.dll";
    const char* const kEngineNamespace = "ZuvevEngine";

    void RegisterWithCommonClassesOnce()
    {
        static const bool s_Registered =
            (SetupModuleScriptingClasses(&InitializeTextRenderingScriptingClasses, &CleanupTextRenderingScriptingClasses), true);
        (void)s_Registered;
    }
}

void InitializeTextRenderingScriptingClasses()
{
    RegisterWithCommonClassesOnce();
    if (s_Classes == nullptr)
        s_Classes = ZUVEV_NEW(TextRenderingScriptingClasses, kMemScriptManager);
    TextRenderingScriptingClasses& classes = *s_Classes;
    classes = TextRenderingScriptingClasses();
    classes.characterInfo = OptionalType(kEngineAssembly, kEngineNamespace, "CharacterInfo");
    classes.fontInvokeTextureRebuilt = RequireMethod(kEngineAssembly, kEngineNamespace, "Font", "InvokeTextureRebuilt_Internal");
    classes.textGenerator = OptionalType(kEngineAssembly, kEngineNamespace, "TextGenerator");
    classes.uiCharInfo = OptionalType(kEngineAssembly, kEngineNamespace, "UICharInfo");
    classes.uiLineInfo = OptionalType(kEngineAssembly, kEngineNamespace, "UILineInfo");
    classes.uiVertex = OptionalType(kEngineAssembly, kEngineNamespace, "UIVertex");
}

void CleanupTextRenderingScriptingClasses()
{
    if (s_Classes != nullptr)
        ZUVEV_DELETE(s_Classes, kMemScriptManager);
    s_Classes = nullptr;
}

const TextRenderingScriptingClasses& GetTextRenderingScriptingClasses()
{
    if (s_Classes == nullptr)
        InitializeTextRenderingScriptingClasses();
    return *s_Classes;
}
