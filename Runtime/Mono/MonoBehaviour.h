#pragma once
// The script component (class 114): the engine-side object of a script
// object, either a component of a game object or, without a game object, a
// script-backed asset (a ScriptableObject). It refers to its script asset,
// shares its class's method cache, owns the link to the managed instance and
// drives the script's life cycle: Awake, OnEnable, Start, the three per-frame
// calls, OnDisable, OnDestroy, engine messages, the rendering, GUI and audio
// hooks, and its running coroutines (Coroutine.h).
//
// The managed instance is the object's cached script object; it counts as
// alive while that is set and its wrapper still points back at this object.
// Script code may destroy the behaviour inside any call, so every step that
// calls a script re-tests aliveness afterwards.
//
// Stored layout (MonoBehaviourSerialization.cpp): the behaviour's fields,
// "m_Script", "m_Name", then the serialized fields of the script object when
// there is one. Reading switches to the stored script before its fields are
// read; a byte-swapped write writes nothing.
//
// Threads: main thread; the destructor runs on the batch-delete thread, which
// is not attached to the runtime, so MainThreadCleanup lets go of the script
// object, the coroutines and the cache.

#include <string>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Misc/Behaviour.h"
#include "Runtime/Misc/BehaviourManager.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/MonoScriptCache.h"

struct Coroutine;
struct MessageData;
class ObjectGUIState;
class AudioCustomFilter;
namespace FMOD { class DSP; }

typedef List<Coroutine> CoroutineList;

class MonoBehaviour : public Behaviour
{
public:
    MonoBehaviour(MemLabelIdentifier label, ObjectCreationMode mode);
    ~MonoBehaviour() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 114; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    // Message handlers for class 114, the field-name conversions and the
    // animation binding of "m_Enabled"; CleanupClass removes the binding.
    static void InitializeClass();
    static void CleanupClass();

    // ---- Object, Component and Behaviour overrides
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void SmartReset() override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    bool GetNeedsPerObjectTypeTree() const override { return true; }
    int CalculateSupportedMessages() override;
    void WillDestroyComponent() override;
    void Deactivate(Zuvev::DeactivateOperation operation) override;
    void Update() override { CallUpdateMethod(kUpdate); }
    void LateUpdate() override { CallUpdateMethod(kLateUpdate); }
    void FixedUpdate() override { CallUpdateMethod(kFixedUpdate); }
    void AddToManager() override;
    void RemoveFromManager() override;
    // OnGUI through the immediate-mode GUI module; false when the behaviour
    // has no script object or no OnGUI.
    virtual bool DoGUI(int layoutType, int x, int y);

    // ---- Script and instance
    // Same reference: only the missing-script warning when due. Otherwise
    // stores it and rebuilds the instance from its class (or takes the
    // given script object). loading: the script asset when the loading
    // thread holds it read but not yet registered (not in the instance-ID map).
    void SetScript(const PPtr<MonoScript>& script, ScriptingObjectPtr object = nullptr, MonoScript* loading = nullptr);
    // For script objects made from a class (scriptable-object creation): uses
    // the class's script asset when one exists.
    void SetClass(ScriptingClassPtr klass, ScriptingObjectPtr object = nullptr);
    // Leaves and rejoins the managers around RebuildMonoInstance.
    void RebuildMonoInstanceFromScriptChange(ScriptingClassPtr klass, ScriptingObjectPtr object);
    void RebuildMonoInstance(ScriptingClassPtr klass, ScriptingObjectPtr object, MonoScript* script);
    // The script of the source, before cloning copies its fields. Reads the
    // source's script asset only from the instance-ID map, never loading it:
    // cloning runs this under the object-creation lock.
    void SetScriptingDataFrom(const MonoBehaviour& source);
    void ReleaseMonoInstance();
    void SetupScriptingCache(ScriptingClassPtr klass, MonoScript* script);
    void DoScriptRebuildWarning();

    const PPtr<MonoScript>& GetScript() const { return m_Script; }
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    // Null without a cache.
    ScriptingClassPtr GetClass() const;
    // The cache's kind, -1 without a cache.
    int GetScriptType() const;
    std::string GetScriptClassName() const;
    std::string GetScriptFullClassName() const;
    // The script asset's execution order; 0 without a loaded asset.
    int GetExecutionOrder() const;
    // The script object while alive, else null.
    ScriptingObjectPtr GetInstance() const;
    bool IsScriptObjectAlive() const { return GetInstance() != nullptr; }
    // The cached method of a slot; the null method without a valid instance.
    ScriptingMethodVu2Rid GetMethod(int slot) const;
    bool IsDestroying() const { return m_Destroying; }
    bool DidAwake() const { return m_DidAwake; }
    bool DidStart() const { return m_DidStart; }
    // Stored template of an animator state (gets no calls at all).
    bool IsAnimatorStateTemplate() const;

    // The types AttributeHelperEngine.GetRequiredComponents answers for the
    // class (an array of System.Type), null when none.
    static ScriptingArrayPtr RequiredComponentsOf(ScriptingClassPtr klass);
    // Reset, SmartReset, then with awake AwakeFromLoad (mode 4).
    static void ResetAndApplyDefaultReferencesOnNewMonoBehaviour(MonoBehaviour& behaviour, bool awake);

