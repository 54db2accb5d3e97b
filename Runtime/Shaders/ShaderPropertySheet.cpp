#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cmath>
#include <cstring>
#include <string>

#include "External/MurmurHash/MurmurHash.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/Math/ColorSpaceConversion.h"

namespace
{
    const int kValueSizes[ShaderPropertySheet::kPropertyTypeCount] = { 4, 16, 64, 28, 4 };
    const int kTextureDimension2D = 2;  // TextureDimension
    static_assert(sizeof(ShaderPropertySheet::TextureProperty) == 28, "a texture property is seven words");

    bool IsLinear() { return GetActiveColorSpace() == kLinearColorSpace; }

    Vector4f ToLinear(const Vector4f& v) { return Vector4f(GammaToLinearSpace(v.x), GammaToLinearSpace(v.y), GammaToLinearSpace(v.z), v.w); }

    Vector4f DecodeValues(int usageMode, int colorSpace)
    {
        // Without the texture code every texture binds as none, a plain one.
        float values[4] = { 1.0F, 0.01F, 0.0F, 0.0F };
        if (ShaderTextureService* service = GetShaderTextureService())
            service->GetTextureDecodeValues(usageMode, colorSpace, values);
        return Vector4f(values[0], values[1], values[2], values[3]);
    }

    size_t PaddedDescSize(size_t count) { return (count + 3) & ~size_t(3); }
}

ShaderPropertySheet::ShaderPropertySheet(MemLabelIdentifier label) : m_Label(label) {}

ShaderPropertySheet::ShaderPropertySheet(MemLabelIdentifier label, const ShaderPropertySheet& other) : m_Label(label)
{
    CopyFrom(other);
}

ShaderPropertySheet::~ShaderPropertySheet()
{
    Clear(false);
}

template<class T>
void ShaderPropertySheet::Reserve(Array<T>& array, size_t count)
{
    if (array.owned && count <= array.capacity)
        return;
    if (count < array.size)
        count = array.size;
    T* data = static_cast<T*>(ZUVEV_MALLOC_ALIGNED(m_Label, count * sizeof(T) + (count == 0 ? 1 : 0), 16));
    if (array.size != 0)
        std::memcpy(static_cast<void*>(data), array.data, array.size * sizeof(T));
    Free(array);
    array.data = data;
    array.capacity = count;
    array.owned = true;
}

template<class T>
void ShaderPropertySheet::Free(Array<T>& array)
{
    if (array.owned && array.data != nullptr)
        ZUVEV_FREE(m_Label, array.data);
    array.data = nullptr;
    array.capacity = 0;
    array.owned = false;
}

template<class T>
void ShaderPropertySheet::InsertAt(Array<T>& array, size_t index, const T& value)
{
    if (!array.owned || array.size == array.capacity)
        Reserve(array, array.capacity < 4 ? 4 : array.capacity * 2);
    std::memmove(static_cast<void*>(array.data + index + 1), array.data + index, (array.size - index) * sizeof(T));
    array.data[index] = value;
    ++array.size;
}

template<class T>
void ShaderPropertySheet::Assign(Array<T>& array, const T* data, size_t size)
{
    array.size = 0;
    Reserve(array, size);
    if (size != 0)
        std::memcpy(static_cast<void*>(array.data), data, size * sizeof(T));
    array.size = size;
}

void ShaderPropertySheet::CopyFrom(const ShaderPropertySheet& other)
{
    if (&other == this)
        return;
    std::memcpy(m_TypeStart, other.m_TypeStart, sizeof(m_TypeStart));
    Assign(m_Names, other.m_Names.data, other.m_Names.size);
    Assign(m_Offsets, other.m_Offsets.data, other.m_Offsets.size);
    Assign(m_Descs, other.m_Descs.data, other.m_Descs.size);
    Assign(m_ValueBuffer, other.m_ValueBuffer.data, other.m_ValueBuffer.size);
    m_Hash = other.m_Hash;
}

void ShaderPropertySheet::Clear(bool keepMemory)
{
    std::memset(m_TypeStart, 0, sizeof(m_TypeStart));
    m_Names.size = m_Offsets.size = m_Descs.size = m_ValueBuffer.size = 0;
    m_Hash = 0;
    // Borrowed storage is never written, so it is dropped either way.
    if (!keepMemory || !m_Names.owned)
        Free(m_Names);
    if (!keepMemory || !m_Offsets.owned)
        Free(m_Offsets);
    if (!keepMemory || !m_Descs.owned)
        Free(m_Descs);
    if (!keepMemory || !m_ValueBuffer.owned)
        Free(m_ValueBuffer);
}

