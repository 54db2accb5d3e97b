#pragma once
// The runtime set of named shader property values one draw or one material
// supplies: floats, vectors, matrices, textures and compute buffers keyed by
// property name. Parallel arrays sorted by type (one type's properties are one
// index range) hold each property's name, value offset and descriptor; the
// values sit in one block in the order they were added, and never move, so an
// offset stays valid for the sheet's life. Lookups are linear scans of one
// type's range. A texture property keeps three auxiliary vectors beside it:
// name + "_ST" (scale, offset), "_TexelSize" and "_HDR" (decode values).
// Colours given in gamma space are stored linear when the active colour space
// is linear.
//
// The flat form (SerializeTo) is the same bytes a render thread reads in
// place (SerializeFromExternal): the six type boundaries, names, offsets,
// descriptors padded to 4, values, hash.
//
// Threads: not locked; one writer at a time, which leaves a sheet alone while
// another thread reads it. The reference count is atomic.

#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Utilities/ThreadSharedObject.h"

class Texture;

class ShaderPropertySheet : public ThreadSharedObject
{
public:
    enum PropertyType
    {
        kPropertyFloat = 0,
        kPropertyVector = 1,
        kPropertyMatrix = 2,
        kPropertyTexture = 3,
        kPropertyBuffer = 4,
        kPropertyTypeCount = 5,
    };
    enum
    {
        kDescGammaColor = 1 << 0,  // a colour given in gamma space
        kDescTextureAux = 1 << 1,  // an auxiliary vector of a texture property
    };

    // 28 bytes inside the value block.
    struct TextureProperty
    {
        DadedoRoz::TexEnv texEnv;
        int stOffset;         // -1 when absent
        int texelSizeOffset;
        int hdrOffset;
    };

    explicit ShaderPropertySheet(MemLabelIdentifier label = kMemShader);
    // A deep copy into storage of the label.
    ShaderPropertySheet(MemLabelIdentifier label, const ShaderPropertySheet& other);
    ~ShaderPropertySheet() override;

    void CopyFrom(const ShaderPropertySheet& other);
    // keepMemory: the storage the sheet owns stays allocated for reuse.
    void Clear(bool keepMemory);
    void ReservePropertyCount(int count);

    int GetPropertyCount() const { return m_TypeStart[kPropertyTypeCount]; }
    // The index range [begin, end) of one type.
    int GetTypeBegin(PropertyType type) const { return m_TypeStart[type]; }
    int GetTypeEnd(PropertyType type) const { return m_TypeStart[type + 1]; }
    DadedoRoz::FastPropertyName GetName(int index) const { return m_Names.data[index]; }
    int GetOffset(int index) const { return m_Offsets.data[index]; }
    uint8_t GetDesc(int index) const { return m_Descs.data[index]; }
    bool HasProperty(DadedoRoz::FastPropertyName name) const;

    // Value offsets, or -1; the first match in index order.
    int FindFloatOffset(DadedoRoz::FastPropertyName name) const { return Find(kPropertyFloat, name); }
    int FindVectorOffset(DadedoRoz::FastPropertyName name) const { return Find(kPropertyVector, name); }
    int FindMatrixOffset(DadedoRoz::FastPropertyName name) const { return Find(kPropertyMatrix, name); }
    int FindTextureOffset(DadedoRoz::FastPropertyName name) const { return Find(kPropertyTexture, name); }
    int FindComputeBufferOffset(DadedoRoz::FastPropertyName name) const { return Find(kPropertyBuffer, name); }

    // The value at an offset a Find gave (the texture's record or environment).
    float GetFloatAt(int offset) const { return *ValueAt<float>(offset); }
    Vector4f GetVectorAt(int offset) const { return *ValueAt<Vector4f>(offset); }
    Matrix4x4f GetMatrixAt(int offset) const { return Matrix4x4f(ValueAt<float>(offset)); }
    const TextureProperty& GetTexturePropertyAt(int offset) const { return *ValueAt<TextureProperty>(offset); }
    const DadedoRoz::TexEnv& GetTexEnvAt(int offset) const { return GetTexturePropertyAt(offset).texEnv; }
    ComputeBufferID GetComputeBufferAt(int offset) const { return *ValueAt<ComputeBufferID>(offset); }
    // The bytes of value data, for callers that hold an offset from elsewhere.
    size_t GetValueDataSize() const { return m_ValueBuffer.size; }
    // (1, 1, 0, 0) for a negative offset.
    Vector4f GetTextureScaleAndOffsetValue(int offset) const;
    // By property index, back in gamma space when the value is a colour and
    // the colour space linear (vectors: x, y, z).
    float GetFloatValueInsRGBSpace(int index) const;
    Vector4f GetVectorValueInsRGBSpace(int index) const;

