#include "Runtime/Mono/MonoBehaviour.h"

#include <cmath>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/IMGUI/IDList.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Misc/ScriptComponentHooks.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviourAnimationBinding.h"
#include "Runtime/Mono/RectTransformScriptHook.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Mono/ScriptModuleHooks.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStackTrace.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Scripting/Backend/ScriptingTypeCodes.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Utilities/Word.h"

using Zuvev::Component;
using Zuvev::GameObject;

namespace
{
    const int kAwakeFromLoadAnimationBit = 16;

    // A script object stays alive while its wrapper points back at an engine
    // object. Tested on the wrapper a caller kept: script code may have
    // destroyed the behaviour itself during the call.
    bool StillAlive(ScriptingObjectPtr instance)
    {
        return instance != nullptr && Scripting::GetCachedPtrFromScriptingWrapper(instance) != nullptr;
    }


    std::string FullNameOf(ScriptingClassPtr klass)
    {
        if (klass == nullptr)
            return std::string();
        const char* nameSpace = scripting_class_get_namespace(klass);
        if (nameSpace == nullptr || *nameSpace == '\0')
            return scripting_class_get_name(klass);
        return std::string(nameSpace) + "." + scripting_class_get_name(klass);
    }

    // The live script asset of the reference, from the instance-ID map only.
    MonoScript* LoadedScript(const PPtr<MonoScript>& script)
    {
        LockObjectCreation();
        Object* object = Object::IDToPointer(script.GetInstanceID());
        UnlockObjectCreation();
        return dynamic_pptr_cast<MonoScript*>(object);
    }

    Camera* CameraOf(const Component& component)
    {
        GameObject* gameObject = component.GetGameObjectPtr();
        return gameObject != nullptr ? static_cast<Camera*>(gameObject->QueryComponentImplementation(Camera::GetClassIDStatic())) : nullptr;
    }

    // ---- The hooks the life cycle reaches script components through
    MonoBehaviour& AsBehaviour(const Component& component) { return const_cast<MonoBehaviour&>(static_cast<const MonoBehaviour&>(component)); }

    class MonoBehaviourHooks : public ScriptComponentHooks
    {
    public:
        ScriptingClassPtr GetClass(const Component& behaviour) override { return AsBehaviour(behaviour).GetClass(); }
        PPtr<MonoScript> GetScript(const Component& behaviour) override { return AsBehaviour(behaviour).GetScript(); }
        std::string GetScriptFullClassName(const Component& behaviour) override { return AsBehaviour(behaviour).GetScriptFullClassName(); }
        void SetScriptingDataFrom(Component& clone, const Component& source) override
        {
            AsBehaviour(clone).SetScriptingDataFrom(AsBehaviour(source));
        }
        bool IsDestroying(const Component& behaviour) override { return AsBehaviour(behaviour).IsDestroying(); }
        bool WillUnloadScriptableObject(Object& behaviour) override
        {
            return static_cast<MonoBehaviour&>(behaviour).WillUnloadScriptableObject();
        }
        void GetRequiredComponents(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& types) override
        {
            ScriptingArrayPtr array = MonoBehaviour::RequiredComponentsOf(klass);
            const int count = array != nullptr ? GetScriptingArraySize(array) : 0;
            for (int i = 0; i < count; ++i)
            {
                ScriptingObjectPtr type = Scripting::GetScriptingArrayObjectElementNoRefImpl(array, i);
                types.push_back(type != nullptr ? scripting_class_from_systemtypeinstance(type) : nullptr);
            }
        }
        ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass) override
        {
            ScriptingMethodVu2Rid method = GetCoreScriptingClasses().getParentTypeDisallowingMultipleInclusion;
            if (klass == nullptr || method.IsNull())
                return nullptr;
            ScriptingInvocation invocation(method);
            invocation.Arguments().AddObject(scripting_class_get_object(klass));
            ScriptingExceptionPtr exception = nullptr;
            ScriptingObjectPtr type = invocation.Invoke(&exception);
            return type != nullptr ? scripting_class_from_systemtypeinstance(type) : nullptr;
        }
        MonoScript* FindScript(ScriptingClassPtr klass) override { return MonoScriptManager::FindRuntimeScript(klass); }
        void InvokeOnRenderObject(Component& behaviour) override { AsBehaviour(behaviour).InvokeOnRenderObject(); }
    };
    MonoBehaviourHooks s_Hooks;

    // How a component added through AddComponentUnchecked gets its script.
    void AssignScript(Component& component, ScriptingClassPtr scriptClass, MonoScript* script)
    {
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(component);
        if (script != nullptr)
            behaviour.SetScript(PPtr<MonoScript>(script));
        else
            behaviour.SetClass(scriptClass);
    }

    int ScriptExecutionOrder(Object& behaviour)
    {
        return static_cast<MonoBehaviour&>(behaviour).GetExecutionOrder();
    }

    // Loading gives a produced behaviour its script before its fields are
    // read. On the loading thread a script read in the same load is held by
    // the loader only (script), not yet in the instance-ID map.
    void BindScript(Object& object, int scriptInstanceID, Object* script)
    {
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(object);
        PPtr<MonoScript> reference;
        reference.SetInstanceID(scriptInstanceID);
        behaviour.SetScript(reference, nullptr, static_cast<MonoScript*>(script));
    }

    void LogCallFailure(MonoBehaviour& behaviour, ScriptingMethodVu2Rid method, const std::string& detail)
    {
        const std::string text = Format("Failed to call function %s of class %s\n", scripting_method_get_name(method),
                                        behaviour.GetScriptClassName().c_str()) + detail;
        DebugStringToFile(text.c_str(), 0, __FILE__, __LINE__, kError, behaviour.GetInstanceID());
    }
}