void ShaderPropertySheet::ReservePropertyCount(int count)
{
    Reserve(m_Names, (size_t)count);
    Reserve(m_Offsets, (size_t)count);
    Reserve(m_Descs, (size_t)count);
}

bool ShaderPropertySheet::HasProperty(DadedoRoz::FastPropertyName name) const
{
    for (size_t i = 0; i < m_Names.size; ++i)
        if (m_Names.data[i] == name)
            return true;
    return false;
}

int ShaderPropertySheet::Find(PropertyType type, DadedoRoz::FastPropertyName name) const
{
    for (int i = m_TypeStart[type]; i < m_TypeStart[type + 1]; ++i)
        if (m_Names.data[i] == name)
            return m_Offsets.data[i];
    return -1;
}

int ShaderPropertySheet::IndexOfOffset(int offset) const
{
    for (size_t i = 0; i < m_Offsets.size; ++i)
        if (m_Offsets.data[i] == offset)
            return (int)i;
    return -1;
}

int ShaderPropertySheet::AddNewProperty(DadedoRoz::FastPropertyName name, PropertyType type, int byteSize, uint8_t desc)
{
    const size_t index = (size_t)m_TypeStart[type + 1];
    for (int t = type + 1; t <= kPropertyTypeCount; ++t)
        ++m_TypeStart[t];
    const int offset = (int)m_ValueBuffer.size;
    InsertAt(m_Names, index, name);
    InsertAt(m_Offsets, index, offset);
    InsertAt(m_Descs, index, desc);
    const size_t newSize = m_ValueBuffer.size + (size_t)byteSize;
    if (!m_ValueBuffer.owned || newSize > m_ValueBuffer.capacity)
        Reserve(m_ValueBuffer, newSize > m_ValueBuffer.capacity * 2 ? newSize : m_ValueBuffer.capacity * 2);
    std::memset(m_ValueBuffer.data + offset, 0, (size_t)byteSize);
    m_ValueBuffer.size = newSize;
    return offset;
}

Vector4f ShaderPropertySheet::GetTextureScaleAndOffsetValue(int offset) const
{
    return offset < 0 ? Vector4f(1.0F, 1.0F, 0.0F, 0.0F) : GetVectorAt(offset);
}

float ShaderPropertySheet::GetFloatValueInsRGBSpace(int index) const
{
    const float value = GetFloatAt(m_Offsets.data[index]);
    return (m_Descs.data[index] & kDescGammaColor) != 0 && IsLinear() ? LinearToGammaSpace(value) : value;
}

Vector4f ShaderPropertySheet::GetVectorValueInsRGBSpace(int index) const
{
    const Vector4f value = GetVectorAt(m_Offsets.data[index]);
    if ((m_Descs.data[index] & kDescGammaColor) == 0 || !IsLinear())
        return value;
    return Vector4f(LinearToGammaSpace(value.x), LinearToGammaSpace(value.y), LinearToGammaSpace(value.z), value.w);
}

int ShaderPropertySheet::FindOrAddValue(PropertyType type, DadedoRoz::FastPropertyName name, bool gammaColor, uint8_t& desc, bool& added)
{
    int offset = Find(type, name);
    added = offset < 0;
    if (added)
    {
        desc = gammaColor ? kDescGammaColor : 0;
        return AddNewProperty(name, type, kValueSizes[type], desc);
    }
    // A colour stays a colour: the bit is never cleared.
    uint8_t& stored = m_Descs.data[IndexOfOffset(offset)];
    if (gammaColor)
        stored |= kDescGammaColor;
    desc = stored;
    return offset;
}

void ShaderPropertySheet::SetFloat(DadedoRoz::FastPropertyName name, float value, bool gammaColor)
{
    uint8_t desc;
    bool added;
    const int offset = FindOrAddValue(kPropertyFloat, name, gammaColor, desc, added);
    *ValueAt<float>(offset) = (desc & kDescGammaColor) != 0 && IsLinear() ? GammaToLinearSpace(value) : value;
}

void ShaderPropertySheet::StoreVector(int offset, const Vector4f& value, bool convert)
{
    *ValueAt<Vector4f>(offset) = convert && IsLinear() ? ToLinear(value) : value;
}

void ShaderPropertySheet::SetVector(DadedoRoz::FastPropertyName name, const Vector4f& value, bool gammaColor)
{
    uint8_t desc;
    bool added;
    const int offset = FindOrAddValue(kPropertyVector, name, gammaColor, desc, added);
    StoreVector(offset, value, (desc & kDescGammaColor) != 0);
}

