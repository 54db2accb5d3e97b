#include "Runtime/Scripting/ScriptingMessages.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

namespace
{
    // What FindMethod answers per class and name, the null method included.
    struct FoundMethod
    {
        std::string name;
        ScriptingMethodVu2Rid method;
    };
    std::unordered_map<ScriptingClassPtr, std::vector<FoundMethod> > s_FoundMethods;

    // The memo is keyed by the runtime's classes: it goes with the runtime,
    // and its storage goes before the memory manager does.
    void ForgetFoundMethods(void*) { std::unordered_map<ScriptingClassPtr, std::vector<FoundMethod> >().swap(s_FoundMethods); }
    RegisterRuntimeInitializeAndCleanup s_FoundMethodsCleanup(nullptr, &ForgetFoundMethods);

    ScriptingMethodVu2Rid FindMessageMethod(const MonoBehaviour& behaviour, const char* name)
    {
        std::vector<FoundMethod>& found = s_FoundMethods[behaviour.GetClass()];
        for (const FoundMethod& entry : found)
            if (strcmp(entry.name.c_str(), name) == 0)
                return entry.method;
        ScriptingMethodVu2Rid method = behaviour.FindMethod(name);
        found.push_back(FoundMethod{name, method});
        return method;
    }

    Zuvev::GameObject* GameObjectOfID(int instanceID) { return dynamic_instanceID_cast_object<Zuvev::GameObject>(Object::IDToPointer(instanceID)); }
}

namespace Scripting
{
bool SendScriptingMessage(Zuvev::GameObject& gameObject, const char* name, ScriptingObjectPtr argument)
{
    if (!gameObject.IsActive() || gameObject.GetComponentCount() == 0)
        return false;
    const int gameObjectID = gameObject.GetInstanceID();
    bool received = false;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::GetClassIDStatic())
            continue;
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(gameObject.GetComponentAtIndex(i));
        if (behaviour.GetInstance() == nullptr)
            continue;
        ScriptingMethodVu2Rid method = FindMessageMethod(behaviour, name);
        if (method.IsNull())
            continue;
        behaviour.InvokeMethodOrCoroutineChecked(method, argument);
        received = true;
        if (Object::IDToPointer(gameObjectID) == nullptr)
            return true;
    }
    return received;
}

bool SendScriptingMessageUpwards(Zuvev::GameObject& gameObject, const char* name, ScriptingObjectPtr argument)
{
    bool received = false;
    for (Zuvev::GameObject* current = &gameObject; current != nullptr;)
    {
        const int currentID = current->GetInstanceID();
        received |= SendScriptingMessage(*current, name, argument);
        // The receiver may have destroyed the game object or moved it.
        current = GameObjectOfID(currentID);
        Transform* transform = current != nullptr ? current->QueryComponentTransform() : nullptr;
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        current = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    }
    return received;
}

bool BroadcastScriptingMessage(Zuvev::GameObject& gameObject, const char* name, ScriptingObjectPtr argument)
{
    const int gameObjectID = gameObject.GetInstanceID();
    bool received = SendScriptingMessage(gameObject, name, argument);
    Zuvev::GameObject* self = GameObjectOfID(gameObjectID);
    Transform* transform = self != nullptr ? self->QueryComponentTransform() : nullptr;
    if (transform == nullptr || transform->GetChildrenCount() == 0)
        return received;
    // Receivers may change the hierarchy: the children as they are now, by ID.
    dynamic_array<int> children(kMemTempAlloc);
    children.reserve(transform->GetChildrenCount());
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
        children.push_back(transform->GetChild(i).GetGameObjectInstanceID());
    for (int childID : children)
        if (Zuvev::GameObject* child = GameObjectOfID(childID))
            received |= BroadcastScriptingMessage(*child, name, argument);
    return received;
}

bool SendScriptingMessage(Zuvev::GameObject& gameObject, const std::string& name, ScriptingObjectPtr argument, int)
{
    return SendScriptingMessage(gameObject, name.c_str(), argument);
}

bool SendScriptingMessageUpwards(Zuvev::GameObject& gameObject, const std::string& name, ScriptingObjectPtr argument, int)
{
    return SendScriptingMessageUpwards(gameObject, name.c_str(), argument);
}

bool BroadcastScriptingMessage(Zuvev::GameObject& gameObject, const std::string& name, ScriptingObjectPtr argument, int)
{
    return BroadcastScriptingMessage(gameObject, name.c_str(), argument);
}
}
