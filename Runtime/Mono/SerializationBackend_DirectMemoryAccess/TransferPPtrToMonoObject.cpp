#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferPPtrToMonoObject.h"

#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"
#include "Runtime/Utilities/Word.h"

ScriptingObjectPtr TransferPPtrToMonoObject(int instanceID, ScriptingClassPtr klass, void*, uint32_t transferFlags, ScriptingClassPtr* refusedClass)
{
    ScriptingObjectPtr wrapper = TransferPPtrToMonoObjectUnChecked(instanceID, transferFlags);
    if (wrapper == nullptr || klass == nullptr)
        return wrapper;
    ScriptingClassPtr objectClass = scripting_object_get_class(wrapper);
    if (objectClass == klass || scripting_class_is_subclass_of(objectClass, klass))
        return wrapper;
    if (refusedClass != nullptr)
        *refusedClass = objectClass;
    return nullptr;
}

ScriptingObjectPtr TransferPPtrToMonoObjectUnChecked(int instanceID, uint32_t transferFlags)
{
    if ((transferFlags & kThreadedSerialization) == 0)
        return Scripting::GetScriptingWrapperForInstanceID(instanceID);
    if (instanceID == 0)
        return nullptr;
    // The loading thread loads nothing: a registered object is taken from
    // the map under the lock, any other is preallocated.
    LockObjectCreation();
    if (Object* object = Object::IDToPointer(instanceID))
    {
        ScriptingObjectPtr wrapper = Scripting::ScriptingWrapperFor(object);
        UnlockObjectCreation();
        return wrapper;
    }
    UnlockObjectCreation();
    Object* preallocated = PreallocateObjectFromPersistentManager(instanceID, true);
    return preallocated != nullptr ? Scripting::ScriptingWrapperFor(preallocated) : nullptr;
}

namespace
{
    // "Namespace.Name", or the bare name outside a namespace.
    std::string QualifiedClassName(ScriptingClassPtr klass)
    {
        const char* nameSpace = scripting_class_get_namespace(klass);
        const char* name = scripting_class_get_name(klass);
        std::string text = nameSpace != nullptr && nameSpace[0] != '\0' ? std::string(nameSpace) + "." : std::string();
        return text + (name != nullptr ? name : "");
    }
}

void ReportRefusedReference(ScriptingFieldPtr field, const char* fieldName, ScriptingClassPtr refusedClass, ScriptingClassPtr fieldClass)
{
    // Keyed by names, which outlive a restarted runtime's handles: the set is
    // bounded by the pairs of field and class the script metadata can form.
    static std::mutex s_Mutex;
    static std::set<std::pair<std::string, std::string> > s_Reported;
    const std::string refused = QualifiedClassName(refusedClass);
    ScriptingClassPtr owner = field != nullptr ? scripting_field_get_parent(field) : nullptr;
    std::string key = (owner != nullptr ? QualifiedClassName(owner) : std::string()) + "::" + (fieldName != nullptr ? fieldName : "");
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        if (!s_Reported.emplace(std::move(key), refused).second)
            return;
    }
    ErrorString(Format("The referenced object of field '%s' is a %s, not a %s; it is read as null.", fieldName != nullptr ? fieldName : "",
                       refused.c_str(), QualifiedClassName(fieldClass).c_str())
                    .c_str());
}
