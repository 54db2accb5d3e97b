#include "Runtime/Animation/MadeClip.h"

#include "Runtime/Animation/AnimationClipTestSupport.h"

MadeClip MakeClipOfLength(const char* name, float length)
{
    auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName(name);
    SetClipLength(*clip, length);
    return MadeClip{clip, clip->GetInstanceID()};
}
