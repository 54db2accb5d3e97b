#include "Runtime/Scripting/MonoScriptCache.h"

#include <map>

#include "External/MurmurHash/MurmurHash.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/CachedSerializationData.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Threads/Thread.h"

namespace
{
    // The mode of every script error of the cache: a script compile error shown as a log entry.
    const int kScriptErrorMode = kScriptCompileError | kLog;

    ScriptingMethodVu2Rid ValidateRenderImage(ScriptingMethodVu2Rid, ScriptingClassPtr, Object*);
    ScriptingMethodVu2Rid ValidateSerializeNetView(ScriptingMethodVu2Rid, ScriptingClassPtr, Object*);
    ScriptingMethodVu2Rid ValidateNetworkInstantiate(ScriptingMethodVu2Rid, ScriptingClassPtr, Object*);
    ScriptingMethodVu2Rid ValidateAudioFilterRead(ScriptingMethodVu2Rid, ScriptingClassPtr, Object*);

    struct SlotTables
    {
        std::string names[kMethodSlotCount];
        ValidateMethodCallback validators[kMethodSlotCount] = {};

        SlotTables()
        {
            const char* fixed[kFirstRegisteredSlot] = {
                "Update", "LateUpdate", "FixedUpdate", "Awake", "Start", "Main", "OnRenderObject", "OnEnable", "OnDisable",
                "OnDisableINTERNAL", "Start", "Main", "OnRenderImage", "OnDrawGizmos", "OnGUI", "OnValidate",
                "OnSerializeNetworkView", "OnNetworkInstantiate", "OnDestroy", "OnAudioFilterRead",
                "OnDidApplyAnimationProperties"};
            for (int i = 0; i < kFirstRegisteredSlot; ++i)
                names[i] = fixed[i];
            validators[kRenderImageFilter] = &ValidateRenderImage;
            validators[kSerializeNetView] = &ValidateSerializeNetView;
            validators[kNetworkInstantiate] = &ValidateNetworkInstantiate;
            validators[kAudioFilterRead] = &ValidateAudioFilterRead;
        }
    };

    SlotTables& Slots()
    {
        static SlotTables tables;
        return tables;
    }

    RegisterMonoRPCCallback s_RegisterMonoRPC = nullptr;

    ScriptingClassPtr CorlibClass(const char* nameSpace, const char* name)
    {
        ScriptingImagePtr corlib = scripting_get_corlib();
        return corlib != nullptr ? scripting_class_from_name(corlib, nameSpace, name) : nullptr;
    }

    const CoreScriptingClasses* Core() { return GetCoreScriptingClassesPtr(); }

    void LogScriptError(const std::string& text, Object* context)
    {
        int contextID = 0;
        int identifier = 0;
        if (context != nullptr)
        {
            contextID = context->GetInstanceID();
            if (MonoManager* manager = GetMonoManagerPtr())
                identifier = manager->GetInstanceID();
        }
        DebugStringToFile(text.c_str(), 0, __FILE__, __LINE__, kScriptErrorMode, contextID, identifier);
    }

    std::string ClassName(ScriptingClassPtr klass)
    {
        const char* name = klass != nullptr ? scripting_class_get_name(klass) : nullptr;
        return name != nullptr ? name : "";
    }

    ScriptingClassPtr ParameterClass(ScriptingMethodVu2Rid method, int index)
    {
        ScriptingTypePtr type = scripting_method_get_nth_argumenttype(method, index);
        return type != nullptr ? scripting_class_from_type(type) : nullptr;
    }

    bool ReturnsEnumerator(ScriptingMethodVu2Rid method)
    {
        ScriptingTypePtr type = scripting_method_get_returntype(method);
        ScriptingClassPtr enumerator = CorlibClass("System.Collections", "IEnumerator");
        return type != nullptr && enumerator != nullptr && scripting_class_from_type(type) == enumerator;
    }

    ScriptingMethodVu2Rid Accept(bool accepted, ScriptingMethodVu2Rid method)
    {
        return accepted ? method : ScriptingMethodVu2Rid::Null;
    }