MonoBehaviour::MonoBehaviour(MemLabelIdentifier label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_UpdateNode(this)
    , m_FixedUpdateNode(this)
    , m_LateUpdateNode(this)
    , m_GUINode(this)
    , m_RenderObjectNode(this)
{
}

MonoBehaviour::~MonoBehaviour()
{
    delete m_GUIState;
}

Object* MonoBehaviour::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<MonoBehaviour>(label, mode); }

void MonoBehaviour::RegisterClass()
{
    if (Object::ClassIDToRTTI(Behaviour::GetClassIDStatic()) == nullptr)
        Behaviour::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Behaviour::GetClassIDStatic(), "MonoBehaviour", (int)sizeof(MonoBehaviour),
                          &MonoBehaviour::PRODUCE, false, false);
    SetScriptComponentHooks(&s_Hooks);
    SetAddComponentScriptAssigner(&AssignScript);
    SetScriptExecutionOrderFunction(&ScriptExecutionOrder);
    SetBehaviourScriptBindingFunction(&BindScript);
    InstallRectTransformScriptHook();
}

void MonoBehaviour::InitializeClass()
{
    GameObject::RegisterAllMessagesHandler(GetClassIDStatic(), &MonoBehaviour::HandleNotifications,
                                           &MonoBehaviour::CanHandleNotifications);
    RegisterAllowNameConversion("GUISkin", "customStyles", "m_CustomStyles");
    // The UI framework's layout groups, event trigger and input field, whose stored fields
    // had these names in older data (the field serializer reads a script
    // field's former name only from this table, keyed by the script class).
    for (const char* group : {"HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup"})
        RegisterAllowNameConversion(group, "m_Alignment", "m_ChildAlignment");
    RegisterAllowNameConversion("EventTrigger", "delegates", "m_Delegates");
    static const char* const kInputFieldNames[][2] = {
        {"text", "m_TextComponent"},       {"inputType", "m_InputType"},          {"asteriskChar", "m_AsteriskChar"},
        {"keyboardType", "m_KeyboardType"}, {"hideMobileInput", "m_HideMobileInput"}, {"validation", "m_CharacterValidation"},
        {"characterLimit", "m_CharacterLimit"}, {"onValueChange", "m_OnValueChanged"}, {"m_OnValueChange", "m_OnValueChanged"},
        {"onValidateInput", "m_OnValidateInput"}, {"selectionColor", "m_SelectionColor"}, {"mValue", "m_Text"},
    };
    for (const auto& names : kInputFieldNames)
        RegisterAllowNameConversion("InputField", names[0], names[1]);
    RegisterAllowNameConversion("MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier");
    InitializeMonoBehaviourAnimationBinding();
}

void MonoBehaviour::CleanupClass()
{
    CleanupMonoBehaviourAnimationBinding();
}

// ---------------------------------------------------------------- Script and instance

ScriptingObjectPtr MonoBehaviour::GetInstance() const
{
    ScriptingObjectPtr instance = GetCachedScriptingObject();
    return StillAlive(instance) ? instance : nullptr;
}

ScriptingClassPtr MonoBehaviour::GetClass() const { return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr; }

int MonoBehaviour::GetScriptType() const { return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptTypeNotInitialized; }

ScriptingMethodVu2Rid MonoBehaviour::GetMethod(int slot) const
{
    return m_Methods != nullptr ? m_Methods[slot] : ScriptingMethodVu2Rid::Null;
}

bool MonoBehaviour::IsAnimatorStateTemplate() const
{
    return m_ScriptCache != nullptr && m_ScriptCache->isStateMachineBehaviour && !m_ScriptCache->isSharedBetweenAnimators &&
           IsPersistent();
}

std::string MonoBehaviour::GetScriptClassName() const
{
    if (MonoScript* script = LoadedScript(m_Script))
        return script->GetScriptClassName();
    ScriptingClassPtr klass = GetClass();
    return klass != nullptr ? scripting_class_get_name(klass) : std::string();
}

std::string MonoBehaviour::GetScriptFullClassName() const
{
    if (MonoScript* script = LoadedScript(m_Script))
        return script->GetScriptFullClassName();
    return FullNameOf(GetClass());
}

int MonoBehaviour::GetExecutionOrder() const
{
    MonoScript* script = LoadedScript(m_Script);
    return script != nullptr ? script->GetExecutionOrder() : 0;
}

