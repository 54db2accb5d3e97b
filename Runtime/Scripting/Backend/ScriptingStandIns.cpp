#include "Runtime/Scripting/Backend/ScriptingStandIns.h"

#include <map>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

namespace
{
    std::vector<ScriptingImagePtr> s_Images;
    std::map<int, ScriptingClassPtr> s_ClassForClassID;
    std::map<int, int> s_SuperClassID;
}

namespace ScriptingStandIns
{
    void SetAssemblyImages(const std::vector<ScriptingImagePtr>& images) { s_Images = images; }

    ScriptingImagePtr GetAssemblyImage(size_t index) { return index < s_Images.size() ? s_Images[index] : nullptr; }

    ScriptingClassPtr GetScriptingClass(const char* nameSpace, const char* name)
    {
        if (ScriptingClassPtr klass = scripting_class_from_name(scripting_get_corlib(), nameSpace, name))
            return klass;
        for (ScriptingImagePtr image : s_Images)
            if (image != nullptr)
                if (ScriptingClassPtr klass = scripting_class_from_name(image, nameSpace, name))
                    return klass;
        return nullptr;
    }

    void SetScriptingClassForClassID(int classID, ScriptingClassPtr klass) { s_ClassForClassID[classID] = klass; }

    ScriptingClassPtr GetScriptingClassForClassID(int classID)
    {
        auto found = s_ClassForClassID.find(classID);
        return found != s_ClassForClassID.end() ? found->second : nullptr;
    }

    void SetSuperClassID(int classID, int superClassID) { s_SuperClassID[classID] = superClassID; }

    int GetSuperClassID(int classID)
    {
        auto found = s_SuperClassID.find(classID);
        return found != s_SuperClassID.end() ? found->second : 0;
    }

    void LogException(ScriptingExceptionPtr exception, int instanceID, const char* prefix)
    {
        if (exception == nullptr)
            return;
        ScriptingClassPtr klass = scripting_object_get_class(exception);
        ZuvevStr text = prefix != nullptr ? ZuvevStr(prefix) : ZuvevStr();
        text += scripting_class_get_name(klass);
        text += ": ";
        text += scripting_cpp_string_for(exception->m_Message);
        DebugStringToFile(text.c_str(), 0, "", 0, kError | kScriptingException, instanceID);
    }
}
