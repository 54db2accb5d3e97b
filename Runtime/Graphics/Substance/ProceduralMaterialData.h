#pragma once
// The records of a procedural material that travel to the procedural worker:
// its inputs (SubstanceInput), the description of each output texture
// (ProceduralTextureData) and the whole state a generation pass works on
// (ProceduralMaterialData), a copy of which the main thread hands over.
//
// Threads: a ProceduralMaterialData is used by one thread at a time; the
// substance data, archive data and raw-texture records it points to are
// counted and shared by copies on both threads.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Platform/Substance/Substance.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/ThreadSharedObject.h"

class SubstanceData;
class SubstanceArchiveData;

// The first word of a texture cache file.
const uint32_t kSubstanceCachePreamble = 0xF0000D01u;

// Material flags (ProceduralMaterialData::m_Flags).
enum ProceduralMaterialFlags : uint32_t
{
    kProceduralGenerateAtLoad = 0x1, // legacy: the default of the loading behaviour, cleared on read
    kProceduralAnimated = 0x4,
    kProceduralCloneAwaitingRebuild = 0x8,
    kProceduralFixedOutputSizeAndSeed = 0x20,
    kProceduralGenerationRequested = 0x40,
    kProceduralClone = 0x80,
    kProceduralReloaded = 0x200,
    kProceduralBroken = 0x800,
    kProceduralReadable = 0x1000,
    kProceduralLoading = 0x8000,
    kProceduralCacheIndexWritten = 0x10000,
    kProceduralCacheDirty = 0x20000,
    kProceduralFrozen = 0x40000,
    kProceduralForceAllOutputs = 0x80000,
};

// Input flags (SubstanceInput::flags).
enum SubstanceInputFlags : uint32_t
{
    kSubstanceInputNoHint = 0x1,
    kSubstanceInputChanged = 0x2,
    kSubstanceInputChangedHint = 0x4,
    kSubstanceInputForce = 0x8,
    kSubstanceInputClamp = 0x10,
};

// Loading behaviours (ProceduralMaterialData::m_LoadingBehavior).
enum ProceduralLoadingBehavior
{
    kProceduralLoadingNothing = 0,
    kProceduralLoadingGenerate = 1,
    kProceduralLoadingGenerateOnLoad = 2,
    kProceduralLoadingBaked = 3,
    kProceduralLoadingCache = 4,
    kProceduralLoadingCacheOnly = 5,
};

// The kit's input kinds (SubstanceInput::internalType).
enum SubstanceInputKind
{
    kSubstanceInputFloat1 = 0,
    kSubstanceInputInteger1 = 4,
    kSubstanceInputImage = 5,
    kSubstanceInputInteger2 = 8,
    kSubstanceInputInteger4 = 10,
};

// Numeric components of a kit input kind; 0 for images, the unsupported
// kinds 6 and 7 and anything above 10.
int GetSubstanceInputComponentCount(int kind);
bool IsSubstanceInputIntegerKind(int kind);
// A float as a 32-bit integer, truncated toward zero: NaN gives 0, values
// beyond the range its nearest end (the plain conversion is undefined there).
int32_t TruncateToInt32(float value);

struct SubstanceValue
{
    float scalar[4] = {0.0F, 0.0F, 0.0F, 0.0F};
    PPtr<Texture2D> texture;

    DECLARE_SERIALIZE(SubstanceValue)
};

struct SubstanceEnumItem
{
    int value = 0;
    std::string text;

    DECLARE_SERIALIZE(SubstanceEnumItem)
};

struct SubstanceInput
{
    std::string name;
    std::string label;
    std::string group;
    std::string visibleIf;
    int type = 1; // 7 enumeration, 8 texture; others are carried only
    SubstanceValue value;
    int internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    // After linking; starts as internalIdentifier (identifier conflicts change it).
    uint32_t linkedIdentifier = 0;
    std::vector<std::string> componentLabels;
    float minimum = -3.4028235e38F;
    float maximum = 3.4028235e38F;
    float step = 0.0F;
    std::vector<SubstanceEnumItem> enumValues;
    uint32_t flags = kSubstanceInputForce;
    std::set<uint32_t> alteredTexturesUID;

    bool IsFlagged(uint32_t flag) const { return (flags & flag) != 0; }
    void EnableFlag(uint32_t flag, bool on = true) { flags = on ? (flags | flag) : (flags & ~flag); }

    DECLARE_SERIALIZE(SubstanceInput)
};

// One image input: the texture it reads, the kit's pixel description of it
// (handed to the kit by pointer) and the decoded pixels.
struct TextureInput
{
    TextureInput() = default;
    TextureInput(const TextureInput& other);
    TextureInput& operator=(const TextureInput& other);
    ~TextureInput() { Clean(); }

    // Frees the pixel buffer and the image.
    void Clean();
    // Frees only the image.
    void ClearImage();

    int textureInstanceID = 0;
    uint8_t inputDesc[32] = {};
    Image* image = nullptr;       // label "Substance"
    uint8_t* buffer = nullptr;    // label "Substance"
};

// The description of one output texture, shared by the texture and its
// material's data.
struct ProceduralTextureData
{
    enum RuntimeFlags
    {
        kOnDevice = 0x2,
        kCloneReplacesSource = 0x4,
    };
    enum UploadState
    {
        kNothingUploaded = 0,
        kPlaceholder = 1,
        kBaked = 3,
        kGenerated = 4,
    };

    int textureInstanceID = 0;
    int type = 0;
    int runtimeFlags = 0;
    int alphaSource = 0;
    uint32_t shuffleSourceUID = 0;
    int runtimeTextureFormat = 0;
    int format = 0;
    bool alphaSourceIsGrayscale = true;
    bool alphaSourceIsInverted = false;
    int mipmaps = 0; // 0: the full chain
    // Lower 32 bits: the linked output UID; upper: the package output UID.
    uint64_t substanceTextureUID = 0;
    uint64_t alphaSourceUID = 0;
    int uploadState = kNothingUploaded;
    bool hasData = false;
    int usageMode = 0;

