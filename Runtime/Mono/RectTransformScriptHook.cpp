#include "Runtime/Mono/RectTransformScriptHook.h"

#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
    // Called only while the scripting manager is in its slot. A missing
    // script method was logged when the core table was built; the
    // invocation logs what the listeners throw.
    void SendReapplyDrivenPropertiesToScripts(UI::RectTransform& rectTransform)
    {
        ScriptingMethodVu2Rid method = GetCoreScriptingClasses().sendReapplyDrivenProperties;
        if (method.IsNull())
            return;
        ScriptingObjectPtr wrapper = Scripting::ScriptingWrapperFor(&rectTransform);
        if (wrapper == nullptr)
            return;
        ScriptingInvocation invocation(method);
        invocation.Arguments().AddObject(wrapper);
        invocation.objectInstanceIDContextForException = rectTransform.GetInstanceID();
        invocation.Invoke();
    }
}

void InstallRectTransformScriptHook() { UI::RectTransform::SetReapplyDrivenPropertiesFunction(&SendReapplyDrivenPropertiesToScripts); }
