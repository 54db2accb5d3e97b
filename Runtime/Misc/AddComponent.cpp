#include "Runtime/Misc/AddComponent.h"

#include <cstdarg>
#include <strings.h>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/ScriptComponentHooks.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingManagerSeam.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Utilities/Word.h"


using Zuvev::Component;
using Zuvev::GameObject;

namespace
{
    const int kMonoBehaviourClassID = 114;
    const int kHideFlagDontSave = 8;

    // One planned addition.
    struct AddComponentData
    {
        int classID;
        ScriptingClassPtr scriptClass;
    };
    typedef dynamic_array<AddComponentData> AddComponentDataList;

    void SetError(std::string* error, const std::string& text)
    {
        if (error != nullptr)
            *error = text;
    }

    const char* ClassName(int classID)
    {
        return Object::ClassIDToString(classID);
    }

    const char* ScriptName(MonoScript& script)
    {
        return script.GetName()[0] != '\0' ? script.GetName() : script.GetScriptClassName().c_str();
    }

    // The script-side class of an engine class; null without open script assemblies.
    ScriptingClassPtr EngineScriptingClass(int classID)
    {
        ScriptingManagerInterface* manager = GetScriptingManagerInterface();
        return manager != nullptr ? manager->ClassIDToScriptingClass(classID) : nullptr;
    }

    MonoScript* FindScriptForClass(ScriptingClassPtr klass)
    {
        ScriptComponentHooks* hooks = GetScriptComponentHooks();
        return hooks != nullptr && klass != nullptr ? hooks->FindScript(klass) : nullptr;
    }

    ScriptingClassPtr ScriptClassOf(const Component& component)
    {
        ScriptComponentHooks* hooks = GetScriptComponentHooks();
        return hooks != nullptr ? hooks->GetClass(component) : nullptr;
    }

    ScriptingClassPtr ScriptSideClassOf(const AddComponentData& entry)
    {
        return entry.scriptClass != nullptr ? entry.scriptClass : EngineScriptingClass(entry.classID);
    }

    bool CollectComponentsWithoutAdding(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass,
                                        AddComponentDataList& result, AddComponentDataList& pending, std::string* error);

    // The engine class a script-side type names, or -1.
    int EngineComponentClassOf(ScriptingClassPtr type)
    {
        if (strcasecmp(scripting_class_get_namespace(type), "ZuvevEngine") != 0)
            return -1;
        const int classID = Object::StringToClassID(scripting_class_get_name(type));
        return classID != -1 && Object::IsDerivedFromClassID(classID, Component::GetClassIDStatic()) ? classID : -1;
    }