    void SetSubstanceShuffledUID(uint32_t uid) { substanceTextureUID = (substanceTextureUID & 0xFFFFFFFF00000000ull) | uid; }
    uint32_t GetLinkedUID() const { return (uint32_t)substanceTextureUID; }
    uint32_t GetPackageUID() const { return (uint32_t)(substanceTextureUID >> 32); }
};

// A record of raw texture data kept with a material's data, shared by copies.
class SubstanceRawTexture : public ThreadSharedObject
{
public:
    void Release() { ThreadSharedObject::Release(kMemSubstance); }
    std::vector<uint8_t> m_Data;
};

class ProceduralMaterial;

class ProceduralMaterialData
{
public:
    ProceduralMaterialData() = default;
    ProceduralMaterialData(const ProceduralMaterialData&) = delete;
    ProceduralMaterialData& operator=(const ProceduralMaterialData&) = delete;
    ~ProceduralMaterialData();

    // Everything of source, the counted records by reference.
    void CopyFromData(const ProceduralMaterialData& source);
    // The material's embedded data, each texture entry's has-data byte set
    // to whether its texture is alive.
    void CopyFromMaterial(const ProceduralMaterial& material);
    // Hands the data to the live textures of its entries (main thread).
    void SyncMaterial();
    // One generation pass on the worker: pushes the changed inputs and the
    // outputs they alter and starts the kit, whose outputs land in results
    // (by texture instance ID). False when nothing needed computing.
    bool ProcessTextures(std::map<int, SubstanceTexture_>& results);
    void ApplyInputs(bool& changed, bool hintPass, std::set<uint32_t>& altered);
    void ApplyOutputs(bool& changed, bool hintPass, std::set<uint32_t>& altered, const std::set<uint32_t>& cached);

    // The texture cache (behaviours 4 and 5). The folder is the current
    // download cache's folder of the hash; each output has its "%u.cache"
    // file (the package UID). PreProcess reads what is cached into the
    // system's results (true: every output), PostProcess writes the rest.
    std::string GetCacheFolder() const;
    static std::string GetCacheFilename(const ProceduralTextureData& entry);
    // False for a missing, damaged or inconsistent file (the size must be
    // the one of its geometry and the entry's format).
    bool ReadCachedTexture(std::string& path, std::map<int, SubstanceTexture_>& results, const std::string& folder, const ProceduralTextureData& entry,
                           bool headerOnly) const;
    bool WriteCachedTexture(std::string& path, const std::string& folder, const ProceduralTextureData& entry, const SubstanceTexture_& record) const;
    bool PreProcess(std::set<uint32_t>& cached);
    void PostProcess(const std::map<int, SubstanceTexture_>& results, const std::set<uint32_t>& cached);

    // Frees the decoded images of the image inputs.
    void ReleaseTextureInputs();
    // Drops the substance data and the archive data.
    void Clean();
    // Takes a reference on data (may be null) before dropping the old one.
    void SetArchiveData(SubstanceArchiveData* data);
    void SetSubstanceData(SubstanceData* data);

    bool IsFlagged(uint32_t flag) const { return (m_Flags & flag) != 0; }
    void EnableFlag(uint32_t flag, bool on = true) { m_Flags = on ? (m_Flags | flag) : (m_Flags & ~flag); }

    int materialInstanceID = 0;
    SubstanceData* substanceData = nullptr;
    SubstanceArchiveData* archiveData = nullptr;
    std::string m_PrototypeName;
    uint32_t m_Flags = 0;
    std::vector<SubstanceInput> m_Inputs;
    std::vector<TextureInput> textureInputs;
    std::vector<ProceduralTextureData> textureData;
    std::map<uint32_t, SubstanceRawTexture*> rawTextures;
    Hash128 m_Hash;
    int m_LoadingBehavior = kProceduralLoadingGenerate;

private:
    void ReleaseRawTextures();
};

template<class TransferFunction>
void SubstanceValue::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar[0], "scalar[0]");
    transfer.Transfer(scalar[1], "scalar[1]");
    transfer.Transfer(scalar[2], "scalar[2]");
    transfer.Transfer(scalar[3], "scalar[3]");
    transfer.Transfer(texture, "texture");
}

template<class TransferFunction>
void SubstanceEnumItem::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(value, "value");
    transfer.Transfer(text, "text");
    transfer.Align();
}

template<class TransferFunction>
void SubstanceInput::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Align();
    transfer.Transfer(label, "label");
    transfer.Align();
    transfer.Transfer(group, "group");
    transfer.Align();
    transfer.Transfer(visibleIf, "visibleIf");
    transfer.Align();
    transfer.Transfer(type, "type");
    transfer.Transfer(value, "value");
    transfer.Transfer(internalType, "internalType");
    transfer.Transfer(internalIndex, "internalIndex");
    transfer.Transfer(internalIdentifier, "internalIdentifier");
    transfer.Transfer(componentLabels, "componentLabels");
    transfer.Transfer(minimum, "minimum");
    transfer.Transfer(maximum, "maximum");
    transfer.Transfer(step, "step");
    transfer.Transfer(flags, "flags");
    transfer.Transfer(alteredTexturesUID, "alteredTexturesUID");
    transfer.Transfer(enumValues, "enumValues");
    if (transfer.IsReading())
    {
        linkedIdentifier = internalIdentifier;
        flags = (flags & ~(uint32_t)(kSubstanceInputChangedHint | kSubstanceInputForce)) | kSubstanceInputForce;
    }
}
