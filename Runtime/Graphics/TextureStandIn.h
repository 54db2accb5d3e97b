#pragma once
// Stand-in for the texture base (class 27) until the texture code exists:
// the data size every texture answers and the colour space it was stored in.
// The texture code replaces it here.
//
// Threads: main thread.

#include "Runtime/BaseClasses/NamedObject.h"

// Pixel formats, by their stored codes (only those the engine names so far).
enum TextureFormat
{
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatRGB565 = 7,
    kTexFormatDXT1 = 10,
    kTexFormatDXT5 = 12,
};

// 0 linear, 1 gamma (sRGB).
enum TextureColorSpace
{
    kTexColorSpaceLinear = 0,
    kTexColorSpaceSRGB = 1,
};

class Texture : public NamedObject
{
public:
    Texture(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 27; }

    // The size of the texture's data in pixels.
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;

    void SetStoredColorSpace(TextureColorSpace space) { m_StoredColorSpace = space; }
    TextureColorSpace GetStoredColorSpace() const { return m_StoredColorSpace; }

private:
    TextureColorSpace m_StoredColorSpace = kTexColorSpaceSRGB;
};
