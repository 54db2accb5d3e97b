#include "Platform/Substance/Testing/CountingSubstanceContext.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
    // The allocation callback has no user data: the context allocating now.
    thread_local CountingSubstanceContext* t_Allocating = nullptr;
}

CountingSubstanceContext::CountingSubstanceContext()
{
    const SubstanceCallbacks callbacks{&OnOutput, &OnMalloc, &OnImage};
    substanceContextInit(&m_Context, &callbacks);
    t_Allocating = this;
}

CountingSubstanceContext::~CountingSubstanceContext()
{
    substanceContextRelease(m_Context);
    if (t_Allocating == this)
        t_Allocating = nullptr;
}

void CountingSubstanceContext::Attach(SubstanceHandle_* handle)
{
    substanceHandleSetUserData(handle, this);
    t_Allocating = this;
}

void CountingSubstanceContext::SetImage(unsigned int inputIndex, int width, int height, std::vector<unsigned char> pixels)
{
    m_Images[inputIndex] = Image{width, height, std::move(pixels)};
}

void CountingSubstanceContext::OnOutput(SubstanceHandle_*, unsigned int uid, void* userData, SubstanceTexture_* texture)
{
    CountingSubstanceContext* self = static_cast<CountingSubstanceContext*>(userData);
    size_t bytes = 0;
    for (int l = 0; l < texture->mipmapCount; ++l)
    {
        const size_t w = std::max(1, texture->level0Width >> l), h = std::max(1, texture->level0Height >> l);
        bytes += texture->pixelFormat == Substance_PF_PVRTC4 ? std::max<size_t>(w, 8) * std::max<size_t>(h, 8) / 2 : w * h * 4;
    }
    Delivered d{uid, *texture, std::vector<unsigned char>(static_cast<unsigned char*>(texture->buffer),
                                                        static_cast<unsigned char*>(texture->buffer) + bytes)};
    d.texture.buffer = nullptr;
    std::free(texture->buffer);
    if (self)
        self->m_Outputs.push_back(std::move(d));
}

void* CountingSubstanceContext::OnMalloc(size_t bytes, size_t alignment)
{
    if (t_Allocating)
    {
        ++t_Allocating->m_Allocations;
        if (t_Allocating->m_FailAllocations)
            return nullptr;
    }
    return std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
}

void CountingSubstanceContext::OnImage(SubstanceHandle_*, unsigned int inputIndex, void* userData, SubstanceTextureInput* input)
{
    CountingSubstanceContext* self = static_cast<CountingSubstanceContext*>(userData);
    if (!self)
        return;
    ++self->m_ImageRequests;
    auto it = self->m_Images.find(inputIndex);
    if (it == self->m_Images.end() || !input)
        return;
    std::memset(input, 0, sizeof(*input));
    input->buffer = it->second.pixels.data();
    input->level0Width = (unsigned short)it->second.width;
    input->level0Height = (unsigned short)it->second.height;
    input->pixelFormat = Substance_PF_RGBA;
    input->mipmapCount = 1;
    input->bufferSize = (unsigned int)it->second.pixels.size();
}
