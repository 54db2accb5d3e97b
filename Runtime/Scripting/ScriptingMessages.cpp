#include "Runtime/Scripting/ScriptingMessages.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/MonoScriptCache.h"

namespace
{
    // The behaviour's FindMethod, remembered in its class's method cache.
    ScriptingMethodVu2Rid FindMessageMethod(const MonoBehaviour& behaviour, const char* name)
    {
        MonoScriptCache* cache = behaviour.GetScriptCache();
        ScriptingMethodVu2Rid method;
        if (cache != nullptr && cache->messageMethods.Find(name, method))
            return method;
        method = behaviour.FindMethod(name);
        if (cache != nullptr)
            cache->messageMethods.Remember(name, method);
        return method;
    }

    Zuvev::GameObject* ScriptingMessagesGameObjectOfID(int instanceID) { return dynamic_instanceID_cast_object<Zuvev::GameObject>(Object::IDToPointer(instanceID)); }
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
        current = ScriptingMessagesGameObjectOfID(currentID);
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
    Zuvev::GameObject* self = ScriptingMessagesGameObjectOfID(gameObjectID);
    Transform* transform = self != nullptr ? self->QueryComponentTransform() : nullptr;
    if (transform == nullptr || transform->GetChildrenCount() == 0)
        return received;
    // Receivers may change the hierarchy: the children as they are now, by ID.
    dynamic_array<int> children(kMemTempAlloc);
    children.reserve(transform->GetChildrenCount());
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
        children.push_back(transform->GetChild(i).GetGameObjectInstanceID());
    for (int childID : children)
        if (Zuvev::GameObject* child = ScriptingMessagesGameObjectOfID(childID))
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
