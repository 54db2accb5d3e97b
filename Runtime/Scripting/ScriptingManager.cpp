#include "Runtime/Scripting/ScriptingManager.h"

#include <algorithm>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingStackTrace.h"

ScriptingManager::ScriptingManager(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    SetManagerPtrInContext(ManagerContext::kMonoManager, this);
    SetScriptingManagerInterface(this);
}

ScriptingManager::~ScriptingManager()
{
    if (GetScriptingManagerInterface() == this)
        SetScriptingManagerInterface(nullptr);
    std::map<std::string, MonoScriptCache*> caches;
    {
        std::lock_guard<std::mutex> lock(m_ScriptCacheMutex);
        caches.swap(m_ScriptCaches);
    }
    for (auto& entry : caches)
        entry.second->ReleaseReference();
}

MonoScriptCache* ScriptingManager::GetMonoScriptCache(const std::string& identifier)
{
    std::lock_guard<std::mutex> lock(m_ScriptCacheMutex);
    auto found = m_ScriptCaches.find(identifier);
    return found != m_ScriptCaches.end() ? found->second : nullptr;
}

void ScriptingManager::RetainScriptCache(MonoScriptCache* cache) { cache->Retain(); }
void ScriptingManager::DropUnpublishedScriptCache(MonoScriptCache* cache) { cache->ReleaseReference(); }

bool ScriptingManager::RegisterScriptCache(MonoScriptCache* cache)
{
    std::lock_guard<std::mutex> lock(m_ScriptCacheMutex);
    return m_ScriptCaches.emplace(cache->scriptClassId, cache).second;
}

void ScriptingManager::NotifyScriptCacheRelease(MonoScriptCache* cache)
{
    {
        std::lock_guard<std::mutex> lock(m_ScriptCacheMutex);
        if (cache->RefCount() > 1)
            return;
        auto found = m_ScriptCaches.find(cache->scriptClassId);
        if (found == m_ScriptCaches.end() || found->second != cache)
            return;
        m_ScriptCaches.erase(found);
    }
    cache->ReleaseReference();
}

size_t ScriptingManager::GetScriptCacheCount()
{
    std::lock_guard<std::mutex> lock(m_ScriptCacheMutex);
    return m_ScriptCaches.size();
}

ScriptingClassPtr ScriptingManager::ClassIDToScriptingClass(int classID)
{
    if (classID < 0 || (size_t)classID >= m_ClassIDToClass.size())
        return nullptr;
    return m_ClassIDToClass[(size_t)classID];
}

int ScriptingManager::ClassIDForScriptingClass(ScriptingClassPtr klass) const
{
    auto found = std::lower_bound(m_ClassToClassID.begin(), m_ClassToClassID.end(), klass,
                                  [](const std::pair<ScriptingClassPtr, int>& pair, ScriptingClassPtr key) { return pair.first < key; });
    return found != m_ClassToClassID.end() && found->first == klass ? found->second : -1;
}

void ScriptingManager::AddOutOfHierarchyClassIDToScriptingClass(int classID, ScriptingClassPtr klass)
{
    if (klass != nullptr)
        m_ClassToClassID.emplace_back(klass, classID);
}

ScriptingObjectPtr ScriptingManager::CreateInstance(ScriptingClassPtr klass)
{
    return klass != nullptr ? scripting_object_new(klass) : nullptr;
}

ScriptingClassPtr FindScriptingClassForClassName(const char* name)
{
    static const char* const kNamespaces[] = {"ZuvevEngine", "ZuvevEngine.Audio", "ZuvevEngine.Experimental.Director"};
    for (const char* nameSpace : kNamespaces)
        if (ScriptingClassPtr klass = scripting_class_from_fullname("ZuvevEngine.dll", nameSpace, name))
            return klass;
    return nullptr;
}

ScriptingClassPtr FindScriptingClassForClassID(int classID, ScriptingClassPtr baseClass)
{
    ScriptingClassPtr klass = FindScriptingClassForClassName(Object::ClassIDToString(classID));
    return klass != nullptr && scripting_class_is_subclass_of(klass, baseClass) ? klass : nullptr;
}

