#include "Runtime/Video/BaseVideoTexture.h"

#include <algorithm>

#include "Runtime/Containers/dynamic_array.h"

namespace
{
    // Under the texture label, for the whole process; a texture may leave the
    // list while it is walked.
    typedef dynamic_array<BaseVideoTexture*> VideoTextureList;
    VideoTextureList& List()
    {
        static VideoTextureList list(kMemTexture);
        return list;
    }

    // In list order, without a copy: a texture that leaves the list during
    // its call does not make the walk skip the next one.
    template<class Function>
    void ForEach(Function function)
    {
        VideoTextureList& list = List();
        for (size_t i = 0; i < list.size();)
        {
            BaseVideoTexture* texture = list[i];
            function(*texture);
            if (i < list.size() && list[i] == texture)
                ++i;
        }
    }
}

BaseVideoTexture::BaseVideoTexture()
{
    List().push_back(this);
}

BaseVideoTexture::~BaseVideoTexture()
{
    VideoTextureList& list = List();
    VideoTextureList::iterator it = std::find(list.begin(), list.end(), this);
    if (it != list.end())
        list.erase(it);
}

void BaseVideoTexture::UpdateVideoTextures()
{
    ForEach([](BaseVideoTexture& texture) {
        texture.m_DidUpdateThisFrame = false;
        if (texture.m_IsPlaying)
            texture.Update();
    });
}

void BaseVideoTexture::PauseVideoTextures()
{
    ForEach([](BaseVideoTexture& texture) { texture.Pause(); });
}

void BaseVideoTexture::StopVideoTextures()
{
    ForEach([](BaseVideoTexture& texture) {
        texture.Stop();
        texture.UnloadFromGfxDevice(false);
        texture.UploadToGfxDevice();
    });
}

void BaseVideoTexture::SuspendVideoTextures()
{
    ForEach([](BaseVideoTexture& texture) { texture.Suspend(); });
}

void BaseVideoTexture::ResumeVideoTextures()
{
    ForEach([](BaseVideoTexture& texture) { texture.Resume(); });
}

size_t BaseVideoTexture::GetVideoTextureCount()
{
    return List().size();
}
