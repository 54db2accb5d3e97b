#include "Runtime/Misc/ComponentStandIns.h"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"


namespace
{
    template<typename T>
    void SetStandIn()
    {
        SetClassTableStandIn(T::GetClassIDStatic(), &ProduceObject<T>, (int)sizeof(T));
    }

    // How a component added through AddComponentUnchecked gets its script.
    void AssignScript(Zuvev::Component& component, ScriptingStandIn::ScriptingClassPtr scriptClass, MonoScript* script)
    {
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(component);
        if (script != nullptr)
            behaviour.SetScript(script);
        else
            behaviour.SetClass(scriptClass);
    }

    int ScriptExecutionOrder(Object& behaviour)
    {
        return static_cast<MonoBehaviour&>(behaviour).GetExecutionOrder();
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
    SetStandIn<MonoBehaviour>();
    SetAddComponentScriptAssigner(&AssignScript);
    SetScriptExecutionOrderFunction(&ScriptExecutionOrder);
}

namespace
{
    std::string FullClassName(ScriptingStandIn::ScriptingClassPtr klass)
    {
        const char* nameSpace = scripting_class_get_namespace(klass);
        if (*nameSpace == '\0')
            return scripting_class_get_name(klass);
        return std::string(nameSpace) + "." + scripting_class_get_name(klass);
    }

    // Script asset instance ID to record, in instance-ID order.
    std::mutex s_ScriptRecordsMutex;
    std::map<int, ScriptingStandIn::ScriptingClassPtr> s_ScriptRecords;
    RuntimeScriptByNameFinder* s_RuntimeScriptByNameFinder = nullptr;
}

void SetScriptRecord(MonoScript& script, ScriptingStandIn::ScriptingClassPtr record)
{
    std::lock_guard<std::mutex> lock(s_ScriptRecordsMutex);
    if (record != nullptr)
        s_ScriptRecords[script.GetInstanceID()] = record;
    else
        s_ScriptRecords.erase(script.GetInstanceID());
}

ScriptingStandIn::ScriptingClassPtr ScriptRecordOf(const MonoScript& script)
{
    std::lock_guard<std::mutex> lock(s_ScriptRecordsMutex);
    auto found = s_ScriptRecords.find(script.GetInstanceID());
    return found != s_ScriptRecords.end() ? found->second : nullptr;
}

MonoScript* FindScriptByRecord(ScriptingStandIn::ScriptingClassPtr record)
{
    if (record == nullptr)
        return nullptr;
    // Resolved outside the lock: cloning asks for records under the
    // object-creation lock, which resolving may take.
    std::vector<int> candidates;
    {
        std::lock_guard<std::mutex> lock(s_ScriptRecordsMutex);
        for (const auto& entry : s_ScriptRecords)
            if (entry.second == record)
                candidates.push_back(entry.first);
    }
    for (int instanceID : candidates)
    {
        if (MonoScript* script = dynamic_pptr_cast<MonoScript*>(Object::IDToPointer(instanceID)))
            return script;
        std::lock_guard<std::mutex> lock(s_ScriptRecordsMutex);
        s_ScriptRecords.erase(instanceID);
    }
    return nullptr;
}

void SetRuntimeScriptByNameFinder(RuntimeScriptByNameFinder* finder) { s_RuntimeScriptByNameFinder = finder; }

MonoScript* FindRuntimeScriptByName(const char* className)
{
    return s_RuntimeScriptByNameFinder != nullptr && className != nullptr ? s_RuntimeScriptByNameFinder(className) : nullptr;
}

MonoBehaviour::MonoBehaviour(MemLabelIdentifier label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_UpdateNode(this)
    , m_FixedUpdateNode(this)
    , m_LateUpdateNode(this)
{
}

MonoBehaviour::~MonoBehaviour()
{
}

void MonoBehaviour::SetScript(MonoScript* script)
{
    m_Script = script;
    m_Class = script != nullptr ? ScriptRecordOf(*script) : nullptr;
}

void MonoBehaviour::SetClass(ScriptingStandIn::ScriptingClassPtr klass)
{
    m_Class = klass;
    m_Script = FindScriptByRecord(klass);
}

void MonoBehaviour::SetScriptingDataFrom(const MonoBehaviour& source)
{
    MonoScript* script = dynamic_pptr_cast<MonoScript*>(Object::IDToPointer(source.m_Script.GetInstanceID()));
    if (script != nullptr)
    {
        SetScript(script);
        return;
    }
    m_Script = source.m_Script;
    m_Class = source.m_Class;
}

std::string MonoBehaviour::GetScriptFullClassName() const
{
    return FullClassName(m_Class);
}

int MonoBehaviour::GetExecutionOrder() const
{
    MonoScript* script = dynamic_pptr_cast<MonoScript*>(Object::IDToPointer(m_Script.GetInstanceID()));
    return script != nullptr ? script->GetExecutionOrder() : 0;
}

void MonoBehaviour::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    if (m_Class != nullptr && m_Class->awake != nullptr &&
        (mode == kDidLoadFromDisk || mode == kInstantiateOrCreateFromCodeAwakeFromLoad))
        m_Class->awake(*this);
}

void MonoBehaviour::WillDestroyComponent()
{
    if (m_WillDestroy)
    {
        DebugStringToFile("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour", 0,
                          __FILE__, __LINE__, kError, GetInstanceID());
        return;
    }
    m_WillDestroy = true;
}

void MonoBehaviour::AddToManager()
{
    if (m_Class == nullptr)
        return;
    const int order = GetExecutionOrder();
    if (m_Class->hasUpdate)
        GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
    if (m_Class->hasFixedUpdate)
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
    if (m_Class->hasLateUpdate)
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
}

void MonoBehaviour::RemoveFromManager()
{
    BaseBehaviourManager::RemoveBehaviour(m_UpdateNode);
    BaseBehaviourManager::RemoveBehaviour(m_FixedUpdateNode);
    BaseBehaviourManager::RemoveBehaviour(m_LateUpdateNode);
}

IMPLEMENT_OBJECT_SERIALIZE(PhysicsMaterial2D)
IMPLEMENT_OBJECT_SERIALIZE(MonoBehaviour)
