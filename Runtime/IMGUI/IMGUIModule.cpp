// The module object: the two faces the core and the script component reach
// the GUI through, and its registration with the module manager.
#include "Runtime/IMGUI/IMGUIModule.h"

#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/IMGUIScriptingClasses.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Mono/ScriptModuleHooks.h"

namespace
{
    class IMGUIModule : public IIMGUI, public IMGUIScriptHooks
    {
    public:
        bool MonoBehaviourDoGUI(int displayIndex, ObjectGUIState& state, int layoutType, int skin, ScriptingMethodVu2Rid onGUI,
                                MonoBehaviour& behaviour) override
        {
            return ::MonoBehaviourDoGUI(displayIndex, state, layoutType, skin, onGUI, behaviour);
        }
        void AddGUIScript(BehaviourListNode& node) override { GetGUIManager().AddGUIScript(node); }
        ScriptingClassPtr GetGUIStyleScriptingClass() override { return GetIMGUIScriptingClasses().guiStyle; }
        void ClearDeveloperConsole() override {}
        void SetDeveloperConsoleVisible(bool) override {}
        bool IsDeveloperConsoleVisible() override { return false; }
        int QueryGUIDisplayTarget(ScriptingClassPtr klass) override { return ::QueryGUIDisplayTarget(klass); }
    };

    IMGUIModule* s_Module = nullptr;

    void RegisterModuleICalls_IMGUI() {}
    void InitializeModule_IMGUI() { InitializeIMGUIModule(); }
    void CleanupModule_IMGUI() { CleanupIMGUIModule(); }
}

void InitializeIMGUIModule()
{
    if (s_Module != nullptr)
        return;
    s_Module = new IMGUIModule();
    SetIIMGUI(s_Module);
    SetIMGUIScriptHooks(s_Module);
    GUIManager::InitGUIManager();
}

void CleanupIMGUIModule()
{
    if (s_Module == nullptr)
        return;
    GUIManager::CleanupGUIManager();
    delete s_Module;
    s_Module = nullptr;
    SetIIMGUI(nullptr);
    SetIMGUIScriptHooks(nullptr);
}

void RegisterModule_IMGUI()
{
    ModuleManager& modules = ModuleManager::Get();
    modules.GetInternalCallRegistrationCallbacks().Register(&RegisterModuleICalls_IMGUI);
    modules.GetSetupCallbacks().Register(&InitializeModule_IMGUI);
    modules.GetCleanupCallbacks().Register(&CleanupModule_IMGUI);
}