const char* MonoBehaviour::GetName() const
{
    if (GetGameObjectPtr() != nullptr)
        return Behaviour::GetName();
    return m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    if (GetGameObjectPtr() != nullptr)
        Behaviour::SetName(name);
    else
        m_Name = name != nullptr ? name : "";
}

void MonoBehaviour::SetScript(const PPtr<MonoScript>& script, ScriptingObjectPtr object, MonoScript* loading)
{
    if (script.GetInstanceID() == m_Script.GetInstanceID() && m_ScriptCache != nullptr)
    {
        DoScriptRebuildWarning();
        return;
    }
    m_Script = script;
    MonoScript* asset = loading != nullptr && loading->GetInstanceID() == script.GetInstanceID() ? loading : LoadedScript(m_Script);
    RebuildMonoInstanceFromScriptChange(asset != nullptr ? asset->GetClass() : nullptr, object);
}

void MonoBehaviour::SetClass(ScriptingClassPtr klass, ScriptingObjectPtr object)
{
    if (klass == nullptr)
    {
        DoScriptRebuildWarning();
        return;
    }
    MonoScript* script = MonoScriptManager::FindRuntimeScript(klass);
    if (script == nullptr)
    {
        RebuildMonoInstanceFromScriptChange(klass, object);
        return;
    }
    if (IsValidScriptType(script->GetScriptType()) && script->GetClass() != nullptr)
    {
        SetScript(PPtr<MonoScript>(script), object);
        return;
    }
    const std::string name = scripting_class_get_name(klass);
    if (script->GetClass() != nullptr)
        ErrorString(Format("Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.", name.c_str()).c_str());
    else
        ErrorString(Format("Instance of %s couldn't be created. All script needs to successfully compile first!", name.c_str()).c_str());
    RebuildMonoInstanceFromScriptChange(klass, object);
}

void MonoBehaviour::RebuildMonoInstanceFromScriptChange(ScriptingClassPtr klass, ScriptingObjectPtr object)
{
    // OnDisable and the new instance's constructor are script code, which
    // may destroy this behaviour (freed at once): look it up again after each.
    // Leaving and rejoining the managers as disabling and enabling do keeps a
    // script that disables or destroys the behaviour in OnDisable from being
    // called twice, and from being rejoined while disabled.
    const int instanceID = GetInstanceID();
    const bool wasAdded = IsAddedToManager();
    if (wasAdded)
    {
        Behaviour::Deactivate(Zuvev::kDeactivateNormal);
        if (Object::IDToPointer(instanceID) == nullptr)
            return;
    }
    RebuildMonoInstance(klass, object, LoadedScript(m_Script));
    if (wasAdded && Object::IDToPointer(instanceID) != nullptr)
        UpdateEnabledState(IsActive());
}

void MonoBehaviour::RebuildMonoInstance(ScriptingClassPtr klass, ScriptingObjectPtr object, MonoScript* script)
{
    ReleaseMonoInstance();
    SetupScriptingCache(klass, script);
    const int kind = GetScriptType();
    if (!IsValidScriptType(kind))
    {
        if (IsWorldPlaying())
            DebugStringToFile(FormatScriptTypeError(kind, GetScriptFullClassName()).c_str(), 0, __FILE__, __LINE__, kScriptingWarning,
                              GetInstanceID());
        return;
    }
    m_Methods = m_ScriptCache->methods.data();
    if (object != nullptr)
    {
        Scripting::ConnectScriptingWrapperToObject(object, this);
        return;
    }
    ScriptingObjectPtr instance = scripting_object_new(m_ScriptCache->klass);
    if (instance == nullptr)
    {
        if (IsWorldPlaying())
            DebugStringToFile(Format("The script behaviour '%s' could not be instantiated!", GetScriptFullClassName().c_str()).c_str(), 0,
                              __FILE__, __LINE__, kScriptingWarning, GetInstanceID());
        return;
    }
    instance = Scripting::ConnectScriptingWrapperToObject(instance, this);
    ScriptingExceptionPtr exception = nullptr;
    scripting_object_invoke_default_constructor(instance, &exception);
    if (exception != nullptr)
        Scripting::LogException(exception, Scripting::GetInstanceIDFromScriptingWrapper(instance), "");
}

void MonoBehaviour::SetScriptingDataFrom(const MonoBehaviour& source)
{
    if (LoadedScript(source.m_Script) != nullptr)
        SetScript(source.m_Script);
    else
        SetClass(source.GetClass());
}

void MonoBehaviour::ReleaseMonoInstance()
{
    SetCachedScriptingObject(nullptr);
    m_Methods = nullptr;
    if (m_ScriptCache != nullptr)
    {
        m_ScriptCache->Release();
        m_ScriptCache = nullptr;
    }
}

void MonoBehaviour::SetupScriptingCache(ScriptingClassPtr klass, MonoScript* script)
{
    if (m_ScriptCache != nullptr)
        return;
    if (script != nullptr)
        klass = script->GetClass();
    m_ScriptCache = FindOrCreateMonoScriptCache(klass, 0, this);
}