    bool CollectScriptComponent(GameObject& gameObject, ScriptingClassPtr scriptClass, AddComponentDataList& result,
                                AddComponentDataList& pending, std::string* error)
    {
        if (MonoScript* script = FindScriptForClass(scriptClass))
        {
            const int type = script->GetScriptType();
            if (type != 0)
            {
                const char* name = ScriptName(*script);
                if (script->IsEditorScript())
                    SetError(error, Format("Can't add script behaviour %s because it is an editor script. To attach a script it needs to be outside the 'Editor' folder.", name));
                else if (type == -4)
                    SetError(error, Format("Can't add script behaviour %s. The script class can't be abstract!", name));
                else if (type == -1)
                    SetError(error, Format("Script %s has not finished compilation yet. Please wait until compilation of the script has finished and try again.", name));
                else if (type == -6)
                    SetError(error, Format("Can't add script behaviour %s. Generic MonoBehaviours are not supported!", name));
                else
                    SetError(error, Format("Can't add script behaviour %s. The script needs to derive from MonoBehaviour!", name));
                return false;
            }
        }

        ScriptingClassPtr parentType = nullptr;
        ScriptingClassPtr existingClass = nullptr;
        if (!CanAddScript(gameObject, scriptClass, parentType, existingClass))
        {
            const char* name = scripting_class_get_name(scriptClass);
            const char* existing = scripting_class_get_name(existingClass);
            if (existingClass == parentType)
                SetError(error, Format("Can't add '%s' to %s because a '%s' is already added to the game object!", name,
                                       gameObject.GetName(), existing));
            else
                SetError(error, Format("Can't add '%s' to %s because a '%s' is already added to the game object!\nA GameObject can only contain one '%s' component.",
                                       name, gameObject.GetName(), existing, scripting_class_get_name(parentType)));
            return false;
        }

        dynamic_array<ScriptingClassPtr> required(kMemTempAlloc);
        if (ScriptComponentHooks* hooks = GetScriptComponentHooks())
            hooks->GetRequiredComponents(scriptClass, required);
        {
            for (size_t i = 0; i < required.size(); ++i)
            {
                ScriptingClassPtr type = required[i];
                if (type == nullptr)
                    continue;
                bool met = false;
                for (size_t p = 0; p < pending.size() && !met; ++p)
                    met = scripting_class_is_subclass_of(ScriptSideClassOf(pending[p]), type);
                for (int c = 0; c < gameObject.GetComponentCount() && !met; ++c)
                    met = gameObject.GetComponentPtrAtIndex(c) != nullptr &&
                          IsComponentSubclassOfMonoClass(gameObject.GetComponentAtIndex(c), type);
                if (met)
                    continue;

                AddComponentData needed = { EngineComponentClassOf(type), nullptr };
                if (needed.classID == -1)
                {
                    if (FindScriptForClass(type) == nullptr)
                        continue;
                    needed = { kMonoBehaviourClassID, type };
                }
                if (!CheckForAbstractClass(gameObject, needed.classID, error) ||
                    !CollectComponentsWithoutAdding(gameObject, needed.classID, needed.scriptClass, result, pending, error))
                    return false;
            }
        }

        result.push_back({ kMonoBehaviourClassID, scriptClass });
        return true;
    }

