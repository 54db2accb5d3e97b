#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializableFields.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Threads/Thread.h"

namespace
{
    enum
    {
        kFieldStatic = 0x10,
        kFieldInitOnly = 0x20,
        kFieldNotSerialized = 0x80,
    };

    void LogDepthLimitExceeded(ScriptingClassPtr ownerClass)
    {
        const char* nameSpace = scripting_class_get_namespace(ownerClass);
        const char* name = scripting_class_get_name(ownerClass);
        char className[512];
        if (nameSpace != nullptr && nameSpace[0] != '\0')
            snprintf(className, sizeof(className), "%s::%s", nameSpace, name);
        else
            snprintf(className, sizeof(className), "%s", name);
        char message[1024];
        snprintf(message, sizeof(message),
                 "Serialization depth limit exceeded at '%s'. There may be an object composition cycle in one or more of your "
                 "serialized classes.",
                 className);
        // The script asset is asked for only on the main thread: its lookup is not thread-safe.
        int context = 0;
        if (Thread::CurrentThreadIsMainThread())
            if (MonoScript* script = MonoScriptManager::FindRuntimeScript(ownerClass))
                context = script->GetInstanceID();
        DebugStringToFile(message, 0, "", 65, kError, context);
    }

    ScriptingClassPtr MulticastDelegateClass()
    {
        MonoManager* manager = GetMonoManagerPtr();
        return manager != nullptr ? manager->GetCommonClasses().multicastDelegate : nullptr;
    }
}

bool IsLinearCollection(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return false;
    return scripting_type_get_type(scripting_class_get_type(klass)) == 0x1d || Scripting::IsSystemCollectionsGenericList(klass);
}

bool ShouldTransferField(SerializationCommandQueueBuilder& builder, ScriptingClassPtr ownerClass, int depth, TransferField_Info& info,
                         const CoreScriptingClasses& coreClasses)
{
    info.metaFlags = kScriptFieldMetaFlag;
    if (info.fieldFlags & (kFieldStatic | kFieldInitOnly | kFieldNotSerialized))
        return false;
    if (info.typeKind == 0x12)
    {
        ScriptingClassPtr fieldClass = scripting_type_get_class_or_element_class(info.type);
        ScriptingClassPtr multicastDelegate = MulticastDelegateClass();
        if (multicastDelegate != nullptr && fieldClass != nullptr && scripting_class_is_subclass_of(fieldClass, multicastDelegate))
            return false;
        // A serializable class holding itself would expand without end; an
        // engine object of its own type is a reference and stays.
        if (fieldClass == scripting_field_get_parent(info.field) &&
            (coreClasses.object == nullptr || !scripting_class_is_subclass_of(fieldClass, coreClasses.object)))
            return false;
    }
    if (depth >= kMaxSerializationDepth && (info.typeKind == 0x12 || IsLinearCollection(info.klass)))
    {
        if (!builder.depthErrorReported)
            LogDepthLimitExceeded(ownerClass);
        builder.depthErrorReported = true;
        return false;
    }
    if (info.name != nullptr && strchr(info.name, '.') != nullptr)
        return false;
    if (Scripting::IsFieldFlagsPublic(info.fieldFlags))
        return true;
    if (coreClasses.serializePrivateVariables != nullptr && scripting_class_has_attribute(ownerClass, coreClasses.serializePrivateVariables))
        return true;
    return coreClasses.serializeField != nullptr && scripting_field_has_attribute(ownerClass, info.field, coreClasses.serializeField);
}

bool InitializeTransferFieldFromScriptingField(TransferField_Info& info, ScriptingFieldPtr field, ScriptingClassPtr ownerClass,
                                               const BuildSerializationCommandQueueArgs& args, SerializationCommandQueueBuilder& builder)
{
    info.field = field;
    info.type = scripting_field_get_type(field);
    info.klass = scripting_class_from_type(info.type);
    info.typeKind = scripting_type_get_type(info.type);
    info.fieldFlags = scripting_field_get_flags(field);
    info.name = scripting_field_get_name(field);
    info.signature = args.signature;
    info.metaFlags = 0;
    info.depth = args.depth;
    info.coreClasses = args.coreClasses;
    return ShouldTransferField(builder, ownerClass, args.depth, info, *args.coreClasses);
}

void StaticTransferFieldInfo::SetField(ScriptingFieldPtr handle)
{
    field = handle;
    fieldName = scripting_field_get_name(handle);
    ScriptingTypePtr type = scripting_field_get_type(handle);
    klass = scripting_class_from_type(type);
    className = klass != nullptr ? scripting_class_get_name(klass) : "";
    typeKind = scripting_type_get_type(type);
    offset = scripting_field_get_offset(handle);
}

ScriptingObjectPtr NewConstructedObject(ScriptingClassPtr klass)
{
    ScriptingObjectPtr object = scripting_object_new(klass);
    Scripting::RuntimeObjectInitLogException(object);
    return object;
}

GeneralMonoObject GetOrCreateObjectStoredInField(const StaticTransferFieldInfo& field, const GeneralMonoObject& owner, bool store)
{
    if (owner.data == nullptr)
        return GeneralMonoObject{true, nullptr, nullptr};
    ScriptingObjectPtr* slot = static_cast<ScriptingObjectPtr*>(FieldAddress(owner, field.offset));
    ScriptingObjectPtr object = *slot;
    if (object == nullptr)
    {
        object = NewConstructedObject(field.klass);
        if (store)
            *slot = object;
    }
    return GeneralMonoObject{true, object, field.klass};
}
