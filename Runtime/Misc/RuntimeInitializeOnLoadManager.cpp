#include "Runtime/Misc/RuntimeInitializeOnLoadManager.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

RuntimeInitializeOnLoadManager::RuntimeInitializeOnLoadManager(MemLabelIdentifier label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
}

RuntimeInitializeOnLoadManager::~RuntimeInitializeOnLoadManager() {}

Object* RuntimeInitializeOnLoadManager::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<RuntimeInitializeOnLoadManager>(label, mode);
}

void RuntimeInitializeOnLoadManager::RegisterClass()
{
    RegisterManagerClass<RuntimeInitializeOnLoadManager, GlobalGameManager>("RuntimeInitializeOnLoadManager");
}

void RuntimeInitializeOnLoadManager::InitializeClass()
{
    GlobalCallbacks::Get().beforeSceneAwake.Register(&RuntimeInitializeOnSceneLoadedBeforeAwake);
    GlobalCallbacks::Get().afterSceneAwake.Register(&RuntimeInitializeOnSceneLoadedAfterAwake);
}

void RuntimeInitializeOnLoadManager::CleanupClass()
{
    GlobalCallbacks::Get().beforeSceneAwake.Unregister(&RuntimeInitializeOnSceneLoadedBeforeAwake);
    GlobalCallbacks::Get().afterSceneAwake.Unregister(&RuntimeInitializeOnSceneLoadedAfterAwake);
}

IMPLEMENT_OBJECT_SERIALIZE(RuntimeInitializeOnLoadManager)

void RuntimeInitializeOnLoadManager::ExecuteInitializeOnLoad(int loadType)
{
    if (loadType == kBeforeSceneAwake)
    {
        ExecuteMethods(m_BeforeZuvevMethodExecutionOrders);
        ExecuteMethods(m_BeforeMethodExecutionOrders);
    }
    else
    {
        ExecuteMethods(m_AfterZuvevMethodExecutionOrders);
        ExecuteMethods(m_AfterMethodExecutionOrders);
    }
}

// Taken by value: a method may change the manager while the walk goes on.
// Indices come from the data file, so each is checked before use.
void RuntimeInitializeOnLoadManager::ExecuteMethods(std::vector<int32_t> order)
{
    for (int32_t index : order)
    {
        if (index < 0 || (size_t)index >= m_ClassMethodInfos.size())
            continue;
        const ClassMethodInfo method = m_ClassMethodInfos[(size_t)index];
        if (method.m_ClassIndex < 0 || (size_t)method.m_ClassIndex >= m_ClassInfos.size())
            continue;
        const ClassInfo& info = m_ClassInfos[(size_t)method.m_ClassIndex];
        const auto name = [](const std::vector<std::string>& names, int32_t i) {
            return i >= 0 && (size_t)i < names.size() ? names[(size_t)i] : std::string();
        };
        const std::string assembly = name(m_AssemblyNames, info.m_AssemblyNameIndex);
        const std::string nameSpace = name(m_NamespaceNames, info.m_NamespaceIndex);
        ScriptingClassPtr klass = scripting_class_from_fullname(assembly.c_str(), nameSpace.c_str(), info.m_ClassName.c_str());
        if (klass == nullptr)
            continue;
        ScriptingMethodVu2Rid found = scripting_class_get_method_from_name(klass, method.m_MethodName.c_str(), -1);
        if (found.IsNull())
            continue;
        ScriptingInvocation invocation(found);
        invocation.Invoke();
    }
}

RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManagerPtr()
{
    return GetManagerPtrFromContextOfType<RuntimeInitializeOnLoadManager>(ManagerContext::kRuntimeInitializeOnLoadManager);
}

namespace
{
    void RunForStartupLoads(int loadingMode, int loadType)
    {
        if (loadingMode != 2 && loadingMode != 4)
            return;
        if (RuntimeInitializeOnLoadManager* manager = GetRuntimeInitializeOnLoadManagerPtr())
            manager->ExecuteInitializeOnLoad(loadType);
    }
}

void RuntimeInitializeOnSceneLoadedBeforeAwake(int, AwakeFromLoadQueue&, int loadingMode)
{
    RunForStartupLoads(loadingMode, RuntimeInitializeOnLoadManager::kBeforeSceneAwake);
}

void RuntimeInitializeOnSceneLoadedAfterAwake(int, AwakeFromLoadQueue&, int loadingMode)
{
    RunForStartupLoads(loadingMode, RuntimeInitializeOnLoadManager::kAfterSceneAwake);
}

void RegisterClass_RuntimeInitializeOnLoadManager()
{
    RegisterInitializeClassCallback(RuntimeInitializeOnLoadManager::GetClassIDStatic(), &RuntimeInitializeOnLoadManager::RegisterClass,
                                    &RuntimeInitializeOnLoadManager::InitializeClass, nullptr, &RuntimeInitializeOnLoadManager::CleanupClass);
}