    // Plans the class and everything it needs, or refuses with the first rule it breaks.
    bool CollectComponentsWithoutAdding(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass,
                                        AddComponentDataList& result, AddComponentDataList& pending, std::string* error)
    {
        if (gameObject.IsDestroying())
        {
            SetError(error, "Can't add component to object that is being destroyed.");
            return false;
        }
        if (!Object::IsDerivedFromClassID(classID, Component::GetClassIDStatic()))
        {
            SetError(error, Format("Can't add component because '%s' is not derived from Component.", ClassName(classID)));
            return false;
        }
        if (Component* existing = FindConflictingComponentPtr(gameObject, classID))
        {
            SetError(error, Format("Can't add component '%s' to %s because it conflicts with the existing '%s' derived component!",
                                   ClassName(classID), gameObject.GetName(), existing->GetClassName()));
            return false;
        }
        const ComponentClassSet& conflicts = FindConflictingComponents(classID);
        for (size_t p = 0; p < pending.size(); ++p)
            for (int conflicting : conflicts)
                if (Object::IsDerivedFromClassID(pending[p].classID, conflicting))
                {
                    SetError(error, Format("Can't add component '%s' to %s because it conflicts with the '%s' derived component!",
                                           ClassName(classID), gameObject.GetName(), ClassName(conflicting)));
                    return false;
                }
        // Conflicts were refused above; what is left of CanAddComponent is the repeat.
        if (gameObject.CountDerivedComponents(classID) != 0 && !DoesComponentAllowMultipleInclusion(classID))
        {
            SetError(error, Format("Can't add component '%s' to %s because such a component is already added to the game object!",
                                   ClassName(classID), gameObject.GetName()));
            return false;
        }
        if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & kHideFlagDontSave) != 0)
        {
            SetError(error, Format("Can't add component '%s' to %s because the game object is a generated prefab and can only be modified through an AssetPostprocessor.",
                                   ClassName(classID), gameObject.GetName()));
            return false;
        }
        const Object::RTTI* rtti = Object::ClassIDToRTTI(classID);
        if (rtti != nullptr && rtti->isAbstract)
        {
            SetError(error, Format("Cannot add component of type '%s' because it is abstract. Add component of type that is derived from '%s' instead.",
                                   ClassName(classID), ClassName(classID)));
            return false;
        }

        pending.push_back({ classID, scriptClass });

        // Planning a requirement may add empty entries to the table; the
        // entries of a map stay where they are.
        const ComponentClassSet& required = FindRequiredComponentsForComponent(classID);
        for (int requiredClassID : required)
        {
            if (gameObject.QueryComponentImplementation(requiredClassID) != nullptr)
                continue;
            bool planned = false;
            for (size_t p = 0; p < pending.size() && !planned; ++p)
                planned = Object::IsDerivedFromClassID(pending[p].classID, requiredClassID);
            if (planned)
                continue;
            if (!CheckForAbstractClass(gameObject, requiredClassID, error) ||
                !CollectComponentsWithoutAdding(gameObject, requiredClassID, nullptr, result, pending, error))
                return false;
        }

        if (classID != kMonoBehaviourClassID)
        {
            result.push_back({ classID, scriptClass });
            return true;
        }
        return CollectScriptComponent(gameObject, scriptClass, result, pending, error);
    }

    void AddComponentsFromVAList(GameObject& gameObject, const char* firstClassName, va_list names)
    {
        for (const char* name = firstClassName; name != nullptr; name = va_arg(names, const char*))
        {
            std::string error;
            if (AddComponent(gameObject, name, &error) == nullptr)
                ErrorString(error.c_str());
        }
    }

    GameObject& ProduceGameObject(int hideFlags, bool setHideFlags)
    {
        GameObject* gameObject = static_cast<GameObject*>(
            Object::Produce(GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        if (setHideFlags)
            gameObject->SetHideFlags(hideFlags);
        return *gameObject;
    }
}

Component* FindConflictingComponentPtr(const GameObject& gameObject, int classID)
{
    const ComponentClassSet& conflicts = FindConflictingComponents(classID);
    if (conflicts.empty())
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        for (int conflicting : conflicts)
            if (Object::IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), conflicting))
                return gameObject.GetComponentPtrAtIndex(i);
    return nullptr;
}

bool CanAddComponent(const GameObject& gameObject, int classID)
{
    if (gameObject.CountDerivedComponents(classID) != 0 && !DoesComponentAllowMultipleInclusion(classID))
        return false;
    return FindConflictingComponentPtr(gameObject, classID) == nullptr;
}

bool CheckForAbstractClass(const GameObject& gameObject, int classID, std::string* error)
{
    const Object::RTTI* rtti = Object::ClassIDToRTTI(classID);
    if (rtti == nullptr || !rtti->isAbstract)
        return true;
    if (error != nullptr)
    {
        dynamic_array<int> concrete(kMemTempAlloc);
        Object::FindAllDerivedClasses(classID, concrete, true);
        std::string list;
        for (size_t i = 0; i < concrete.size(); ++i)
        {
            if (i != 0)
                list += " or ";
            list += Format("'%s'", ClassName(concrete[i]));
        }
        *error = Format("Adding component failed. Add required component of type %s to the game object '%s' first.",
                        list.c_str(), gameObject.GetName());
    }
    return false;
}

bool CanAddScript(const GameObject& gameObject, ScriptingClassPtr scriptClass, ScriptingClassPtr& parentType,
                  ScriptingClassPtr& existingClass)
{
    ScriptComponentHooks* hooks = GetScriptComponentHooks();
    ScriptingClassPtr marked = hooks != nullptr ? hooks->GetParentTypeDisallowingMultipleInclusion(scriptClass) : nullptr;
    if (marked == nullptr)
        return true;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!Object::IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), kMonoBehaviourClassID))
            continue;
        Component* behaviour = gameObject.GetComponentPtrAtIndex(i);
        ScriptingClassPtr behaviourClass = behaviour != nullptr ? hooks->GetClass(*behaviour) : nullptr;
        if (behaviourClass != nullptr && scripting_class_is_subclass_of(behaviourClass, marked))
        {
            parentType = marked;
            existingClass = behaviourClass;
            return false;
        }
    }
    return true;
}