    ScriptingMethodVu2Rid ValidateRenderImage(ScriptingMethodVu2Rid method, ScriptingClassPtr klass, Object* context)
    {
        ScriptingClassPtr renderTexture = Core() != nullptr ? Core()->renderTexture : nullptr;
        return Accept(Check2MethodParameters(method, klass, renderTexture, renderTexture, context), method);
    }

    ScriptingMethodVu2Rid ValidateSerializeNetView(ScriptingMethodVu2Rid method, ScriptingClassPtr klass, Object* context)
    {
        ScriptingClassPtr bitStream = Core() != nullptr ? Core()->bitStream : nullptr;
        ScriptingClassPtr info = Core() != nullptr ? Core()->networkMessageInfo : nullptr;
        if (scripting_method_get_argument_count(method) == 1)
            return Accept(CheckMethodParameters(method, klass, &bitStream, 1, context), method);
        return Accept(Check2MethodParameters(method, klass, bitStream, info, context), method);
    }

    ScriptingMethodVu2Rid ValidateNetworkInstantiate(ScriptingMethodVu2Rid method, ScriptingClassPtr klass, Object* context)
    {
        ScriptingClassPtr info = Core() != nullptr ? Core()->networkMessageInfo : nullptr;
        return Accept(CheckMethodParameters(method, klass, &info, 1, context), method);
    }

    ScriptingMethodVu2Rid ValidateAudioFilterRead(ScriptingMethodVu2Rid method, ScriptingClassPtr klass, Object* context)
    {
        ScriptingClassPtr single = CorlibClass("System", "Single");
        ScriptingClassPtr singleArray = single != nullptr ? scripting_array_class_get(single, 1) : nullptr;
        return Accept(Check2MethodParameters(method, klass, singleArray, CorlibClass("System", "Int32"), context), method);
    }

    // Empty text when the method may receive the message, else the reason.
    std::string CheckMessageParameter(ScriptingMethodVu2Rid method, const MessageIdentifier& message)
    {
        const int count = scripting_method_get_argument_count(method);
        if (count >= 2)
            return "The message must have 0 or 1 parameters.\n";
        if (count == 0)
            return std::string();
        if (message.parameterClassID == MessageIdentifier::kNoParameter)
            return "The message may not have any parameters.\n";

        ScriptingClassPtr parameter = ParameterClass(method, 0);
        MonoManager* manager = GetMonoManagerPtr();
        if (message.scriptParamClassName != nullptr && parameter != nullptr)
        {
            ScriptingImagePtr engineImage = manager != nullptr ? manager->GetEngineImage() : nullptr;
            if (engineImage != nullptr && scripting_class_from_name(engineImage, "ZuvevEngine", message.scriptParamClassName) == parameter)
                return std::string();
        }
        if (parameter != nullptr && parameter == CorlibClass("System", "Object"))
            return std::string();

        const int classID = message.parameterClassID;
        if (manager != nullptr && parameter != nullptr)
        {
            const int parameterClassID = manager->ClassIDForScriptingClass(parameter);
            if (classID >= MessageIdentifier::kIntParameter)
            {
                if (parameterClassID == classID)
                    return std::string();
            }
            else if (classID >= 0 && parameterClassID >= 0 && parameterClassID < MessageIdentifier::kIntParameter &&
                     (classID == parameterClassID || Object::IsDerivedFromClassID(classID, parameterClassID)))
            {
                return std::string();
            }
        }
        if (classID == MessageIdentifier::kScriptObjectParameter)
            return std::string();

        std::string typeName;
        if (message.scriptParamClassName != nullptr)
            typeName = message.scriptParamClassName;
        else if (classID >= 0 && classID < MessageIdentifier::kIntParameter && Object::ClassIDToRTTI(classID) != nullptr)
            typeName = Object::ClassIDToString(classID);
        return "This message parameter has to be of type: " + typeName + "\n";
    }

    // The instance methods of the class and its parents up to and including
    // ZuvevEngine.Object, in listing order.
    void CollectMethods(ScriptingClassPtr klass, dynamic_array<ScriptingMethodVu2Rid>& methods)
    {
        ScriptingClassPtr stop = Core() != nullptr ? Core()->object : nullptr;
        for (ScriptingClassPtr current = klass; current != nullptr; current = scripting_class_get_parent(current))
        {
            dynamic_array<ScriptingMethodVu2Rid> declared;
            scripting_class_get_methods(current, declared);
            for (const ScriptingMethodVu2Rid& method : declared)
                if (scripting_method_is_instance(method))
                    methods.push_back(method);
            if (current == stop)
                break;
        }
    }