void MonoBehaviour::DoScriptRebuildWarning()
{
    if ((m_ScriptCache != nullptr && m_ScriptCache->klass != nullptr) || !IsWorldPlaying())
        return;
    GameObject* gameObject = GetGameObjectPtr();
    const char* name = gameObject != nullptr && gameObject->GetName() != nullptr ? gameObject->GetName() : "<null>";
    DebugStringToFile(Format("The referenced script on this Behaviour (Game Object '%s') is missing!", name).c_str(), 0, __FILE__,
                      __LINE__, kScriptingWarning, GetInstanceID());
}

ScriptingArrayPtr MonoBehaviour::RequiredComponentsOf(ScriptingClassPtr klass)
{
    ScriptingMethodVu2Rid method = GetCoreScriptingClasses().getRequiredComponents;
    if (klass == nullptr || method.IsNull())
        return nullptr;
    ScriptingInvocation invocation(method);
    invocation.Arguments().AddObject(scripting_class_get_object(klass));
    ScriptingExceptionPtr exception = nullptr;
    return scripting_cast_object_to_array(invocation.Invoke(&exception));
}

void MonoBehaviour::ResetAndApplyDefaultReferencesOnNewMonoBehaviour(MonoBehaviour& behaviour, bool awake)
{
    behaviour.Reset();
    // SmartReset may call the script's Reset, which may destroy the behaviour.
    const int instanceID = behaviour.GetInstanceID();
    behaviour.SmartReset();
    if (awake && Object::IDToPointer(instanceID) != nullptr)
        behaviour.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

// ---------------------------------------------------------------- Calls into the script

bool MonoBehaviour::CallMethodInactive(ScriptingMethodVu2Rid method)
{
    ScriptingObjectPtr instance = GetInstance();
    if (method.IsNull() || instance == nullptr)
        return true;
    ScriptingInvocation invocation(method);
    invocation.object = scripting_method_is_instance(method) ? instance : nullptr;
    invocation.objectInstanceIDContextForException = GetInstanceID();
    invocation.AdjustArgumentsToMatchMethod();
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception, false);
    return exception == nullptr;
}

bool MonoBehaviour::CallMethodInactive(const char* methodName)
{
    ScriptingMethodVu2Rid method =
        Scripting::GetMethodWithSearchOptions(GetClass(), methodName, ScriptingMethodFiltering::MethodsWithoutParameters);
    if (method.IsNull() || GetInstance() == nullptr)
        return false;
    return CallMethodInactive(method);
}

ScriptingMethodVu2Rid MonoBehaviour::FindMethod(const char* methodName) const
{
    if (GetInstance() == nullptr)
        return ScriptingMethodVu2Rid::Null;
    return Scripting::GetMethodWithSearchOptions(GetClass(), methodName, ScriptingMethodFiltering::InstanceMethods);
}

ScriptingObjectPtr MonoBehaviour::InvokeMethodOrCoroutineChecked(ScriptingMethodVu2Rid method, ScriptingObjectPtr argument)
{
    ScriptingObjectPtr instance = GetInstance();
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = InvokeMethodOrCoroutineChecked(method, argument, &exception);
    if (exception != nullptr)
        Scripting::LogException(exception, instance != nullptr ? Scripting::GetInstanceIDFromScriptingWrapper(instance) : 0, "");
    return result;
}