bool IsComponentSubclassOfMonoClass(const Component& component, ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return false;
    ScriptingClassPtr own = Object::IsDerivedFromClassID(component.GetClassID(), kMonoBehaviourClassID) ? ScriptClassOf(component)
                                                                                                        : EngineScriptingClass(component.GetClassID());
    return own != nullptr && scripting_class_is_subclass_of(own, klass);
}

Component* AddComponent(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, std::string* error)
{
    AddComponentDataList pending(kMemTempAlloc);
    AddComponentDataList result(kMemTempAlloc);
    if (!CollectComponentsWithoutAdding(gameObject, classID, scriptClass, result, pending, error) || result.empty())
        return nullptr;

    // A script component's Awake may destroy the game object (freed at once)
    // before the components after it are added.
    const int gameObjectID = gameObject.GetInstanceID();
    Component* added = nullptr;
    for (size_t i = 0; i < result.size(); ++i)
    {
        if (Object::IDToPointer(gameObjectID) == nullptr)
            return nullptr;
        std::string entryError;
        MonoScript* script = FindScriptForClass(result[i].scriptClass);
        added = AddComponentUnchecked(gameObject, result[i].classID, result[i].scriptClass, script, &entryError);
        if (error != nullptr)
            *error += entryError;
    }
    return added;
}

Component* AddComponent(GameObject& gameObject, const char* className, std::string* error)
{
    if (className == nullptr)
    {
        const char* message = "Can't add component because the class name is null.";
        SetError(error, message);
        ErrorString(message);
        return nullptr;
    }
    const char* name = className;
    if (std::strncmp(name, "ZuvevEngine.", 12) == 0)
        name += 12;
    const int classID = Object::StringToClassID(name);
    if (classID != -1 && Object::IsDerivedFromClassID(classID, Component::GetClassIDStatic()))
        return AddComponent(gameObject, classID, nullptr, error);
    MonoScript* script = FindRuntimeScriptByName(name);
    if (ScriptingClassPtr klass = script != nullptr ? script->GetClass() : nullptr)
        return AddComponent(gameObject, kMonoBehaviourClassID, klass, error);
    if (classID == -1)
        SetError(error, Format("Can't add component because class '%s' doesn't exist!", name));
    else
        SetError(error, Format("Can't add component because '%s' is not derived from Component.", name));
    return nullptr;
}

void SetNameAndResetGameObject(GameObject& gameObject, const char* name)
{
    gameObject.Reset();
    gameObject.SetName(name);
    gameObject.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

void ActivateGameObject(GameObject& gameObject, const char* name)
{
    SetNameAndResetGameObject(gameObject, name);
    gameObject.Activate();
}

GameObject& CreateGameObject(const char* name, const char* firstClassName, ...)
{
    GameObject& gameObject = ProduceGameObject(0, false);
    ActivateGameObject(gameObject, name);
    va_list names;
    va_start(names, firstClassName);
    AddComponentsFromVAList(gameObject, firstClassName, names);
    va_end(names);
    return gameObject;
}

GameObject& CreateGameObjectWithHideFlags(const char* name, bool activate, int hideFlags, const char* firstClassName, ...)
{
    GameObject& gameObject = ProduceGameObject(hideFlags, true);
    if (activate)
        ActivateGameObject(gameObject, name);
    else
        SetNameAndResetGameObject(gameObject, name);
    va_list names;
    va_start(names, firstClassName);
    AddComponentsFromVAList(gameObject, firstClassName, names);
    va_end(names);
    return gameObject;
}
