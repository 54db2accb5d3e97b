#pragma once
// Stands in for the screen manager's lower-resolution blit texture until the
// rendering areas exist: a device texture ID (made by whoever first needs
// one) that the back-buffer blit points at the shell's source surface, and
// UpdateFromNative, which takes the native texture with its data size and
// texel size. It owns no texture data.
//
// Threads: the main thread.

#include <cstdint>

class LowerResBlitTexture
{
public:
    int GetTextureID() const { return m_TextureID; }
    void SetTextureID(int textureID) { m_TextureID = textureID; }

    void UpdateFromNative(intptr_t nativeTexture, int width, int height)
    {
        m_NativeTexture = nativeTexture;
        m_Width = width;
        m_Height = height;
        m_TexelSizeX = width > 0 ? 1.0F / (float)width : 0.0F;
        m_TexelSizeY = height > 0 ? 1.0F / (float)height : 0.0F;
    }

    intptr_t GetNativeTexture() const { return m_NativeTexture; }
    int GetDataWidth() const { return m_Width; }
    int GetDataHeight() const { return m_Height; }
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }

private:
    int m_TextureID = 0;
    intptr_t m_NativeTexture = 0;
    int m_Width = 0;
    int m_Height = 0;
    float m_TexelSizeX = 0.0F;
    float m_TexelSizeY = 0.0F;
};
