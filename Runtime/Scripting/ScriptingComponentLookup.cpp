#include "Runtime/Scripting/ScriptingComponentLookup.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingListFilling.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingClassIDs.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
    bool IsScriptComponent(int classID) { return Object::IsDerivedFromClassID(classID, MonoBehaviour::GetClassIDStatic()); }

    bool Matches(const Zuvev::GameObject& gameObject, int index, const CompareParameters& parameters)
    {
        const int classID = gameObject.GetComponentClassIDAtIndex(index);
        switch (parameters.kind)
        {
            case CompareParameters::kByClassID:
                return Object::IsDerivedFromClassID(classID, parameters.classID);
            case CompareParameters::kByScriptClass:
            {
                if (!IsScriptComponent(classID))
                    return false;
                ScriptingClassPtr scriptClass = static_cast<const MonoBehaviour&>(gameObject.GetComponentAtIndex(index)).GetClass();
                return scriptClass != nullptr && scripting_class_is_subclass_of(scriptClass, parameters.klass);
            }
            case CompareParameters::kByInterface:
            {
                ScriptingClassPtr managedClass = IsScriptComponent(classID)
                    ? static_cast<const MonoBehaviour&>(gameObject.GetComponentAtIndex(index)).GetClass()
                    : Scripting::ClassIDToScriptingType(classID);
                return managedClass != nullptr && scripting_class_is_subclass_of(managedClass, parameters.klass);
            }
        }
        return false;
    }

    Zuvev::GameObject* ParentGameObject(const Zuvev::GameObject& gameObject)
    {
        Transform* transform = gameObject.QueryComponentTransform();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        return parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    }

    // Downwards, depth first; true once a first-only search has its match.
    bool SearchChildren(const Transform& transform, bool includeInactive, bool firstOnly, const CompareParameters& parameters,
                        dynamic_array<Zuvev::Component*>& result)
    {
        for (int i = 0; i < transform.GetChildrenCount(); ++i)
        {
            Transform& child = transform.GetChild(i);
            Zuvev::GameObject* childObject = child.GetGameObjectPtr();
            if (childObject == nullptr || (!includeInactive && !childObject->IsSelfActive()))
                continue;
            GetComponentsImplementation(*childObject, firstOnly, parameters, result);
            if (firstOnly && !result.empty())
                return true;
            if (SearchChildren(child, includeInactive, firstOnly, parameters, result))
                return true;
        }
        return false;
    }
}

void DetermineSearchMethod(ScriptingClassPtr klass, CompareParameters& parameters)
{
    parameters.klass = klass;
    MonoManager* manager = GetMonoManagerPtr();
    const int classID = manager != nullptr ? manager->ClassIDForScriptingClass(klass) : -1;
    if (classID >= 0)
    {
        parameters.kind = CompareParameters::kByClassID;
        parameters.classID = classID;
    }
    else
    {
        parameters.kind = scripting_class_is_interface(klass) ? CompareParameters::kByInterface : CompareParameters::kByScriptClass;
        parameters.classID = -1;
    }
}

void GetComponentsImplementation(Zuvev::GameObject& gameObject, bool firstOnly, const CompareParameters& parameters,
                                 dynamic_array<Zuvev::Component*>& result)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!Matches(gameObject, i, parameters))
            continue;
        result.push_back(gameObject.GetComponentPtrAtIndex(i));
        if (firstOnly)
            return;
    }
}

void GetComponentsImplementationRecurse(Zuvev::GameObject& gameObject, bool includeInactive, bool firstOnly, bool upwards,
                                        const CompareParameters& parameters, dynamic_array<Zuvev::Component*>& result)
{
    if (upwards)
    {
        for (Zuvev::GameObject* current = &gameObject; current != nullptr; current = ParentGameObject(*current))
        {
            if (!includeInactive && !current->IsActive())
                continue;
            GetComponentsImplementation(*current, firstOnly, parameters, result);
            if (firstOnly && !result.empty())
                return;
        }
        return;
    }
    GetComponentsImplementation(gameObject, firstOnly, parameters, result);
    if (firstOnly && !result.empty())
        return;
    if (Transform* transform = gameObject.QueryComponentTransform())
        SearchChildren(*transform, includeInactive, firstOnly, parameters, result);
}

ScriptingObjectPtr ScriptingGetComponentsOfTypeFromGameObject(const ScriptingGetComponentsArgs& args)
{
    if (args.systemTypeInstance == nullptr)
        Scripting::RaiseArgumentException("Type cannot be null.");
    ScriptingClassPtr klass = scripting_class_from_systemtypeinstance(args.systemTypeInstance);
    if (klass == nullptr || args.gameObject == nullptr)
        return nullptr;
    CompareParameters parameters;
    DetermineSearchMethod(klass, parameters);

    // Most searches find a handful: those need no allocation.
    Zuvev::Component* firstMatches[16];
    dynamic_array<Zuvev::Component*> matches(kMemTempAlloc);
    matches.assign_external(firstMatches, firstMatches + 16);
    matches.clear();
    if (args.recursive)
        GetComponentsImplementationRecurse(*args.gameObject, args.includeInactive, args.firstOnly, args.upwards != 0, parameters, matches);
    else
        GetComponentsImplementation(*args.gameObject, args.firstOnly, parameters, matches);

    if (args.firstOnly)
        return matches.empty() ? nullptr : Scripting::ScriptingWrapperFor(matches[0]);

    const CoreScriptingClasses* core = GetCoreScriptingClassesPtr();
    ScriptingClassPtr elementClass = args.useSearchTypeAsArrayReturnType || core == nullptr ? klass : core->component;
    const int count = (int)matches.size();
    if (args.resultList == nullptr)
    {
        ScriptingArrayPtr array = scripting_array_new(elementClass, sizeof(ScriptingObjectPtr), count);
        for (int i = 0; i < count; ++i)
            Scripting::SetScriptingArrayObjectElementImpl(array, i, Scripting::ScriptingWrapperFor(matches[i]));
        return reinterpret_cast<ScriptingObjectPtr>(array);
    }
    // Each wrapper is made as it is stored, into the list's array.
    FillScriptingObjectList(
        args.resultList, elementClass,
        [](const void* context, int index) {
            return Scripting::ScriptingWrapperFor(static_cast<Zuvev::Component* const*>(context)[index]);
        },
        matches.data(), count, kClearListTail);
    return nullptr;
}

ScriptingObjectPtr ScriptingGetComponentsOfTypeFromGameObjectFastPath(Zuvev::GameObject& gameObject, ScriptingObjectPtr systemTypeInstance)
{
    ScriptingClassPtr klass = systemTypeInstance != nullptr ? scripting_class_from_systemtypeinstance(systemTypeInstance) : nullptr;
    MonoManager* manager = GetMonoManagerPtr();
    const int classID = klass != nullptr && manager != nullptr ? manager->ClassIDForScriptingClass(klass) : -1;
    if (classID >= 0)
        return Scripting::ScriptingWrapperFor(gameObject.QueryComponentImplementation(classID));
    ScriptingGetComponentsArgs args;
    args.gameObject = &gameObject;
    args.systemTypeInstance = systemTypeInstance;
    args.firstOnly = true;
    args.includeInactive = true;
    args.useSearchTypeAsArrayReturnType = true;
    return ScriptingGetComponentsOfTypeFromGameObject(args);
}