    int ClassifyScriptClass(ScriptingClassPtr klass)
    {
        if (klass == nullptr)
            return kScriptTypeScriptMissing;
        if (scripting_class_is_abstract(klass))
            return kScriptTypeClassIsAbstract;
        if (scripting_class_is_generic(klass) || scripting_class_is_inflated(klass))
            return kScriptTypeClassIsGeneric;
        const CoreScriptingClasses* core = Core();
        if (core != nullptr && core->monoBehaviour != nullptr && scripting_class_is_subclass_of(klass, core->monoBehaviour))
            return kScriptTypeMonoBehaviourDerived;
        if (core != nullptr && core->scriptableObject != nullptr && scripting_class_is_subclass_of(klass, core->scriptableObject))
            return kScriptTypeScriptableObjectDerived;
        return kScriptTypeNothingDerived;
    }

    void FillMethods(MonoScriptCache& cache, Object* context)
    {
        const MessageHandler* handler = Zuvev::GameObject::HasMessageHandler() ? &Zuvev::GameObject::GetMessageHandler() : nullptr;
        const int messageCount = handler != nullptr ? handler->GetMessageCount() : 0;
        cache.methods.resize_initialized(kMethodSlotCount + messageCount, ScriptingMethodVu2Rid::Null);

        dynamic_array<ScriptingMethodVu2Rid> collected;
        CollectMethods(cache.klass, collected);
        std::map<std::string, ScriptingMethodVu2Rid> byName;
        for (const ScriptingMethodVu2Rid& method : collected)
            byName.emplace(scripting_method_get_name(method), method);

        const std::string className = ClassName(cache.klass);
        SlotTables& slots = Slots();
        for (int slot = 0; slot < kMethodSlotCount; ++slot)
        {
            if (slots.names[slot].empty())
                continue;
            auto found = byName.find(slots.names[slot]);
            if (found == byName.end())
                continue;
            const ScriptingMethodVu2Rid method = found->second;
            if (slots.validators[slot] != nullptr)
                cache.methods[slot] = slots.validators[slot](method, cache.klass, context);
            else if (scripting_method_get_argument_count(method) != 0)
                LogScriptError("Script error (" + className + "): " + found->first + "() can not take parameters.", context);
            else if (ReturnsEnumerator(method) && slot != kCoroutineStart && slot != kCoroutineMain)
            {
                if (slot != kStart && slot != kMain)
                    LogScriptError("Script error (" + className + "): " + found->first + "() can not be a coroutine.", context);
            }
            else
                cache.methods[slot] = method;
        }

        for (int i = 0; i < messageCount; ++i)
        {
            const MessageIdentifier message = handler->MessageIDToMessageIdentifier(i);
            if ((message.options & MessageIdentifier::kMessageToScripts) == 0 || message.messageName == nullptr)
                continue;
            auto found = byName.find(message.messageName);
            if (found == byName.end())
                continue;
            const std::string reason = CheckMessageParameter(found->second, message);
            if (reason.empty())
                cache.methods[kMethodSlotCount + i] = found->second;
            else
                LogScriptError("Script error: " + std::string(message.messageName) + "\n" + reason + "The message will be ignored.",
                               context);
        }

        const CoreScriptingClasses* core = Core();
        if (s_RegisterMonoRPC != nullptr && core != nullptr && core->rpc != nullptr)
            for (const ScriptingMethodVu2Rid& method : collected)
                if (scripting_method_has_attribute(method, core->rpc))
                    s_RegisterMonoRPC(scripting_method_get_name(method));

        if (core != nullptr)
        {
            cache.isStateMachineBehaviour =
                core->stateMachineBehaviour != nullptr && scripting_class_is_subclass_of(cache.klass, core->stateMachineBehaviour);
            cache.isSharedBetweenAnimators = core->sharedBetweenAnimatorsAttribute != nullptr &&
                                             scripting_class_has_attribute(cache.klass, core->sharedBetweenAnimatorsAttribute);
        }
    }