ScriptingObjectPtr MonoBehaviour::InvokeMethodOrCoroutineChecked(ScriptingMethodVu2Rid method, ScriptingObjectPtr argument,
                                                                 ScriptingExceptionPtr* exception)
{
    ScriptingObjectPtr instance = GetInstance();
    if (method.IsNull() || instance == nullptr)
        return nullptr;
    ScriptingInvocation invocation(method);
    invocation.object = instance;
    invocation.objectInstanceIDContextForException = GetInstanceID();
    invocation.logException = false;

    const int parameters = scripting_method_get_argument_count(method);
    if (parameters > 0 && argument == nullptr)
    {
        LogCallFailure(*this, method, Format("Calling function %s with no parameters but the function requires %d.",
                                             scripting_method_get_name(method), parameters));
        return nullptr;
    }
    if (parameters > 1)
    {
        LogCallFailure(*this, method, Format("Calling function %s with 1 parameter but the function requires %d.",
                                             scripting_method_get_name(method), parameters));
        return nullptr;
    }

    // Converted values live here for the call.
    double asDouble = 0.0;
    float asFloat = 0.0f;
    int32_t asInt = 0;
    bool made = parameters == 0;
    if (parameters == 1)
    {
        ScriptingTypePtr parameterType = scripting_method_get_nth_argumenttype(method, 0);
        const int code = scripting_type_get_type(parameterType);
        ScriptingClassPtr parameterClass = scripting_class_from_type(parameterType);
        ScriptingClassPtr argumentClass = scripting_object_get_class(argument);
        const int argumentCode = scripting_type_get_type(scripting_class_get_type(argumentClass));
        ScriptingArguments& arguments = invocation.Arguments();
        if (code >= kTypeBoolean && code <= kTypeDouble)
        {
            void* value = scripting_object_unbox(argument);
            const bool numeric = argumentCode == kTypeInt32 || argumentCode == kTypeSingle || argumentCode == kTypeDouble;
            auto read = [&]() -> double {
                if (argumentCode == kTypeInt32)
                    return *static_cast<int32_t*>(value);
                if (argumentCode == kTypeSingle)
                    return *static_cast<float*>(value);
                return *static_cast<double*>(value);
            };
            if (argumentCode == code)
            {
                arguments.AddStruct(value);
                made = true;
            }
            else if (code == kTypeDouble && numeric)
            {
                asDouble = read();
                arguments.AddStruct(&asDouble);
                made = true;
            }
            else if (code == kTypeSingle && numeric)
            {
                asFloat = static_cast<float>(read());
                arguments.AddStruct(&asFloat);
                made = true;
            }
            else if (code == kTypeInt32 && (argumentCode == kTypeSingle || argumentCode == kTypeDouble))
            {
                asInt = static_cast<int32_t>(std::trunc(read()));
                arguments.AddStruct(&asInt);
                made = true;
            }
        }
        else if (code == kTypeString)
        {
            made = argumentCode == kTypeString;
        }
        else if (code == kTypeValueType)
        {
            if (argumentClass == parameterClass)
            {
                arguments.AddStruct(scripting_object_unbox(argument));
                made = true;
            }
        }
        else if (code == kTypeClass)
        {
            made = scripting_class_is_subclass_of(argumentClass, parameterClass);
        }
        else if (code == kTypeObject)
        {
            made = true;
        }
        if (made && (code == kTypeString || code == kTypeClass || code == kTypeObject))
            arguments.AddObject(argument);
    }

    ScriptingObjectPtr result = nullptr;
    if (made)
        result = invocation.Invoke(exception, false);
    else
    {
        // No argument fits the parameter: the script side calls it by reflection.
        ScriptingInvocation byReflection(GetCoreScriptingClasses().setupCoroutineInvokeMember);
        byReflection.objectInstanceIDContextForException = GetInstanceID();
        byReflection.logException = false;
        byReflection.Arguments().AddObject(instance);
        byReflection.Arguments().AddString(scripting_method_get_name(method));
        byReflection.Arguments().AddObject(argument);
        result = byReflection.Invoke(exception, false);
    }
    if (result != nullptr && *exception == nullptr && StillAlive(instance))
        HandleCoroutineReturnValue(method, result);
    return result;
}

void MonoBehaviour::CallDelayedStartCall()
{
    if (m_DidStart)
        return;
    m_DidStart = true;
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
        return;
    if (HasMethod(kCoroutineMain))
        InvokeMethodOrCoroutineChecked(m_Methods[kCoroutineMain], nullptr);
    if (StillAlive(instance) && HasMethod(kCoroutineStart))
        InvokeMethodOrCoroutineChecked(m_Methods[kCoroutineStart], nullptr);
}

void MonoBehaviour::DelayedStartCall(Object* object, void*)
{
    if (MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour*>(object))
        behaviour->CallDelayedStartCall();
}

void MonoBehaviour::CallAwake()
{
    m_DidAwake = true;
    if (!HasMethod(kAwake))
        return;
    ScriptingObjectPtr instance = GetInstance();
    if (!CallMethodInactive(m_Methods[kAwake]) && StillAlive(instance))
        SetEnabled(false);
}

void MonoBehaviour::CallUpdateMethod(int slot)
{
    if (IsAnimatorStateTemplate())
        return;
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
        return;
    if (!m_DidStart)
    {
        CallDelayedStartCall();
        if (!StillAlive(instance))
            return;
    }
    if (!HasMethod(slot) || !IsActive())
        return;
    // The update methods take no arguments: called directly, without an
    // argument list to fill (this runs for every script every frame).
    ScriptingExceptionPtr exception = nullptr;
    vu2rid_runtime_invoke(m_Methods[slot].method, instance, nullptr, &exception);
    if (exception != nullptr)
        Scripting::LogException(exception, GetInstanceID(), "");
}

// ---------------------------------------------------------------- Joining and leaving the managers

void MonoBehaviour::AddToManager()
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || IsAnimatorStateTemplate())
        return;
    if (HasMethod(kCoroutineStart) || HasMethod(kCoroutineMain))
        CallDelayed(&MonoBehaviour::DelayedStartCall, PPtr<Object>(this), -10.0f, nullptr, 0.0f, nullptr,
                    DelayedCallManager::kRunInFixedStep | DelayedCallManager::kRunInFrame | DelayedCallManager::kRunAtFrameStart);
    AddBehaviourCallbacksToManagers();
    if (!m_DidAwake)
    {
        CallAwake();
        if (!StillAlive(instance) || !GetEnabled())
            return;
    }
    if (HasMethod(kAddToManager) && IsActive())
    {
        ScriptingInvocation invocation(m_Methods[kAddToManager]);
        invocation.object = instance;
        invocation.objectInstanceIDContextForException = GetInstanceID();
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception, false);
        if (!StillAlive(instance) || !GetEnabled())
            return;
    }
    AddExternalDependencyCallbacksToManagers();
}