void ShaderPropertySheet::SetVectorIndexed(DadedoRoz::FastPropertyName name, int component, float value, const Vector4f& fallback, bool gammaColor)
{
    uint8_t desc;
    bool added;
    const int offset = FindOrAddValue(kPropertyVector, name, gammaColor, desc, added);
    if (added)
        StoreVector(offset, fallback, gammaColor);
    // The alpha of a colour is never converted.
    const bool convert = (desc & kDescGammaColor) != 0 && IsLinear() && component < 3;
    ValueAt<float>(offset)[component & 3] = convert ? GammaToLinearSpace(value) : value;
}

void ShaderPropertySheet::SetMatrix(DadedoRoz::FastPropertyName name, const Matrix4x4f& value)
{
    int offset = FindMatrixOffset(name);
    if (offset < 0)
        offset = AddNewProperty(name, kPropertyMatrix, 64, 0);
    std::memcpy(ValueAt<float>(offset), value.GetPtr(), 64);
}

void ShaderPropertySheet::SetComputeBuffer(DadedoRoz::FastPropertyName name, ComputeBufferID value)
{
    int offset = FindComputeBufferOffset(name);
    if (offset < 0)
        offset = AddNewProperty(name, kPropertyBuffer, 4, 0);
    *ValueAt<ComputeBufferID>(offset) = value;
}

int ShaderPropertySheet::CreateTextureAuxProperty(DadedoRoz::FastPropertyName name, const char* suffix)
{
    const std::string text = std::string(name.GetName()) + suffix;
    const DadedoRoz::FastPropertyName auxName(text.c_str());
    const int offset = FindVectorOffset(auxName);
    if (offset >= 0)
    {
        m_Descs.data[IndexOfOffset(offset)] |= kDescTextureAux;
        return offset;
    }
    return AddNewProperty(auxName, kPropertyVector, 16, kDescTextureAux);
}

int ShaderPropertySheet::AddTextureFromInfo(DadedoRoz::FastPropertyName name, const DadedoRoz::TexEnv* env)
{
    const int st = CreateTextureAuxProperty(name, "_ST");
    *ValueAt<Vector4f>(st) = Vector4f(1.0F, 1.0F, 0.0F, 0.0F);
    const int texelSize = CreateTextureAuxProperty(name, "_TexelSize");
    *ValueAt<Vector4f>(texelSize) = Vector4f(1.0F, 1.0F, 1.0F, 1.0F);
    const int hdr = CreateTextureAuxProperty(name, "_HDR");
    *ValueAt<Vector4f>(hdr) = DecodeValues(0, 0);
    const int offset = AddNewProperty(name, kPropertyTexture, 28, 0);
    TextureProperty& record = *ValueAt<TextureProperty>(offset);
    record.texEnv = env != nullptr ? *env : DadedoRoz::TexEnv();
    record.stOffset = st;
    record.texelSizeOffset = texelSize;
    record.hdrOffset = hdr;
    return offset;
}

ShaderPropertySheet::TextureProperty& ShaderPropertySheet::TextureRecordFor(DadedoRoz::FastPropertyName name)
{
    int offset = FindTextureOffset(name);
    if (offset < 0)
        offset = AddTextureFromInfo(name, nullptr);
    return *ValueAt<TextureProperty>(offset);
}

ShaderPropertySheet::TextureProperty& ShaderPropertySheet::GetOrCreateTextureProperty(DadedoRoz::FastPropertyName name)
{
    return TextureRecordFor(name);
}

void ShaderPropertySheet::EnsureAux(int recordOffset, DadedoRoz::FastPropertyName name)
{
    // Each creation may grow the value block, so the record is read again after it.
    if (ValueAt<TextureProperty>(recordOffset)->texelSizeOffset < 0)
    {
        const int offset = CreateTextureAuxProperty(name, "_TexelSize");
        ValueAt<TextureProperty>(recordOffset)->texelSizeOffset = offset;
    }
    if (ValueAt<TextureProperty>(recordOffset)->hdrOffset < 0)
    {
        const int offset = CreateTextureAuxProperty(name, "_HDR");
        ValueAt<TextureProperty>(recordOffset)->hdrOffset = offset;
    }
}