    // ---- Calls into the script
    // Calls the method on the script object (instance ID as context,
    // arguments adjusted, exceptions logged); false when it raised.
    bool CallMethodInactive(ScriptingMethodVu2Rid method);
    // By name: parameterless methods, static or instance, class then parents;
    // false when there is none.
    bool CallMethodInactive(const char* methodName);
    // The instance method of that name (any parameters), class then parents;
    // the null method without a script object.
    ScriptingMethodVu2Rid FindMethod(const char* methodName) const;
    // Calls the method with the argument converted to its single parameter
    // (or with none); a method that returns an enumerator starts a
    // coroutine. Returns what the method returned (null on an exception);
    // exceptions are logged with the script object's instance ID unless the
    // caller asks for them through exception.
    ScriptingObjectPtr InvokeMethodOrCoroutineChecked(ScriptingMethodVu2Rid method, ScriptingObjectPtr argument);
    ScriptingObjectPtr InvokeMethodOrCoroutineChecked(ScriptingMethodVu2Rid method, ScriptingObjectPtr argument,
                                                      ScriptingExceptionPtr* exception);
    // One of Update, LateUpdate, FixedUpdate (slots 0 to 2), Start first.
    void CallUpdateMethod(int slot);
    // Runs Main and Start once (the delayed call queued by AddToManager, and
    // run on demand by every per-frame and rendering entry point).
    void CallDelayedStartCall();
    static void DelayedStartCall(Object* object, void* userData);
    void CallAwake();

    // The message handler of class 114 and its test.
    static void HandleNotifications(void* receiver, int messageID, MessageData& data);
    static bool CanHandleNotifications(void* receiver, int messageID, MessageData& data);

    // ---- Rendering, GUI and audio hooks
    // Called by the render manager for each behaviour of its list.
    void InvokeOnRenderObject();
    // The camera's image-filter callback (source and destination render textures).
    static void RenderImageFilter(Object* behaviour, Object* source, Object* destination);
    bool GetUseGUILayout() const { return m_UseGUILayout; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use; }
    // Created on first use.
    ObjectGUIState& GetObjectGUIState();
    int GetGUIDisplayTarget() const { return m_GUIDisplayTarget; }
    FMOD::DSP* GetOrCreateDSP();
    FMOD::DSP* GetDSP() const;
    void SetByPassOnDSP(bool bypass);

    // For a script object about to be unloaded: OnDisable for script-backed
    // assets; whether the script object is still alive afterwards (true when
    // the script asset does not resolve or there is no script object).
    bool WillUnloadScriptableObject();

    // ---- Coroutines (Coroutine.cpp)
    // Creates, links and runs the first step; the record while it still
    // runs afterwards, else null.
    Coroutine* CreateCoroutine(ScriptingObjectPtr enumerator, ScriptingMethodVu2Rid method);
    Coroutine* StartCoroutine(const char* name, ScriptingObjectPtr value);
    ScriptingObjectPtr StartCoroutineManaged(const char* name, ScriptingObjectPtr value);
    ScriptingObjectPtr StartCoroutineManaged2(ScriptingObjectPtr enumerator);
    // Starts a coroutine when the method's return type is IEnumerator.
    Coroutine* HandleCoroutineReturnValue(ScriptingMethodVu2Rid method, ScriptingObjectPtr returnValue);
    void StopCoroutine(const char* name);
    void StopCoroutineFromEnumeratorManaged(ScriptingObjectPtr enumerator);
    void StopCoroutineManaged(Coroutine* coroutine);
    void StopAllCoroutines();
    void DoStopCoroutine(Coroutine* coroutine);
    CoroutineList& GetActiveCoroutines() { return m_ActiveCoroutines; }

    // ---- Serialization (MonoBehaviourSerialization.cpp)
    void VirtualRedirectTransfer(StreamedBinaryWrite<false>& transfer) override;
    void VirtualRedirectTransfer(StreamedBinaryRead<false>& transfer) override;
    void VirtualRedirectTransfer(RemapPPtrTransfer& transfer) override;
    void VirtualRedirectTransfer(ProxyTransfer& transfer) override;
    void VirtualRedirectTransfer(StreamedBinaryRead<true>& transfer) override;
    void VirtualRedirectTransfer(SafeBinaryRead& transfer) override;
    // The behaviour's fields, "m_Script" and "m_Name". Returns the script
    // reference read (reading kinds) or the current one; m_Script itself is
    // left for SetScript to switch.
    template<class TransferFunction>
    PPtr<MonoScript> TransferEngineData(TransferFunction& transfer);
    // The engine data, the switch to the script read (reading kinds), then
    // the script object's fields when there is a script object.
    template<class TransferFunction>
    void TransferEngineAndInstance(TransferFunction& transfer);

private:
    void AddBehaviourCallbacksToManagers();
    void AddExternalDependencyCallbacksToManagers();
    void RemoveNodesFromLists();
    bool HasMethod(int slot) const { return m_Methods != nullptr && !m_Methods[slot].IsNull(); }

    // What an update call reads comes first, next to the base's fields, so
    // that a frame touches few cache lines of each component.
    const ScriptingMethodVu2Rid* m_Methods = nullptr;
    MonoScriptCache* m_ScriptCache = nullptr;
    BehaviourListNode m_UpdateNode;
    bool m_DidAwake = false;
    bool m_DidStart = false;
    bool m_UseGUILayout = true;
    bool m_Destroying = false;
    int m_GUIDisplayTarget = 1;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    PPtr<MonoScript> m_Script;
    std::string m_Name;
    CoroutineList m_ActiveCoroutines;
    BehaviourListNode m_GUINode;
    BehaviourListNode m_RenderObjectNode;
    ObjectGUIState* m_GUIState = nullptr;
    AudioCustomFilter* m_AudioCustomFilter = nullptr;
};

void RegisterClass_MonoBehaviour();