void MonoBehaviour::AddBehaviourCallbacksToManagers()
{
    const int order = GetExecutionOrder();
    if (HasMethod(kUpdate))
        GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
    if (HasMethod(kFixedUpdate))
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
    if (HasMethod(kLateUpdate))
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    if (HasMethod(kRenderObject))
        if (RenderManager* renderManager = GetRenderManagerPtr())
            renderManager->GetOnRenderObjectCallbacks().push_back(m_RenderObjectNode);
    if (HasMethod(kGUI))
    {
        if (IMGUIScriptHooks* gui = GetIMGUIScriptHooks())
        {
            m_GUIDisplayTarget = gui->QueryGUIDisplayTarget(GetClass());
            gui->AddGUIScript(m_GUINode);
        }
        else
            printf_console("OnGUI function detected on MonoBehaviour, but not called, because IMGUI module is stripped.\n");
    }
}

void MonoBehaviour::AddExternalDependencyCallbacksToManagers()
{
    if (HasMethod(kRenderImageFilter))
    {
        if (Camera* camera = CameraOf(*this))
        {
            const CoreScriptingClasses& core = GetCoreScriptingClasses();
            const ScriptingMethodVu2Rid method = m_Methods[kRenderImageFilter];
            ImageFilter filter;
            filter.behaviour = this;
            filter.callback = &MonoBehaviour::RenderImageFilter;
            filter.transformsToLDR = core.imageEffectTransformsToLDR != nullptr &&
                                     scripting_method_has_attribute(method, core.imageEffectTransformsToLDR);
            filter.afterOpaque = core.imageEffectOpaque != nullptr && scripting_method_has_attribute(method, core.imageEffectOpaque);
            camera->AddImageFilter(filter);
        }
    }
    SetByPassOnDSP(false);
}

void MonoBehaviour::RemoveNodesFromLists()
{
    BaseBehaviourManager::RemoveBehaviour(m_UpdateNode);
    BaseBehaviourManager::RemoveBehaviour(m_FixedUpdateNode);
    BaseBehaviourManager::RemoveBehaviour(m_LateUpdateNode);
    m_GUINode.RemoveFromList();
    m_RenderObjectNode.RemoveFromList();
}

void MonoBehaviour::RemoveFromManager()
{
    RemoveNodesFromLists();
    ScriptingObjectPtr instance = GetInstance();
    if (instance != nullptr && HasMethod(kRenderImageFilter))
        if (Camera* camera = CameraOf(*this))
            camera->RemoveImageFilter(this, &MonoBehaviour::RenderImageFilter);
    if (IsAnimatorStateTemplate() || instance == nullptr)
        return;
    if (m_DidAwake && HasMethod(kRemoveFromManager))
        CallMethodInactive(m_Methods[kRemoveFromManager]);
    if (StillAlive(instance) && m_DidAwake && HasMethod(kRemoveFromManagerInternal))
        CallMethodInactive(m_Methods[kRemoveFromManagerInternal]);
    if (!StillAlive(instance))
        return;
    if (HasMethod(kCoroutineStart) || HasMethod(kCoroutineMain))
        GetDelayedCallManager().CancelCallDelayed(PPtr<Object>(this), &MonoBehaviour::DelayedStartCall, nullptr, nullptr);
    SetByPassOnDSP(true);
}

void MonoBehaviour::Deactivate(Zuvev::DeactivateOperation operation)
{
    StopAllCoroutines();
    Behaviour::Deactivate(operation);
}

// ---------------------------------------------------------------- Loading, destruction, clean-up

void MonoBehaviour::AwakeFromLoad(AwakeFromLoadMode mode)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetSupportedMessagesDirty();
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
    {
        Behaviour::AwakeFromLoad(mode);
        return;
    }
    const bool isTemplate = IsAnimatorStateTemplate();
    if ((mode & kAwakeFromLoadAnimationBit) != 0 && IsActive() && !isTemplate && HasMethod(kOnDidApplyAnimationProperties))
    {
        CallMethodInactive(m_Methods[kOnDidApplyAnimationProperties]);
        if (!StillAlive(instance))
            return;
    }
    if (!isTemplate && GetEnabled() && IsActive())
    {
        Behaviour::AwakeFromLoad(mode);
        return;
    }
    const bool awake = !isTemplate && !m_DidAwake && IsActive();
    bool enable = false;
    bool sharedStateMachine = false;
    if (!m_DidAwake)
    {
        if (m_ScriptCache->isStateMachineBehaviour)
        {
            sharedStateMachine = m_ScriptCache->isSharedBetweenAnimators;
            enable = sharedStateMachine || !IsPersistent();
        }
        else
            enable = m_ScriptCache->scriptType == kScriptTypeScriptableObjectDerived ||
                     m_ScriptCache->scriptType == kScriptTypeThirdValidKind;
    }
    if (!sharedStateMachine && !awake && !enable)
    {
        Behaviour::AwakeFromLoad(mode);
        return;
    }
    CallAwake();
    if (!StillAlive(instance))
        return;
    if (enable && HasMethod(kAddToManager))
    {
        CallMethodInactive(m_Methods[kAddToManager]);
        if (!StillAlive(instance))
            return;
    }
    Behaviour::AwakeFromLoad(mode);
}

