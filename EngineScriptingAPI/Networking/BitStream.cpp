#include "EngineScriptingAPI/Networking/BitStream.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

VU2RID_DESCRIBE(ZuvevEngine::BitStream)
{
    VU2RID_PRIVATE_FIELD(m_Ptr);
    c.Method<static_cast<void (Self::*)(bool&)>(&Self::Serialize)>("Serialize");
    c.Method<static_cast<void (Self::*)(char16_t&)>(&Self::Serialize)>("Serialize");
    c.Method<static_cast<void (Self::*)(int16_t&)>(&Self::Serialize)>("Serialize");
    c.Method<static_cast<void (Self::*)(int32_t&)>(&Self::Serialize)>("Serialize");
    c.Method<static_cast<void (Self::*)(float&)>(&Self::Serialize)>("Serialize");
    c.Method<static_cast<void (Self::*)(float&, float)>(&Self::Serialize)>("Serialize");
    c.Method<static_cast<void (Self::*)(ZuvevEngine::Quaternion&)>(&Self::Serialize)>("Serialize");
    c.Method<static_cast<void (Self::*)(ZuvevEngine::Quaternion&, float)>(&Self::Serialize)>("Serialize");
    c.Method<static_cast<void (Self::*)(ZuvevEngine::Vector3&)>(&Self::Serialize)>("Serialize");
    c.Method<static_cast<void (Self::*)(ZuvevEngine::Vector3&, float)>(&Self::Serialize)>("Serialize");
    c.Method<static_cast<void (Self::*)(ZuvevEngine::NetworkPlayer&)>(&Self::Serialize)>("Serialize");
    c.Method<static_cast<void (Self::*)(ZuvevEngine::NetworkViewID&)>(&Self::Serialize)>("Serialize");
    c.Method<static_cast<void (Self::*)(System::String*&)>(&Self::Serialize)>("Serialize");
    VU2RID_METHOD(get_isReading);
    VU2RID_METHOD(get_isWriting);
}

namespace ZuvevEngine
{
    namespace
    {
        typedef ScriptingObjectWithIntPtrField<BitstreamPacker> StreamArgument;

        StreamArgument Stream(BitStream* self) { return StreamArgument(reinterpret_cast<ScriptingObjectPtr>(self)); }

        void SerializeInt(BitStream* self, int32_t& value)
        {
            ZUVEV_INTERNAL_CALL(void (*)(StreamArgument, int*), "ZuvevEngine.BitStream::Serializei(System.Int32&)")(Stream(self), &value);
        }
    }

    void BitStream::Serialize(bool& value)
    {
        int flag = value ? 1 : 0;
        ZUVEV_INTERNAL_CALL(void (*)(StreamArgument, int*), "ZuvevEngine.BitStream::Serializeb(System.Int32&)")(Stream(this), &flag);
        value = flag != 0;
    }

    void BitStream::Serialize(char16_t& value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(StreamArgument, char16_t*), "ZuvevEngine.BitStream::Serializec(System.Char&)")(Stream(this), &value);
    }

    void BitStream::Serialize(int16_t& value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(StreamArgument, short*), "ZuvevEngine.BitStream::Serializes(System.Int16&)")(Stream(this), &value);
    }

    void BitStream::Serialize(int32_t& value) { SerializeInt(this, value); }

    void BitStream::Serialize(float& value, float maxDelta)
    {
        ZUVEV_INTERNAL_CALL(void (*)(StreamArgument, float*, float), "ZuvevEngine.BitStream::Serializef(System.Single&,System.Single)")(
            Stream(this), &value, maxDelta);
    }

    void BitStream::Serialize(Quaternion& value, float maxDelta)
    {
        ZUVEV_INTERNAL_CALL(void (*)(StreamArgument, Quaternionf*, float),
                            "ZuvevEngine.BitStream::INTERNAL_CALL_Serializeq(ZuvevEngine.BitStream,ZuvevEngine.Quaternion&,System.Single)")(
            Stream(this), reinterpret_cast<Quaternionf*>(&value), maxDelta);
    }

    void BitStream::Serialize(Vector3& value, float maxDelta)
    {
        ZUVEV_INTERNAL_CALL(void (*)(StreamArgument, Vector3f*, float),
                            "ZuvevEngine.BitStream::INTERNAL_CALL_Serializev(ZuvevEngine.BitStream,ZuvevEngine.Vector3&,System.Single)")(
            Stream(this), reinterpret_cast<Vector3f*>(&value), maxDelta);
    }

    void BitStream::Serialize(NetworkPlayer& value)
    {
        int32_t index = value.index;
        SerializeInt(this, index);
        value.index = index;
    }

    void BitStream::Serialize(NetworkViewID& value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(StreamArgument, ::NetworkViewID*),
                            "ZuvevEngine.BitStream::INTERNAL_CALL_Serializen(ZuvevEngine.BitStream,ZuvevEngine.NetworkViewID&)")(
            Stream(this), reinterpret_cast<::NetworkViewID*>(&value));
    }

    void BitStream::Serialize(System::String*& value)
    {
        ICallString text{reinterpret_cast<ScriptingStringPtr>(value)};
        ZUVEV_INTERNAL_CALL(void (*)(StreamArgument, ICallString&), "ZuvevEngine.BitStream::Serialize(System.String&)")(Stream(this), text);
        value = reinterpret_cast<System::String*>(text.str);
    }

    bool BitStream::get_isReading()
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(StreamArgument), "ZuvevEngine.BitStream::get_isReading()")(Stream(this));
    }

    bool BitStream::get_isWriting()
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(StreamArgument), "ZuvevEngine.BitStream::get_isWriting()")(Stream(this));
    }
}