void ScriptingManager::RebuildClassIDToScriptingClass()
{
    dynamic_array<int> classIDs(kMemTempAlloc);
    Object::FindAllDerivedClasses(0, classIDs, false);
    int largest = 0;
    for (int classID : classIDs)
        largest = std::max(largest, classID);
    m_ClassIDToClass.assign(classIDs.empty() ? 1 : (size_t)largest + 1, nullptr);
    m_ClassToClassID.clear();

    ScriptingClassPtr engineObject = scripting_class_from_fullname("ZuvevEngine.dll", "ZuvevEngine", "Object");
    if (engineObject != nullptr)
    {
        for (int classID : classIDs)
        {
            ScriptingClassPtr found = nullptr;
            // Bounded, so that a cycle in the registry cannot hang the walk.
            int current = classID;
            for (int depth = 0; depth < Object::kMaxClassID && found == nullptr; ++depth)
            {
                found = FindScriptingClassForClassID(current, engineObject);
                if (found != nullptr || current == 0)
                    break;
                current = Object::GetSuperClassID(current);
            }
            m_ClassIDToClass[(size_t)classID] = found;
            if (found != nullptr && current == classID)
                m_ClassToClassID.emplace_back(found, classID);
        }
    }

    AddOutOfHierarchyClassIDToScriptingClass(kScriptingClassIDCollision, FindScriptingClassForClassName("Collision"));
    AddOutOfHierarchyClassIDToScriptingClass(kScriptingClassIDCollision2D, FindScriptingClassForClassName("Collision2D"));
    AddOutOfHierarchyClassIDToScriptingClass(kScriptingClassIDBoolean, m_CommonClasses.boolean);
    AddOutOfHierarchyClassIDToScriptingClass(kScriptingClassIDInt32, m_CommonClasses.int32);
    AddOutOfHierarchyClassIDToScriptingClass(kScriptingClassIDSingle, m_CommonClasses.floatSingle);
    SortClassIDForScriptingClassTable();
}

void ScriptingManager::SortClassIDForScriptingClassTable()
{
    std::stable_sort(m_ClassToClassID.begin(), m_ClassToClassID.end(),
                     [](const std::pair<ScriptingClassPtr, int>& a, const std::pair<ScriptingClassPtr, int>& b) { return a.first < b.first; });
    m_ClassToClassID.erase(std::unique(m_ClassToClassID.begin(), m_ClassToClassID.end(),
                                       [](const std::pair<ScriptingClassPtr, int>& a, const std::pair<ScriptingClassPtr, int>& b) {
                                           return a.first == b.first;
                                       }),
                           m_ClassToClassID.end());
}

MonoManager::MonoManager(MemLabelIdentifier label, ObjectCreationMode mode) : ScriptingManager(label, mode) {}

MonoManager::~MonoManager()
{
    RegisterLogPreprocessor(nullptr);
}

Object* MonoManager::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<MonoManager>(label, mode); }

void MonoManager::RegisterClass() { RegisterManagerClass<MonoManager, GlobalGameManager>("MonoManager"); }

IMPLEMENT_OBJECT_SERIALIZE(MonoManager)

void MonoManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    LoadAssemblies();
    FillCommonScriptingClasses(m_CommonClasses);
    RebuildClassIDToScriptingClass();
    RegisterLogPreprocessor(&ExtractStacktrace);
}

void MonoManager::LoadAssemblies()
{
    scripting_open_assemblies(m_AssemblyNames, m_AssemblyImages);
    // Hands the runtime's unhandled-exception event to script code; a missing
    // method calls nothing, an exception is logged.
    ScriptingInvocation catcher("ZuvevEngine.dll", "ZuvevEngine", "UnhandledExceptionHandler", "RegisterUECatcher");
    catcher.Invoke();
}

ScriptingClassPtr MonoManager::GetScriptingClass(const char*, const char* nameSpace, const char* name)
{
    return GetScriptingClass(nameSpace, name);
}

ScriptingClassPtr MonoManager::GetScriptingClass(const char* nameSpace, const char* name)
{
    if (ScriptingClassPtr klass = scripting_class_from_name(scripting_get_corlib(), nameSpace, name))
        return klass;
    for (ScriptingImagePtr image : m_AssemblyImages)
        if (image != nullptr)
            if (ScriptingClassPtr klass = scripting_class_from_name(image, nameSpace, name))
                return klass;
    return nullptr;
}

ScriptingImagePtr MonoManager::GetEngineImage() { return m_AssemblyImages.empty() ? nullptr : m_AssemblyImages[0]; }

int MonoManager::GetAssemblyIndexFromImage(ScriptingImagePtr image) const
{
    for (size_t i = 0; i < m_AssemblyImages.size(); ++i)
        if (m_AssemblyImages[i] == image)
            return (int)i;
    return -1;
}

ScriptingImagePtr MonoManager::GetImageFromAssemblyIndex(int index) const
{
    AssertMsg(index >= 0 && (size_t)index < m_AssemblyImages.size(), "Assembly index out of range");
    return index >= 0 && (size_t)index < m_AssemblyImages.size() ? m_AssemblyImages[(size_t)index] : nullptr;
}

ScriptingManager& GetScriptingManager() { return GetManagerFromContextOfType<ScriptingManager>(ManagerContext::kMonoManager); }
MonoManager& GetMonoManager() { return GetManagerFromContextOfType<MonoManager>(ManagerContext::kMonoManager); }
MonoManager* GetMonoManagerPtr() { return GetManagerPtrFromContextOfType<MonoManager>(ManagerContext::kMonoManager); }

void RegisterClass_MonoManager()
{
    RegisterInitializeClassCallback(MonoManager::GetClassIDStatic(), &MonoManager::RegisterClass, nullptr, nullptr, nullptr);
}