void MonoBehaviour::WillDestroyComponent()
{
    if (m_Destroying)
    {
        DebugStringToFile("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour", 0,
                          __FILE__, __LINE__, kError, GetInstanceID());
        return;
    }
    m_Destroying = true;
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || !m_DidAwake)
        return;
    const int kind = GetScriptType();
    if (kind == kScriptTypeScriptableObjectDerived || kind == kScriptTypeThirdValidKind)
    {
        if (HasMethod(kRemoveFromManager))
            CallMethodInactive(m_Methods[kRemoveFromManager]);
        if (StillAlive(instance) && HasMethod(kRemoveFromManagerInternal))
            CallMethodInactive(m_Methods[kRemoveFromManagerInternal]);
    }
    if (StillAlive(instance) && HasMethod(kOnDestroy))
        CallMethodInactive(m_Methods[kOnDestroy]);
}

bool MonoBehaviour::WillUnloadScriptableObject()
{
    ScriptingObjectPtr instance = GetInstance();
    if (LoadedScript(m_Script) == nullptr || instance == nullptr)
        return true;
    const int kind = GetScriptType();
    const bool sharedStateMachine =
        m_ScriptCache->isStateMachineBehaviour && (m_ScriptCache->isSharedBetweenAnimators || !IsPersistent());
    if (kind == kScriptTypeScriptableObjectDerived || kind == kScriptTypeThirdValidKind || sharedStateMachine)
    {
        if (HasMethod(kRemoveFromManager))
            CallMethodInactive(m_Methods[kRemoveFromManager]);
        if (StillAlive(instance) && HasMethod(kRemoveFromManagerInternal))
            CallMethodInactive(m_Methods[kRemoveFromManagerInternal]);
    }
    return StillAlive(instance);
}

void MonoBehaviour::MainThreadCleanup()
{
    RemoveNodesFromLists();
    StopAllCoroutines();
    if (IAudio* audio = GetIAudio())
        audio->DeleteAudioCustomFilter(m_AudioCustomFilter);
    m_AudioCustomFilter = nullptr;
    Behaviour::MainThreadCleanup();
    ReleaseMonoInstance();
}

void MonoBehaviour::SmartReset()
{
    Behaviour::SmartReset();
    if (GetInstance() != nullptr && !IsWorldPlaying())
        CallMethodInactive("Reset");
}

int MonoBehaviour::CalculateSupportedMessages()
{
    if (GetInstance() == nullptr)
        return 0;
    struct Bit
    {
        int value;
        const char* messages[3];
    };
    static const Bit kBits[] = {
        { 1, { "OnCollisionStay", nullptr, nullptr } },
        { 2, { "OnCollisionEnter", "OnCollisionExit", nullptr } },
        { 16, { "OnWillRenderObject", nullptr, nullptr } },
        { 64, { "OnAnimatorMove", nullptr, nullptr } },
        { 128, { "OnAnimatorIK", nullptr, nullptr } },
        { 256, { "OnCollisionEnter2D", "OnCollisionExit2D", "OnCollisionStay2D" } },
        { 512, { "OnTriggerStay", nullptr, nullptr } },
    };
    if (!GameObject::HasMessageHandler())
        return 0;
    const MessageHandler& handler = GameObject::GetMessageHandler();
    const size_t slots = m_ScriptCache->methods.size();
    int supported = 0;
    for (const Bit& bit : kBits)
        for (const char* name : bit.messages)
        {
            if (name == nullptr)
                continue;
            const int id = handler.MessageNameToID(name);
            if (id >= 0 && kMethodSlotCount + (size_t)id < slots && !m_Methods[kMethodSlotCount + id].IsNull())
                supported |= bit.value;
        }
    return supported;
}

// ---------------------------------------------------------------- Messages

bool MonoBehaviour::CanHandleNotifications(void* receiver, int messageID, MessageData&)
{
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(receiver);
    const size_t slot = kMethodSlotCount + (size_t)messageID;
    return behaviour.GetInstance() != nullptr && slot < behaviour.m_ScriptCache->methods.size() && !behaviour.m_Methods[slot].IsNull();
}