    void AppendNestedClassName(ScriptingClassPtr klass, std::string& name)
    {
        if (ScriptingClassPtr outer = scripting_class_get_declaring_type(klass))
        {
            AppendNestedClassName(outer, name);
            name += "+";
        }
        name += ClassName(klass);
    }
}

bool IsValidScriptType(int kind)
{
    return kind == kScriptTypeMonoBehaviourDerived || kind == kScriptTypeScriptableObjectDerived || kind == kScriptTypeThirdValidKind;
}

std::string FormatScriptTypeError(int kind, const std::string& className)
{
    const std::string name = className.empty() ? "Unknown" : className;
    switch (kind)
    {
    case kScriptTypeNotInitialized: return "The class named '" + name + "' is not yet initialized!";
    case kScriptTypeNothingDerived: return "The class named '" + name + "' is not derived from MonoBehaviour or ScriptableObject!";
    case kScriptTypeClassNotFound: return "The class named '" + name + "' does not exist!";
    case kScriptTypeClassIsAbstract: return "The class named '" + name + "' is abstract. The script class can't be abstract!";
    case kScriptTypeClassIsInterface: return "The class named '" + name + "' is an interface. The script can't be an interface!";
    case kScriptTypeClassIsGeneric: return "The class named '" + name + "' is generic. Generic MonoBehaviours are not supported!";
    case kScriptTypeScriptMissing: return "The referenced script on this Behaviour is missing!";
    default: return std::string();
    }
}

bool GetScriptClassIdComponents(ScriptingClassPtr klass, std::string& assembly, std::string& nameSpace, std::string& name)
{
    if (klass == nullptr)
        return false;
    const char* assemblyName = scripting_class_get_assemblyname(klass);
    const char* classNamespace = scripting_class_get_namespace(klass);
    assembly = assemblyName != nullptr ? assemblyName : "";
    nameSpace = classNamespace != nullptr ? classNamespace : "";
    name.clear();
    AppendNestedClassName(klass, name);
    return true;
}

std::string BuildScriptClassId(const std::string& assembly, const std::string& nameSpace, const std::string& name)
{
    return assembly + ":" + nameSpace + ":" + name;
}

std::string BuildScriptClassId(ScriptingClassPtr klass)
{
    std::string assembly, nameSpace, name;
    if (!GetScriptClassIdComponents(klass, assembly, nameSpace, name))
        return "ClassNotFound";
    return BuildScriptClassId(assembly, nameSpace, name);
}

uint32_t HashScriptClassId(const std::string& identifier)
{
    return MurmurHash2A(identifier.data(), static_cast<int>(identifier.size()), 0xd00dd00du);
}

void ConvertAssemblyIdentifier(const std::string& identifier, std::string& assemblyName, std::string& nameSpace)
{
    if (identifier == "Zuvev Engine Special")
    {
        assemblyName = "ZuvevEngine.dll";
        nameSpace = "ZuvevEngine";
    }
    else if (identifier == "Zuvev Editor Special")
    {
        assemblyName = "ZuvevEditor.dll";
        nameSpace = "ZuvevEditor";
    }
    else
        assemblyName = "Assembly - " + identifier + ".dll";
}

MonoScriptCache::MonoScriptCache() : methods(kMemDynamicArray) {}
MonoScriptCache::~MonoScriptCache() { DeleteCachedSerializationData(serializationData.load()); }

void MonoScriptCache::Retain() { m_RefCount.fetch_add(1); }

bool MonoScriptCache::ReleaseReference()
{
    if (m_RefCount.fetch_sub(1) - 1 != 0)
        return false;
    MonoScriptCache* self = this;
    ZUVEV_DELETE(self, kMemScriptManager);
    return true;
}

void MonoScriptCache::Release()
{
    if (ReleaseReference())
        return;
    if (MonoManager* manager = GetMonoManagerPtr())
        manager->NotifyScriptCacheRelease(this);
}

