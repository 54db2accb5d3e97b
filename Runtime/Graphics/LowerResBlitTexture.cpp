#include "Runtime/Graphics/LowerResBlitTexture.h"

#include "Runtime/GfxDevice/TextureIdMap.h"

LowerResBlitTexture::LowerResBlitTexture(MemLabelIdentifier label, ObjectCreationMode mode) : Texture(label, mode) {}

LowerResBlitTexture::~LowerResBlitTexture() {}

void LowerResBlitTexture::MainThreadCleanup()
{
    // The ID names the native surface the platform owns: only the map entry goes.
    TextureIdMap::RemoveTexture(m_TexID);
    // The texture's own map entry goes here too: its destructor may run on
    // the batch-delete thread and leaves the map alone for an ID of 0.
    RemoveFromTextureIDMap(m_TexID);
    m_TexID = 0;
    NamedObject::MainThreadCleanup();
}

int LowerResBlitTexture::GetDimension() const
{
    return kTexDim2D;
}

void LowerResBlitTexture::SetDataSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
    SetTexelSize(width > 0 ? 1.0F / (float)width : 0.0F, height > 0 ? 1.0F / (float)height : 0.0F);
}
