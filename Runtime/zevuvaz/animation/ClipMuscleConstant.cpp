#include "Runtime/zevuvaz/animation/ClipMuscleConstant.h"

#include <new>

namespace zevuvaz
{
namespace animation
{
ClipMuscleConstant* CreateClipMuscleConstant(memory::Allocator& alloc)
{
    void* memory = alloc.Allocate(sizeof(ClipMuscleConstant), 16);
    return memory != nullptr ? new (memory) ClipMuscleConstant() : nullptr;
}

bool IsValidClipMuscleConstant(const ClipMuscleConstant& constant)
{
    const Clip* clip = constant.m_Clip.Get();
    if (clip != nullptr && !IsValidClip(*clip))
        return false;
    // Sampling memory is sized by the curve counts: a streamed curve has at
    // least one key of five words, so its count is bounded by the stream.
    if (clip != nullptr && clip->m_StreamedClip.curveCount > clip->m_StreamedClip.dataSize / 5)
        return false;
    const int64_t curves = clip != nullptr ? (int64_t)GetClipCurveCount(*clip) : 0;
    for (int32_t index : constant.m_IndexArray)
        if (index < -1 || index >= curves)
            return false;
    return true;
}
}
}