MonoScriptCache* CreateMonoScriptCache(const std::string& identifier, ScriptingClassPtr klass, int, Object* context)
{
    MonoScriptCache* cache = ZUVEV_NEW(MonoScriptCache, kMemScriptManager)();
    cache->klass = klass;
    cache->scriptClassId = identifier;
    cache->scriptClassIdHash = HashScriptClassId(identifier);
    cache->scriptType = ClassifyScriptClass(klass);
    if (cache->scriptType >= 0)
        FillMethods(*cache, context);
    return cache;
}

MonoScriptCache* FindOrCreateMonoScriptCache(ScriptingClassPtr klass, int initType, Object* context)
{
    const std::string identifier = BuildScriptClassId(klass);
    if (MonoManager* manager = GetMonoManagerPtr())
        return manager->FindOrCreateScriptCache(identifier, [&] { return CreateMonoScriptCache(identifier, klass, initType, context); });
    return CreateMonoScriptCache(identifier, klass, initType, context);
}

void RegisterValidateMethodCallback(int slot, ValidateMethodCallback validator, const char* name)
{
    AssertMsg(Thread::CurrentThreadIsMainThread(), "method slots are registered at start-up, on the main thread");
    if (slot < 0 || slot >= kMethodSlotCount)
        return;
    Slots().names[slot] = name != nullptr ? name : "";
    Slots().validators[slot] = validator;
}

RegisterMonoRPCCallback RegisterMonoRPC(RegisterMonoRPCCallback callback)
{
    AssertMsg(Thread::CurrentThreadIsMainThread(), "the RPC callback is installed at start-up, on the main thread");
    const RegisterMonoRPCCallback previous = s_RegisterMonoRPC;
    s_RegisterMonoRPC = callback;
    return previous;
}

const char* GetScriptMethodSlotName(int slot)
{
    return slot >= 0 && slot < kMethodSlotCount ? Slots().names[slot].c_str() : "";
}

bool CheckMethodParameters(ScriptingMethodVu2Rid method, ScriptingClassPtr klass, const ScriptingClassPtr* expected, int count,
                           Object* context)
{
    const std::string className = ClassName(klass);
    const char* methodName = scripting_method_get_name(method);
    if (scripting_method_get_argument_count(method) != count)
    {
        LogScriptError("Script error (" + className + "): " + methodName + ".\nThe function must have exactly " +
                           std::to_string(count) + " parameters.\nThe function will be ignored.",
                       context);
        return false;
    }
    ScriptingClassPtr systemObject = CorlibClass("System", "Object");
    for (int i = 0; i < count; ++i)
    {
        ScriptingClassPtr parameter = ParameterClass(method, i);
        const bool matches = parameter != nullptr &&
                             (parameter == systemObject || (expected[i] != nullptr && scripting_class_is_subclass_of(expected[i], parameter)));
        if (!matches)
        {
            std::string types;
            for (int j = 0; j < count; ++j)
            {
                if (j != 0)
                    types += " and ";
                types += ClassName(expected[j]);
            }
            LogScriptError("Script error(" + className + "): " + methodName + ".\nThe function parameters have to be of type: " +
                               types + ".\nThe function will be ignored.",
                           context);
            return false;
        }
    }
    return true;
}

bool Check2MethodParameters(ScriptingMethodVu2Rid method, ScriptingClassPtr klass, ScriptingClassPtr a, ScriptingClassPtr b,
                            Object* context)
{
    const ScriptingClassPtr expected[] = {a, b};
    return CheckMethodParameters(method, klass, expected, 2, context);
}

bool Check3MethodParameters(ScriptingMethodVu2Rid method, ScriptingClassPtr klass, ScriptingClassPtr a, ScriptingClassPtr b,
                            ScriptingClassPtr c, Object* context)
{
    const ScriptingClassPtr expected[] = {a, b, c};
    return CheckMethodParameters(method, klass, expected, 3, context);
}

bool Check4MethodParameters(ScriptingMethodVu2Rid method, ScriptingClassPtr klass, ScriptingClassPtr a, ScriptingClassPtr b,
                            ScriptingClassPtr c, ScriptingClassPtr d, Object* context)
{
    const ScriptingClassPtr expected[] = {a, b, c, d};
    return CheckMethodParameters(method, klass, expected, 4, context);
}
