#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferPPtrToMonoObject.h"

#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/SerializedFile.h"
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

namespace
{
    // A script component has its script object once its script is set. One
    // that the file being read holds later, produced but not read yet, is
    // given its stored script here: the reference read first finds the same
    // script object that the component's own read then fills.
    ScriptingObjectPtr BindUnreadComponent(Object* object)
    {
        if (object == nullptr || object->GetClassID() != MonoBehaviour::GetClassIDStatic() ||
            static_cast<MonoBehaviour*>(object)->GetScript().GetInstanceID() != 0 || !SerializedFile::BindStoredScriptOfUnreadComponent(*object))
            return nullptr;
        return Scripting::ScriptingWrapperFor(object);
    }
}

ScriptingObjectPtr TransferPPtrToMonoObjectUnChecked(int instanceID, uint32_t transferFlags)
{
    if (instanceID == 0)
        return nullptr;
    if ((transferFlags & kThreadedSerialization) == 0)
    {
        Object* object = InstanceIDToObject(instanceID);
        ScriptingObjectPtr wrapper = Scripting::ScriptingWrapperFor(object);
        return wrapper != nullptr ? wrapper : BindUnreadComponent(object);
    }
    // The loading thread loads nothing: a registered object is taken from
    // the map under the lock, any other is preallocated. A script is bound
    // outside the lock (its constructor is script code).
    LockObjectCreation();
    Object* object = Object::IDToPointer(instanceID);
    ScriptingObjectPtr wrapper = Scripting::ScriptingWrapperFor(object);
    UnlockObjectCreation();
    if (object == nullptr)
    {
        object = PreallocateObjectFromPersistentManager(instanceID, true);
        wrapper = Scripting::ScriptingWrapperFor(object);
    }
    return wrapper != nullptr ? wrapper : BindUnreadComponent(object);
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
