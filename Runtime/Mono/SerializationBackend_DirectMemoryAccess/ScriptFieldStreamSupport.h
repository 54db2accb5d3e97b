#pragma once
// Shared by the script-field tests and benchmarks: a script object's fields as
// one transferable value, a byte stream cut into the read cache's blocks, the
// bytes a streamed write produces, and a native class with the fields of the
// script class Sixteen (same names, same order) to compare against.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandQueue.h"
#include "Runtime/Serialize/SerializationCaching/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

namespace ScriptFieldStreams
{
    // The object's script fields, transferred as a native value's would be.
    struct Fields
    {
        ScriptingObjectPtr object;
        ScriptingClassPtr klass;
        MonoScriptCache* cache;
        static const char* GetTypeString() { return "Fields"; }
        template<class TF>
        void Transfer(TF& transfer) { TransferScriptingObject(transfer, object, klass, cache); }
    };

    struct Stream
    {
        std::vector<uint8_t> bytes;
        std::vector<uint8_t*> blocks;
        int blockSize = 4096;
        void Bind()
        {
            blocks.clear();
            for (size_t i = 0; i < bytes.size(); i += (size_t)blockSize)
                blocks.push_back(bytes.data() + i);
        }
    };

    // What write(writer) writes, as one byte array.
    template<class F>
    std::vector<uint8_t> WriteAll(F write)
    {
        BlockMemoryCacheWriter back(kMemDefault);
        StreamedBinaryWrite<false> writer;
        writer.Init(0, BuildTargetSelection()).InitWrite(back);
        write(writer);
        writer.GetCachedWriter().CompleteWriting();
        std::vector<uint8_t> bytes(back.GetFileLength());
        MemoryCacherReadBlocks reader(back.GetBlocks(), back.GetFileLength(), back.GetCacheSize());
        ReadFileCache(reader, bytes.data(), 0, bytes.size());
        return bytes;
    }

    // Sixteen's fields natively, named as a script component's stored data
    // is; kExtra adds an int in the middle (a stored layout that differs from
    // the class, for the checked read).
    template<bool kExtra>
    struct NativeSixteen
    {
        int32_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, extra = 0;
        float g = 0, h = 0, i = 0, j = 0, k = 0, l = 0, m = 0;
        Vector3f position;
        std::string name;
        PPtr<Object> target;

        static const char* GetTypeString() { return "MonoBehaviour"; }
        template<class TF>
        void Transfer(TF& transfer)
        {
            transfer.Transfer(a, "m_A"); transfer.Transfer(b, "m_B"); transfer.Transfer(c, "m_C");
            transfer.Transfer(d, "m_D"); transfer.Transfer(e, "m_E"); transfer.Transfer(f, "m_F");
            if constexpr (kExtra)
                transfer.Transfer(extra, "m_Added");
            transfer.Transfer(g, "m_G"); transfer.Transfer(h, "m_H"); transfer.Transfer(i, "m_I");
            transfer.Transfer(j, "m_J"); transfer.Transfer(k, "m_K"); transfer.Transfer(l, "m_L");
            transfer.Transfer(m, "m_M"); transfer.Transfer(position, "m_Position", kTransferUsingFlowMappingStyle);
            transfer.Transfer(name, "m_Name");
            transfer.Transfer(target, "m_Target");
        }
    };
}
