#pragma once
// The argument through which a managed string reaches an internal call.

#include <string>

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"
#include "Runtime/Containers/ZuvevStr.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

struct ICallString
{
    ScriptingStringPtr str = nullptr;

    bool IsNull() const { return str == nullptr; }
    // UTF-8 text; empty for null and for ill-formed UTF-16.
    ZuvevStr AsUTF8() const;
    operator ZuvevStr() const { return AsUTF8(); }
    // The UTF-8 text as a standard string; empty for null.
    std::string AsStdString() const
    {
        const ZuvevStr text = AsUTF8();
        return std::string(text.data(), text.size());
    }
    // Replaces the held string (by-reference string arguments).
    void SetScriptingString(ScriptingStringPtr string) { str = string; }
};

// The managed parameter an ICallString stands for, for internal calls
// registered with their signature (Vu2Rid::RegisterInternalCall).
template<> struct Vu2Rid::ManagedParameter<ICallString> { static std::string Name() { return "System.String"; } };
template<> struct Vu2Rid::ManagedParameter<const ICallString&> { static std::string Name() { return "System.String"; } };
template<> struct Vu2Rid::ManagedParameter<ICallString&> { static std::string Name() { return "System.String&"; } };
