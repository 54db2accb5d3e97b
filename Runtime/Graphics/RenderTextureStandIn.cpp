#include "Runtime/Graphics/RenderTextureStandIn.h"

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/StandInCallLog.h"

namespace
{
    // By instance ID, so that a destroyed texture is not reached.
    PPtr<RenderTexture> s_Active;
}

void RenderTexture::ReleaseAll()
{
    StandInCallLog::Note("RenderTexture::ReleaseAll");
}

void RenderTexture::SetActive(RenderTexture* texture, int, int, unsigned)
{
    s_Active = texture;
}

RenderTexture* RenderTexture::GetActive()
{
    Object* active = Object::IDToPointer(s_Active.GetInstanceID());
    return active != nullptr ? static_cast<RenderTexture*>(active) : nullptr;
}