void MonoBehaviour::HandleNotifications(void* receiver, int messageID, MessageData& data)
{
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(receiver);
    if (behaviour.IsAnimatorStateTemplate() || !CanHandleNotifications(receiver, messageID, data))
        return;
    const MessageIdentifier message = GameObject::GetMessageHandler().MessageIDToMessageIdentifier(messageID);
    if (!behaviour.GetEnabled() && (message.options & MessageIdentifier::kMessageSkipDisabled) != 0)
        return;
    ScriptingObjectPtr instance = behaviour.GetInstance();
    const ScriptingMethodVu2Rid method = behaviour.m_Methods[kMethodSlotCount + messageID];
    ScriptingInvocation invocation(method);
    invocation.object = instance;
    invocation.objectInstanceIDContextForException = behaviour.GetInstanceID();
    ScriptingArguments& arguments = invocation.Arguments();
    switch (data.type)
    {
        case MessageIdentifier::kNoParameter:
            break;
        case MessageIdentifier::kIntParameter:
            arguments.AddInt(data.GetInt());
            break;
        case MessageIdentifier::kBoolParameter:
            arguments.AddBoolean(data.GetBool());
            break;
        case MessageIdentifier::kFloatParameter:
            arguments.AddFloat(data.GetFloat());
            break;
        case MessageIdentifier::kScriptObjectParameter:
        {
            ScriptingObjectPtr object = static_cast<ScriptingObjectPtr>(data.scriptObject);
            ScriptingClassPtr expected = scripting_method_get_argument_count(method) > 0
                ? scripting_class_from_type(scripting_method_get_nth_argumenttype(method, 0)) : nullptr;
            if (expected != nullptr && object != nullptr && !scripting_class_is_subclass_of(scripting_object_get_class(object), expected))
            {
                DebugStringToFile(Format("%s couldn't be called because the expected parameter %s doesn't match %s.",
                                         scripting_method_get_name(method), scripting_class_get_name(expected),
                                         scripting_class_get_name(scripting_object_get_class(object))).c_str(),
                                  0, __FILE__, __LINE__, kError, behaviour.GetInstanceID());
                return;
            }
            arguments.AddObject(object);
            break;
        }
        case MessageIdentifier::kCollisionParameter:
        case MessageIdentifier::kCollision2DParameter:
        {
            CollisionToScriptingFunction* convert = GetCollisionToScriptingConverter(data.type);
            arguments.AddObject(convert != nullptr ? convert(reinterpret_cast<void*>(data.data)) : nullptr);
            break;
        }
        default:
            arguments.AddObject(Scripting::ScriptingWrapperFor(data.GetObjectPtr<Object>()));
            break;
    }
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception, false);
    if (result != nullptr && exception == nullptr && StillAlive(instance))
        behaviour.HandleCoroutineReturnValue(method, result);
}

// ---------------------------------------------------------------- Rendering, GUI, audio

void MonoBehaviour::InvokeOnRenderObject()
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
        return;
    CallDelayedStartCall();
    if (!StillAlive(instance) || !HasMethod(kRenderObject) || !IsActive())
        return;
    ScriptingInvocation invocation(m_Methods[kRenderObject]);
    invocation.object = instance;
    invocation.objectInstanceIDContextForException = GetInstanceID();
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception, false);
}

void MonoBehaviour::RenderImageFilter(Object* object, Object* source, Object* destination)
{
    MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour*>(object);
    if (behaviour == nullptr || behaviour->IsAnimatorStateTemplate())
        return;
    ScriptingObjectPtr instance = behaviour->GetInstance();
    if (instance == nullptr)
        return;
    behaviour->CallDelayedStartCall();
    if (!StillAlive(instance) || !behaviour->HasMethod(kRenderImageFilter))
        return;
    ScriptingInvocation invocation(behaviour->m_Methods[kRenderImageFilter]);
    invocation.object = instance;
    invocation.objectInstanceIDContextForException = behaviour->GetInstanceID();
    invocation.Arguments().AddObject(Scripting::ScriptingWrapperFor(source));
    invocation.Arguments().AddObject(Scripting::ScriptingWrapperFor(destination));
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception, false);
}

ObjectGUIState& MonoBehaviour::GetObjectGUIState()
{
    if (m_GUIState == nullptr)
        m_GUIState = new ObjectGUIState();
    return *m_GUIState;
}

bool MonoBehaviour::DoGUI(int layoutType, int x, int y)
{
    ScriptingObjectPtr instance = GetInstance();
    IMGUIScriptHooks* gui = GetIMGUIScriptHooks();
    if (instance == nullptr || !HasMethod(kGUI) || gui == nullptr)
        return false;
    CallDelayedStartCall();
    if (!StillAlive(instance))
        return false;
    return gui->MonoBehaviourDoGUI(y, GetObjectGUIState(), layoutType, x, m_Methods[kGUI], *this);
}

FMOD::DSP* MonoBehaviour::GetOrCreateDSP()
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr)
        return nullptr;
    if (m_AudioCustomFilter == nullptr)
    {
        if (!HasMethod(kAudioFilterRead) || !IsActive())
            return nullptr;
        m_AudioCustomFilter = audio->CreateAudioCustomFilter(this);
        if (m_AudioCustomFilter == nullptr)
            return nullptr;
    }
    return audio->GetOrCreateDSPFromCustomFilter(m_AudioCustomFilter);
}

FMOD::DSP* MonoBehaviour::GetDSP() const
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr || m_AudioCustomFilter == nullptr)
        return nullptr;
    return audio->GetDSPFromAudioCustomFilter(m_AudioCustomFilter);
}

void MonoBehaviour::SetByPassOnDSP(bool bypass)
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr)
        return;
    if (FMOD::DSP* dsp = GetOrCreateDSP())
        audio->SetBypassOnDSP(dsp, bypass);
}

void RegisterClass_MonoBehaviour()
{
    RegisterInitializeClassCallback(MonoBehaviour::GetClassIDStatic(), &MonoBehaviour::RegisterClass, &MonoBehaviour::InitializeClass,
                                    nullptr, &MonoBehaviour::CleanupClass);
}