void ShaderPropertySheet::UpdateTextureInfo(int recordOffset, DadedoRoz::FastPropertyName name, const Texture* texture, bool scaled)
{
    EnsureAux(recordOffset, name);
    TextureProperty& record = *ValueAt<TextureProperty>(recordOffset);
    ShaderTextureService* service = GetShaderTextureService();
    if (texture != nullptr && service != nullptr)
    {
        ShaderTextureInfo info;
        service->GetShaderTextureInfo(*texture, info);
        record.texEnv.SetTextureInfo(scaled ? info.textureID : info.unscaledTextureID, info.dimension, name.index);
        const int width = scaled ? info.glWidth : info.dataWidth;
        const int height = scaled ? info.glHeight : info.dataHeight;
        *ValueAt<Vector4f>(record.texelSizeOffset) = Vector4f(info.texelSizeX, info.texelSizeY, (float)width, (float)height);
        *ValueAt<Vector4f>(record.hdrOffset) = DecodeValues(info.usageMode, IsLinear() ? info.colorSpace : 0);
        return;
    }
    record.texEnv.SetTextureInfo(0, 0, name.index);
    *ValueAt<Vector4f>(record.texelSizeOffset) = Vector4f(1.0F, 1.0F, 1.0F, 1.0F);
    *ValueAt<Vector4f>(record.hdrOffset) = DecodeValues(0, 0);
}

void ShaderPropertySheet::UpdateTextureST(int recordOffset, DadedoRoz::FastPropertyName name, float sx, float sy, float ox, float oy)
{
    if (std::fabs(sx - 1.0F) <= 1e-6F && std::fabs(sy - 1.0F) <= 1e-6F)
        sx = sy = 1.0F;
    if (std::fabs(ox) <= 1e-6F && std::fabs(oy) <= 1e-6F)
        ox = oy = 0.0F;
    if (ValueAt<TextureProperty>(recordOffset)->stOffset < 0)
    {
        const int offset = CreateTextureAuxProperty(name, "_ST");
        ValueAt<TextureProperty>(recordOffset)->stOffset = offset;
    }
    *ValueAt<Vector4f>(ValueAt<TextureProperty>(recordOffset)->stOffset) = Vector4f(sx, sy, ox, oy);
}

namespace
{
    int RecordOffset(const ShaderPropertySheet& sheet, DadedoRoz::FastPropertyName name) { return sheet.FindTextureOffset(name); }
}

void ShaderPropertySheet::SetTexture(DadedoRoz::FastPropertyName name, const Texture* texture)
{
    TextureRecordFor(name);
    UpdateTextureInfo(RecordOffset(*this, name), name, texture, true);
}

void ShaderPropertySheet::SetTextureUnscaled(DadedoRoz::FastPropertyName name, const Texture* texture, const Vector2f& scale, const Vector2f& offset)
{
    TextureRecordFor(name);
    UpdateTextureInfo(RecordOffset(*this, name), name, texture, false);
    UpdateTextureST(RecordOffset(*this, name), name, scale.x, scale.y, offset.x, offset.y);
}

void ShaderPropertySheet::SetTextureWithPlacement(DadedoRoz::FastPropertyName name, const Texture* texture, const Vector2f& scale, const Vector2f& offset)
{
    TextureRecordFor(name);
    UpdateTextureInfo(RecordOffset(*this, name), name, texture, true);
    UpdateTextureST(RecordOffset(*this, name), name, scale.x, scale.y, offset.x, offset.y);
}

void ShaderPropertySheet::SetTextureScaleAndOffset(DadedoRoz::FastPropertyName name, const Vector2f& scale, const Vector2f& offset)
{
    TextureRecordFor(name);
    UpdateTextureST(RecordOffset(*this, name), name, scale.x, scale.y, offset.x, offset.y);
}

void ShaderPropertySheet::SetTextureScaleAndOffsetIndexed(DadedoRoz::FastPropertyName name, int component, float value)
{
    const TextureProperty& record = TextureRecordFor(name);
    Vector4f st = GetTextureScaleAndOffsetValue(record.stOffset);
    (&st.x)[component & 3] = value;
    UpdateTextureST(RecordOffset(*this, name), name, st.x, st.y, st.z, st.w);
}

void ShaderPropertySheet::SetTextureWithExplicitSize(DadedoRoz::FastPropertyName name, TextureID id, int width, int height, float texelX, float texelY)
{
    TextureRecordFor(name);
    const int recordOffset = RecordOffset(*this, name);
    EnsureAux(recordOffset, name);
    TextureProperty& record = *ValueAt<TextureProperty>(recordOffset);
    if (id != 0)
    {
        record.texEnv.SetTextureInfo(id, kTextureDimension2D, name.index);
        *ValueAt<Vector4f>(record.texelSizeOffset) = Vector4f(texelX, texelY, (float)width, (float)height);
    }
    else
    {
        record.texEnv.SetTextureInfo(0, 0, name.index);
        *ValueAt<Vector4f>(record.texelSizeOffset) = Vector4f(1.0F, 1.0F, 1.0F, 1.0F);
    }
    *ValueAt<Vector4f>(record.hdrOffset) = DecodeValues(0, 0);
}

