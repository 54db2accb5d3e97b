// libFuzzer target: arbitrary bytes opened as a serialized file, and each
// object's stored data read into an animation clip by the streamed reader of
// either byte order and, through the object's stored type tree, by the
// tolerant reader of either byte order. A clip that loads is then used as the
// players use one: its range, its humanoid test, the events of an interval
// and, when it has a runtime clip, one sampling of its curves. Any crash,
// hang, huge allocation or sanitizer report is a fault.

#include <cstddef>
#include <cstdint>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Serialize/FuzzedFileObjects.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"

// Rejected inputs log why; a run of millions of inputs keeps the console quiet.
static bool SwallowLogEntry(LogType, const char*, va_list)
{
    return false;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    SetLogEntryHandler(SwallowLogEntry);
    return 0;
}

namespace
{
    AnimationClip* NewClip()
    {
        AnimationClip* clip = ZUVEV_NEW(AnimationClip, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
        Object::AllocateAndAssignInstanceID(clip);
        return clip;
    }

    void Use(AnimationClip& clip)
    {
        clip.AwakeFromLoad(kDefaultAwakeFromLoad);
        clip.GetRange();
        clip.IsHumanMotion();
        size_t visited = 0;
        clip.VisitEventsInInterval(1.0F, 0.0F, false, [&visited](size_t) { ++visited; });
        const zevuvaz::animation::ClipMuscleConstant* runtime = clip.GetRuntimeAsset();
        if (runtime == nullptr || runtime->m_Clip.IsNull())
            return;
        const zevuvaz::animation::Clip& curves = *runtime->m_Clip;
        zevuvaz::memory::ZevuvazAllocator alloc(kMemAnimation);
        const uint32_t count = zevuvaz::animation::GetClipCurveCount(curves);
        zevuvaz::animation::ClipMemory* memory = zevuvaz::animation::CreateClipMemory(&curves, (int32_t)count, alloc);
        zevuvaz::animation::ClipOutput* output = zevuvaz::animation::CreateClipOutput(&curves, alloc);
        if (memory != nullptr && output != nullptr)
        {
            zevuvaz::animation::ClipInput input{runtime->m_StopTime * 0.5F};
            zevuvaz::animation::EvaluateClip(curves, input, *memory, *output);
        }
        zevuvaz::animation::DestroyClipOutput(output, alloc);
        zevuvaz::animation::DestroyClipMemory(memory, alloc);
    }

    template<bool kSwap>
    void StreamedRead(CacheReaderBase& back, size_t start, size_t size)
    {
        AnimationClip* clip = NewClip();
        StreamedBinaryRead<kSwap> reader;
        reader.Init(kSwap ? kSwapEndianess : 0).InitRead(back, start, size);
        clip->VirtualRedirectTransfer(reader);
        reader.GetCachedReader().End();
        Use(*clip);
        DestroySingleObject(clip);
    }

    void TolerantRead(CacheReaderBase& back, size_t start, size_t size, const TypeTree& stored, uint32_t flags)
    {
        AnimationClip* clip = NewClip();
        SafeBinaryRead reader;
        reader.Init(stored.Root(), (int64_t)start, (int64_t)size, flags, kMemDefault).InitRead(back, start, size);
        clip->VirtualRedirectTransfer(reader);
        reader.GetCachedReader().End();
        Use(*clip);
        DestroySingleObject(clip);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ForEachFuzzedObject(data, size, 4, [](CacheReaderBase& back, size_t start, size_t byteSize, const TypeTree* stored) {
        StreamedRead<false>(back, start, byteSize);
        StreamedRead<true>(back, start, byteSize);
        if (stored != nullptr)
        {
            TolerantRead(back, start, byteSize, *stored, 0);
            TolerantRead(back, start, byteSize, *stored, kSwapEndianess);
        }
    });
    return 0;
}
