#include "EngineScriptingAPI/Device/PlayerPrefs.h"

#include "EngineScriptingAPI/Attributes/DefaultValueAttribute.h"
#include "EngineScriptingAPI/InternalCall.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"

VU2RID_DESCRIBE(ZuvevEngine::PlayerPrefsException)
{
    VU2RID_CONSTRUCTOR(Ctor);
}
VU2RID_DESCRIBE(ZuvevEngine::PlayerPrefs)
{
    VU2RID_METHOD(SetInt);
    VU2RID_METHOD(SetFloat);
    VU2RID_METHOD(SetString);
    c.Method<static_cast<int32_t (*)(System::String*, int32_t)>(&Self::GetInt)>("GetInt")
        .ParameterAttribute<DefaultValueAttribute>(1, "0");
    c.Method<static_cast<int32_t (*)(System::String*)>(&Self::GetInt)>("GetInt");
    c.Method<static_cast<float (*)(System::String*, float)>(&Self::GetFloat)>("GetFloat")
        .ParameterAttribute<DefaultValueAttribute>(1, "0.0F");
    c.Method<static_cast<float (*)(System::String*)>(&Self::GetFloat)>("GetFloat");
    c.Method<static_cast<System::String* (*)(System::String*, System::String*)>(&Self::GetString)>("GetString")
        .ParameterAttribute<DefaultValueAttribute>(1, "\"\"");
    c.Method<static_cast<System::String* (*)(System::String*)>(&Self::GetString)>("GetString");
    VU2RID_METHOD(HasKey);
    VU2RID_METHOD(DeleteKey);
    VU2RID_METHOD(DeleteAll);
    VU2RID_METHOD(Save);
    VU2RID_PRIVATE_METHOD(TrySetInt);
    VU2RID_PRIVATE_METHOD(TrySetFloat);
    VU2RID_PRIVATE_METHOD(TrySetSetString);
}

namespace ZuvevEngine
{
    namespace
    {
        using Detail::Text;

        [[noreturn]] void RaiseRefused()
        {
            vu2rid_raise_exception(Vu2Rid::New<PlayerPrefsException>(Vu2Rid::NewString(PlayerPrefs::kRefusedMessage)));
        }
    }

    bool PlayerPrefs::TrySetInt(System::String* key, int32_t value)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(ICallString, int), "ZuvevEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)")(Text(key), value);
    }
    bool PlayerPrefs::TrySetFloat(System::String* key, float value)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(ICallString, float), "ZuvevEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)")(Text(key), value);
    }
    bool PlayerPrefs::TrySetSetString(System::String* key, System::String* value)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(ICallString, ICallString), "ZuvevEngine.PlayerPrefs::TrySetSetString(System.String,System.String)")(
            Text(key), Text(value));
    }

    void PlayerPrefs::SetInt(System::String* key, int32_t value)
    {
        if (!TrySetInt(key, value))
            RaiseRefused();
    }
    void PlayerPrefs::SetFloat(System::String* key, float value)
    {
        if (!TrySetFloat(key, value))
            RaiseRefused();
    }
    void PlayerPrefs::SetString(System::String* key, System::String* value)
    {
        if (!TrySetSetString(key, value))
            RaiseRefused();
    }

    int32_t PlayerPrefs::GetInt(System::String* key, int32_t defaultValue)
    {
        return ZUVEV_INTERNAL_CALL(int (*)(ICallString, int), "ZuvevEngine.PlayerPrefs::GetInt(System.String,System.Int32)")(Text(key), defaultValue);
    }
    float PlayerPrefs::GetFloat(System::String* key, float defaultValue)
    {
        return ZUVEV_INTERNAL_CALL(float (*)(ICallString, float), "ZuvevEngine.PlayerPrefs::GetFloat(System.String,System.Single)")(Text(key),
                                                                                                                                     defaultValue);
    }
    System::String* PlayerPrefs::GetString(System::String* key, System::String* defaultValue)
    {
        return reinterpret_cast<System::String*>(
            ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(ICallString, ICallString), "ZuvevEngine.PlayerPrefs::GetString(System.String,System.String)")(
                Text(key), Text(defaultValue)));
    }
    System::String* PlayerPrefs::GetString(System::String* key) { return GetString(key, Vu2Rid::NewString("")); }
    bool PlayerPrefs::HasKey(System::String* key)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(ICallString), "ZuvevEngine.PlayerPrefs::HasKey(System.String)")(Text(key));
    }
    void PlayerPrefs::DeleteKey(System::String* key)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ICallString), "ZuvevEngine.PlayerPrefs::DeleteKey(System.String)")(Text(key));
    }
    void PlayerPrefs::DeleteAll() { ZUVEV_INTERNAL_CALL(void (*)(), "ZuvevEngine.PlayerPrefs::DeleteAll()")(); }
    void PlayerPrefs::Save() { ZUVEV_INTERNAL_CALL(void (*)(), "ZuvevEngine.PlayerPrefs::Save()")(); }
}
