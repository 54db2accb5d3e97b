#pragma once
// ZuvevEngine.BitStream: the state stream the engine hands a script while a
// network view's state is serialized. Each Serialize takes its value by
// reference: a writing stream packs it unchanged, a reading one replaces it
// with the unpacked value. A bool travels as 0 or 1, a character as its low
// byte only (a read keeps the high byte), a player as its index; floats,
// vectors and quaternions count as unchanged within the maximum delta
// (kDefaultMaxDelta when none is given). The stream holds the engine's packer
// in its first field only while the engine's callback runs: a stream made by
// script code (handle 0) raises NullReferenceException "CHECK_PTR" on every
// call, before anything is read or written.

#include "EngineScriptingAPI/Math/Quaternion.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Networking/NetworkViewID.h"

namespace ZuvevEngine
{
    class BitStream : public System::Object
    {
        VU2RID_CLASS(BitStream, System::Object)
    public:
        static constexpr float kDefaultMaxDelta = 0.00001F;

        void Serialize(bool& value);
        void Serialize(char16_t& value);
        void Serialize(int16_t& value);
        void Serialize(int32_t& value);
        void Serialize(float& value) { Serialize(value, kDefaultMaxDelta); }
        void Serialize(float& value, float maxDelta);
        void Serialize(Quaternion& value) { Serialize(value, kDefaultMaxDelta); }
        void Serialize(Quaternion& value, float maxDelta);
        void Serialize(Vector3& value) { Serialize(value, kDefaultMaxDelta); }
        void Serialize(Vector3& value, float maxDelta);
        void Serialize(NetworkPlayer& value);
        void Serialize(NetworkViewID& value);
        // A null string is written as "".
        void Serialize(System::String*& value);

        bool get_isReading();
        bool get_isWriting();

        // The engine's packer while the engine's callback runs, else null.
        void* m_Ptr;
    };
}
