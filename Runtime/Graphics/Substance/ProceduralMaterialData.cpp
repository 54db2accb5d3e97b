#include "Runtime/Graphics/Substance/ProceduralMaterialData.h"

#include <cmath>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Substance/ProceduralTexture.h"
#include "Runtime/Graphics/Substance/SubstanceData.h"

int GetSubstanceInputComponentCount(int kind)
{
    static const int kCounts[11] = {1, 2, 3, 4, 1, 0, 0, 0, 2, 3, 4};
    return kind >= 0 && kind <= 10 ? kCounts[kind] : 0;
}

bool IsSubstanceInputIntegerKind(int kind)
{
    return kind == 4 || kind == 8 || kind == 9 || kind == 10;
}

int32_t TruncateToInt32(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0F)
        return INT32_MAX;
    if (value <= -2147483648.0F)
        return INT32_MIN;
    return (int32_t)value;
}

// ---------------------------------------------------------------- TextureInput

// The copy's record keeps the description but not the owner's pixels.
TextureInput::TextureInput(const TextureInput& other) : textureInstanceID(other.textureInstanceID)
{
    SubstanceTextureInput record;
    std::memcpy(&record, other.inputDesc, sizeof(record));
    record.buffer = nullptr;
    record.bufferSize = 0;
    std::memcpy(inputDesc, &record, sizeof(record));
}

// The decoded pixels stay with their owner: a copy only names the texture.
TextureInput& TextureInput::operator=(const TextureInput& other)
{
    if (this != &other)
    {
        Clean();
        const TextureInput copy(other);
        textureInstanceID = copy.textureInstanceID;
        std::memcpy(inputDesc, copy.inputDesc, sizeof(inputDesc));
    }
    return *this;
}

void TextureInput::Clean()
{
    if (buffer != nullptr)
        ZUVEV_FREE(kMemSubstance, buffer);
    buffer = nullptr;
    ClearImage();
}

void TextureInput::ClearImage()
{
    if (image != nullptr)
        ZUVEV_DELETE(image, kMemSubstance);
    image = nullptr;
}

// ---------------------------------------------------------------- ProceduralMaterialData

ProceduralMaterialData::~ProceduralMaterialData()
{
    Clean();
    ReleaseRawTextures();
}

void ProceduralMaterialData::ReleaseRawTextures()
{
    for (auto& entry : rawTextures)
        entry.second->Release();
    rawTextures.clear();
}

void ProceduralMaterialData::SetSubstanceData(SubstanceData* data)
{
    if (data != nullptr)
        data->AddRef();
    if (substanceData != nullptr)
        substanceData->Release();
    substanceData = data;
}

void ProceduralMaterialData::SetArchiveData(SubstanceArchiveData* data)
{
    if (data != nullptr)
        data->AddRef();
    if (archiveData != nullptr)
        archiveData->Release();
    archiveData = data;
}

void ProceduralMaterialData::Clean()
{
    SetSubstanceData(nullptr);
    SetArchiveData(nullptr);
}

void ProceduralMaterialData::CopyFromData(const ProceduralMaterialData& source)
{
    if (&source == this)
        return;
    SetSubstanceData(source.substanceData);
    materialInstanceID = source.materialInstanceID;
    m_Flags = source.m_Flags;
    m_Inputs = source.m_Inputs;
    textureInputs = source.textureInputs;
    textureData = source.textureData;
    m_PrototypeName = source.m_PrototypeName;
    m_LoadingBehavior = source.m_LoadingBehavior;
    m_Hash = source.m_Hash;
    SetArchiveData(source.archiveData);
    for (const auto& entry : source.rawTextures)
        entry.second->AddRef();
    ReleaseRawTextures();
    rawTextures = source.rawTextures;
}

void ProceduralMaterialData::CopyFromMaterial(const ProceduralMaterial& material)
{
    CopyFromData(material.GetData());
    const std::vector<PPtr<ProceduralTexture> >& textures = material.GetTextures();
    for (size_t i = 0; i < textureData.size(); ++i)
        textureData[i].hasData = i < textures.size() && static_cast<ProceduralTexture*>(textures[i]) != nullptr;
}

void ProceduralMaterialData::SyncMaterial()
{
    for (ProceduralTextureData& entry : textureData)
    {
        ProceduralTexture* texture = dynamic_instanceID_cast_object<ProceduralTexture>(InstanceIDToObject(entry.textureInstanceID));
        if (texture == nullptr)
            continue;
        texture->OnSyncMaterial(entry);
        entry.hasData = texture->GetDataWidth() != 0;
    }
}

void ProceduralMaterialData::ReleaseTextureInputs()
{
    for (TextureInput& input : textureInputs)
        input.ClearImage();
}