void ShaderPropertySheet::SetTextureWithNoAuxiliaryProperties(DadedoRoz::FastPropertyName name, TextureID id, int dimension)
{
    int offset = FindTextureOffset(name);
    if (offset < 0)
    {
        offset = AddNewProperty(name, kPropertyTexture, 28, 0);
        TextureProperty& record = *ValueAt<TextureProperty>(offset);
        record.texEnv = DadedoRoz::TexEnv();
        record.stOffset = record.texelSizeOffset = record.hdrOffset = -1;
    }
    ValueAt<TextureProperty>(offset)->texEnv.SetTextureInfo(id, dimension, name.index);
}

void ShaderPropertySheet::SetTextureProperty(DadedoRoz::FastPropertyName name, const TextureProperty& property)
{
    TextureProperty& record = TextureRecordFor(name);
    record = property;
}

void ShaderPropertySheet::ComputeHash()
{
    const size_t n = (size_t)GetPropertyCount();
    if (n == 0)
    {
        m_Hash = 0;
        return;
    }
    uint32_t h = MurmurHash2A(m_Names.data, (int)(4 * n), 0x9747B28Cu);
    h = MurmurHash2A(m_Offsets.data, (int)(4 * n), h);
    h = MurmurHash2A(m_Descs.data, (int)n, h);
    h = MurmurHash2A(m_ValueBuffer.data, (int)m_ValueBuffer.size, h);
    m_Hash = h;
}

size_t ShaderPropertySheet::GetSerializeSize() const
{
    const size_t n = (size_t)GetPropertyCount();
    return m_ValueBuffer.size + PaddedDescSize(n) + 8 * n + 28;
}

void ShaderPropertySheet::SerializeTo(uint8_t* destination) const
{
    const size_t n = (size_t)GetPropertyCount();
    uint8_t* at = destination;
    std::memcpy(at, m_TypeStart, sizeof(m_TypeStart));
    at += sizeof(m_TypeStart);
    if (n != 0)
    {
        std::memcpy(at, m_Names.data, 4 * n);
        std::memcpy(at + 4 * n, m_Offsets.data, 4 * n);
        std::memcpy(at + 8 * n, m_Descs.data, n);
    }
    at += 8 * n;
    std::memset(at + n, 0, PaddedDescSize(n) - n);
    at += PaddedDescSize(n);
    if (m_ValueBuffer.size != 0)
        std::memcpy(at, m_ValueBuffer.data, m_ValueBuffer.size);
    at += m_ValueBuffer.size;
    std::memcpy(at, &m_Hash, 4);
}

bool ShaderPropertySheet::SerializeFromExternal(const uint8_t* bytes, size_t size)
{
    Clear(false);
    int typeStart[kPropertyTypeCount + 1];
    if (size < 28)
        return false;
    std::memcpy(typeStart, bytes, sizeof(typeStart));
    const int count = typeStart[kPropertyTypeCount];
    bool ordered = typeStart[0] == 0;
    for (int t = 0; t < kPropertyTypeCount; ++t)
        ordered = ordered && typeStart[t] <= typeStart[t + 1];
    if (!ordered || count < 0 || (size_t)count > size)
        return false;
    const size_t n = (size_t)count;
    const size_t fixed = 8 * n + PaddedDescSize(n) + 28;
    if (size < fixed)
        return false;
    const size_t valueSize = size - fixed;
    // Every value must lie inside the value bytes.
    const uint8_t* offsets = bytes + 24 + 4 * n;
    for (int t = 0; t < kPropertyTypeCount; ++t)
    {
        const size_t valueBytes = (size_t)kValueSizes[t];
        for (int i = typeStart[t]; i < typeStart[t + 1]; ++i)
        {
            int32_t offset;
            std::memcpy(&offset, offsets + 4 * (size_t)i, 4);
            if (offset < 0 || (size_t)offset + valueBytes > valueSize)
                return false;
        }
    }
    std::memcpy(m_TypeStart, typeStart, sizeof(typeStart));
    uint8_t* base = const_cast<uint8_t*>(bytes);
    m_Names = { reinterpret_cast<DadedoRoz::FastPropertyName*>(base + 24), n, n, false };
    m_Offsets = { reinterpret_cast<int*>(base + 24 + 4 * n), n, n, false };
    m_Descs = { base + 24 + 8 * n, n, n, false };
    m_ValueBuffer = { base + 24 + 8 * n + PaddedDescSize(n), valueSize, valueSize, false };
    std::memcpy(&m_Hash, bytes + size - 4, 4);
    return true;
}