    void SetFloat(DadedoRoz::FastPropertyName name, float value, bool gammaColor = false);
    void SetVector(DadedoRoz::FastPropertyName name, const Vector4f& value, bool gammaColor = false);
    void SetVectorIndexed(DadedoRoz::FastPropertyName name, int component, float value, const Vector4f& fallback, bool gammaColor = false);
    void SetMatrix(DadedoRoz::FastPropertyName name, const Matrix4x4f& value);
    void SetComputeBuffer(DadedoRoz::FastPropertyName name, ComputeBufferID value);
    // Textures go through the texture service (GfxDeviceServices.h); null unbinds.
    void SetTexture(DadedoRoz::FastPropertyName name, const Texture* texture);
    void SetTextureUnscaled(DadedoRoz::FastPropertyName name, const Texture* texture, const Vector2f& scale, const Vector2f& offset);
    void SetTextureWithPlacement(DadedoRoz::FastPropertyName name, const Texture* texture, const Vector2f& scale, const Vector2f& offset);
    void SetTextureScaleAndOffset(DadedoRoz::FastPropertyName name, const Vector2f& scale, const Vector2f& offset);
    void SetTextureScaleAndOffsetIndexed(DadedoRoz::FastPropertyName name, int component, float value);
    void SetTextureWithExplicitSize(DadedoRoz::FastPropertyName name, TextureID id, int width, int height, float texelX, float texelY);
    void SetTextureWithNoAuxiliaryProperties(DadedoRoz::FastPropertyName name, TextureID id, int dimension);
    void SetTextureProperty(DadedoRoz::FastPropertyName name, const TextureProperty& property);
    TextureProperty& GetOrCreateTextureProperty(DadedoRoz::FastPropertyName name);
    // A new texture property with its auxiliary vectors; env: the parsed
    // property's environment, or null for {0, 0, 5, -1}. Returns its offset.
    int AddTextureFromInfo(DadedoRoz::FastPropertyName name, const DadedoRoz::TexEnv* env);
    // The primitive every setter uses: the new value's offset (zero bytes).
    int AddNewProperty(DadedoRoz::FastPropertyName name, PropertyType type, int byteSize, uint8_t desc);

    uint32_t GetHash() const { return m_Hash; }
    // Recomputed only here; setters leave the hash alone.
    void ComputeHash();
    size_t GetSerializeSize() const;
    // Writes GetSerializeSize bytes.
    void SerializeTo(uint8_t* destination) const;
    // Reads the flat form in place: nothing is copied, the bytes must outlive
    // the sheet's use and are never freed by it. False, leaving the sheet
    // empty, when the bytes are not a whole flat form.
    bool SerializeFromExternal(const uint8_t* bytes, size_t size);

private:
    template<class T>
    struct Array
    {
        T* data = nullptr;
        size_t size = 0;
        size_t capacity = 0;
        bool owned = false;
    };
    template<class T>
    void Reserve(Array<T>& array, size_t count);
    template<class T>
    void Free(Array<T>& array);
    template<class T>
    void InsertAt(Array<T>& array, size_t index, const T& value);
    template<class T>
    void Assign(Array<T>& array, const T* data, size_t size);

    template<class T>
    T* ValueAt(int offset) const { return reinterpret_cast<T*>(m_ValueBuffer.data + offset); }
    int Find(PropertyType type, DadedoRoz::FastPropertyName name) const;
    int IndexOfOffset(int offset) const;
    // The value's offset, added when new; desc: its descriptor after the gamma flag was or'ed in.
    int FindOrAddValue(PropertyType type, DadedoRoz::FastPropertyName name, bool gammaColor, uint8_t& desc, bool& added);
    void StoreVector(int offset, const Vector4f& value, bool convert);
    int CreateTextureAuxProperty(DadedoRoz::FastPropertyName name, const char* suffix);
    TextureProperty& TextureRecordFor(DadedoRoz::FastPropertyName name);
    void UpdateTextureInfo(int recordOffset, DadedoRoz::FastPropertyName name, const Texture* texture, bool scaled);
    void UpdateTextureST(int recordOffset, DadedoRoz::FastPropertyName name, float sx, float sy, float ox, float oy);
    void EnsureAux(int recordOffset, DadedoRoz::FastPropertyName name);

    MemLabelIdentifier m_Label;
    int m_TypeStart[kPropertyTypeCount + 1] = {};
    Array<DadedoRoz::FastPropertyName> m_Names;
    Array<int> m_Offsets;
    Array<uint8_t> m_Descs;
    Array<uint8_t> m_ValueBuffer;
    uint32_t m_Hash = 0;
};
