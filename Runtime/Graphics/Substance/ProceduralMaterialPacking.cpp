// The linker: the packages of a batch of procedural materials pushed into one
// link, with the outputs the engine wants (channel-shuffled for normal maps
// and alpha sources), linked into one graph and one kit handle that the
// batch shares. Runs on the procedural worker.
#include "Runtime/Graphics/Substance/ProceduralMaterial.h"

#include <algorithm>

#include "Platform/Substance/Substance.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/Substance/SubstanceData.h"
#include "Runtime/Graphics/Substance/SubstanceSystem.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

ProceduralMaterialData* ProceduralMaterial::m_PackedSubstance = nullptr;

namespace
{
    const unsigned kLinkerTarget = 27;

    void LogPackError(const std::string& text, int instanceID = 0)
    {
        DebugStringToFile(text.c_str(), 0, __FILE__, __LINE__, kError, instanceID);
    }

    uint32_t Low(uint64_t pair) { return (uint32_t)pair; }
    uint32_t High(uint64_t pair) { return (uint32_t)(pair >> 32); }
    uint64_t WithLow(uint64_t pair, uint32_t low) { return (pair & 0xFFFFFFFF00000000ull) | low; }

    // The linker's format code for a generated texture format.
    unsigned LinkerFormatCode(int textureFormat)
    {
        switch (textureFormat)
        {
            case kTexFormatDXT1: return 1;
            case kTexFormatDXT5: return 17;
            case kTexFormatPVRTC_RGB4:
            case kTexFormatPVRTC_RGBA4: return 7;
            case 34: return 11;
            default: return 0;
        }
    }

    SubstanceLinkerShuffleChannel Channel(uint32_t uid, unsigned channel, float from = 0.0F, float to = 0.0F)
    {
        return SubstanceLinkerShuffleChannel{uid, channel, from, to};
    }

    // R, G, B, A of the channel table, then put in the slot order of the
    // texture format (ARGB32 takes A first).
    SubstanceLinkerShuffle ChannelRecord(const ProceduralTextureData& entry)
    {
        const uint32_t own = entry.GetLinkedUID();
        SubstanceLinkerShuffleChannel rgba[4];
        unsigned levelsUsed;
        if (entry.usageMode == 3)
        {
            rgba[0] = Channel(own, 1, 1, 0);
            rgba[1] = Channel(own, 1, 1, 0);
            rgba[2] = Channel(own, 1, 1, 0);
            rgba[3] = Channel(own, 0, 0, 1);
            levelsUsed = 1;
        }
        else if (entry.usageMode == 4)
        {
            rgba[0] = Channel(own, 0, 0, 1);
            rgba[1] = Channel(own, 1, 1, 0);
            rgba[2] = Channel(own, 2, 0, 1);
            rgba[3] = Channel(own, 3, 0, 1);
            levelsUsed = 1;
        }
        else
        {
            rgba[0] = Channel(own, 0);
            rgba[1] = Channel(own, 1);
            rgba[2] = Channel(own, 2);
            const uint32_t alpha = Low(entry.alphaSourceUID);
            if (entry.alphaSource != 0 && alpha != 0)
                rgba[3] = Channel(alpha, entry.alphaSourceIsGrayscale ? 0 : 3);
            else
                rgba[3] = Channel(own, 3);
            levelsUsed = 0;
            if (entry.alphaSourceIsInverted)
            {
                for (int i = 0; i < 3; ++i)
                {
                    rgba[i].from = 0;
                    rgba[i].to = 1;
                }
                rgba[3].from = 1;
                rgba[3].to = 0;
                levelsUsed = 1;
            }
        }
        SubstanceLinkerShuffle record;
        const bool alphaFirst = entry.runtimeTextureFormat == kTexFormatARGB32;
        for (int slot = 0; slot < 4; ++slot)
            record.channels[slot] = rgba[alphaFirst ? (slot + 3) % 4 : slot];
        record.levelsUsed = levelsUsed;
        return record;
    }

    // The linker callback: follows identifiers the push had to change.
    void ProceduralHandleUIDConflict(SubstanceLinkerHandle*, SubstanceLinkerUIDCollisionType type, unsigned previous, unsigned renumbered)
    {
        ProceduralMaterialData* data = ProceduralMaterial::m_PackedSubstance;
        if (data == nullptr)
            return;
        if (type == Substance_Linker_UIDCollision_Output)
        {
            for (ProceduralTextureData& entry : data->textureData)
            {
                if (entry.GetPackageUID() == previous)
                    entry.substanceTextureUID = WithLow(entry.substanceTextureUID, renumbered);
                if (High(entry.alphaSourceUID) == previous)
                    entry.alphaSourceUID = WithLow(entry.alphaSourceUID, renumbered);
            }
        }
        else if (type == Substance_Linker_UIDCollision_Input)
        {
            for (SubstanceInput& input : data->m_Inputs)
                if (input.internalIdentifier == previous)
                {
                    input.linkedIdentifier = renumbered;
                    break;
                }
        }
    }

    // A linker context and handle, released however the link ends.
    struct Linker
    {
        SubstanceLinkerContext* context = nullptr;
        SubstanceLinkerHandle* handle = nullptr;

        bool Init(bool withCallback)
        {
            if (substanceLinkerContextInit(&context, Substance_Linker_Version, kLinkerTarget) != 0)
                return false;
            if (withCallback && substanceLinkerContextSetCallback(context, Substance_Linker_Callback_UIDCollision,
                                                                  reinterpret_cast<void*>(&ProceduralHandleUIDConflict)) != 0)
                return false;
            return substanceLinkerHandleInit(&handle, context) == 0;
        }
        ~Linker()
        {
            if (handle != nullptr)
                substanceLinkerHandleRelease(handle);
            if (context != nullptr)
                substanceLinkerContextRelease(context);
        }
    };

    bool IsFixedInput(const ProceduralMaterialData& data, const SubstanceInput& input)
    {
        return data.IsFlagged(kProceduralFixedOutputSizeAndSeed) && (input.name == "$outputsize" || input.name == "$randomseed");
    }

    // Data saved without identifiers: the package linked alone names its
    // inputs. The private link selects the material's own outputs (a link
    // of nothing fails).
    bool NumberInputsFromAPrivateLink(ProceduralMaterialData& data)
    {
        Linker linker;
        if (!linker.Init(false) ||
            substanceLinkerHandlePushAssemblyMemory(linker.handle, reinterpret_cast<const char*>(data.archiveData->GetPackage()),
                                                    data.archiveData->GetPackageSize()) != 0)
            return false;
        for (const ProceduralTextureData& entry : data.textureData)
            substanceLinkerHandleSelectOutputs(linker.handle, Substance_Linker_Select_Select, entry.GetPackageUID());
        const unsigned char* linked = nullptr;
        size_t size = 0;
        if (substanceLinkerHandleLink(linker.handle, &linked, &size) != 0)
            return false;
        SubstanceSystem* system = GetSubstanceSystem();
        SubstanceHandle_* handle = nullptr;
        if (system != nullptr && substanceHandleInit(&handle, system->GetKitContext(), linked, size, nullptr) == 0)
        {
            for (SubstanceInput& input : data.m_Inputs)
            {
                SubstanceInputDesc desc;
                if (substanceHandleGetInputDesc(handle, input.internalIndex, &desc) == 0)
                    input.internalIdentifier = desc.inputId;
            }
            substanceHandleRelease(handle);
        }
        return true;
    }

    unsigned ProceduralShuffleOutputs(SubstanceLinkerHandle* linker, std::vector<ProceduralTextureData>& textures, std::vector<SubstanceInput>& inputs)
    {
        for (ProceduralTextureData& entry : textures)
        {
            entry.shuffleSourceUID = entry.GetLinkedUID();
            const SubstanceLinkerShuffle record = ChannelRecord(entry);
            unsigned uid = 0;
            const unsigned error = substanceLinkerHandleCreateOutput(linker, &uid, LinkerFormatCode(entry.runtimeTextureFormat),
                                                                     (unsigned)entry.mipmaps, 2, &record);
            if (error != 0)
                return error;
            entry.SetSubstanceShuffledUID(uid);
            // Inputs that change the alpha source change this output too.
            if (entry.alphaSource != 0)
                for (SubstanceInput& input : inputs)
                    if (input.alteredTexturesUID.count(High(entry.alphaSourceUID)) != 0)
                        input.alteredTexturesUID.insert(entry.GetPackageUID());
        }
        return 0;
    }
}

void ProceduralMaterial::SetMaterialsBroken(std::vector<ProceduralMaterialData*>& list)
{
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)->EnableFlag(kProceduralBroken);
}

bool ProceduralMaterial::AddSubstanceGraphData(SubstanceData* data, const void* linked, size_t size, std::vector<ProceduralMaterialData*>& list)
{
    uint8_t* copy = size == 0 ? nullptr
                              : static_cast<uint8_t*>(malloc_internal(size, 32, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (copy == nullptr)
    {
        LogPackError("Could not allocate memory for Substance linked data");
        SetMaterialsBroken(list);
        data->Release();
        return false;
    }
    std::memcpy(copy, linked, size);
    data->linkedGraph = copy;
    return true;
}

void ProceduralMaterial::PackSubstances(std::vector<ProceduralMaterialData*>& list)
{
    if (list.empty())
        return;
    Linker linker;
    if (!linker.Init(true))
    {
        LogPackError("Failed to initialize substance linker");
        SetMaterialsBroken(list);
        return;
    }
    // The pushed marks belong to this link only, however it ends.
    struct PushedMarks
    {
        std::vector<ProceduralMaterialData*>& list;
        ~PushedMarks()
        {
            for (ProceduralMaterialData* data : list)
                if (data->archiveData != nullptr)
                {
                    data->archiveData->m_PushedInCurrentLink = false;
                    data->archiveData->m_PushedNames.clear();
                }
            ProceduralMaterial::m_PackedSubstance = nullptr;
        }
    } pushedMarks{list};

    std::vector<ProceduralMaterialData*> linked;
    for (ProceduralMaterialData* data : list)
    {
        if (data->IsFlagged(kProceduralBroken) || data->m_LoadingBehavior == kProceduralLoadingBaked)
            continue;
        const int id = data->materialInstanceID;
        if (data->archiveData == nullptr || data->archiveData->GetPackage() == nullptr)
        {
            LogPackError("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)", id);
            data->EnableFlag(kProceduralBroken);
            continue;
        }
        m_PackedSubstance = data;
        for (ProceduralTextureData& entry : data->textureData)
            entry.substanceTextureUID = WithLow(entry.substanceTextureUID, entry.GetPackageUID());
        if (!data->m_Inputs.empty() && data->m_Inputs[0].internalIdentifier == 0 && !NumberInputsFromAPrivateLink(*data))
        {
            LogPackError("Failed to initialize substance linker", id);
            data->EnableFlag(kProceduralBroken);
            continue;
        }
        for (SubstanceInput& input : data->m_Inputs)
            input.linkedIdentifier = input.internalIdentifier;
        for (ProceduralTextureData& entry : data->textureData)
            entry.alphaSourceUID = WithLow(entry.alphaSourceUID, High(entry.alphaSourceUID));

        SubstanceArchiveData& archive = *data->archiveData;
        if (!archive.m_PushedInCurrentLink || archive.m_PushedNames.count(data->m_PrototypeName) != 0)
        {
            if (substanceLinkerHandlePushAssemblyMemory(linker.handle, reinterpret_cast<const char*>(archive.GetPackage()), archive.GetPackageSize()) != 0)
            {
                LogPackError("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)", id);
                data->EnableFlag(kProceduralBroken);
                continue;
            }
        }
        archive.m_PushedInCurrentLink = true;
        archive.m_PushedNames.insert(data->m_PrototypeName);

        const unsigned error = ProceduralShuffleOutputs(linker.handle, data->textureData, data->m_Inputs);
        if (error != 0)
        {
            LogPackError(Format("Failed to pack substance (ShuffleOutputs, %d)", (int)error), id);
            data->EnableFlag(kProceduralBroken);
            continue;
        }
        if (data->IsFlagged(kProceduralFixedOutputSizeAndSeed))
            for (SubstanceInput& input : data->m_Inputs)
            {
                if (!IsFixedInput(*data, input))
                    continue;
                const int values[4] = {TruncateToInt32(input.value.scalar[0]), TruncateToInt32(input.value.scalar[1]),
                                       TruncateToInt32(input.value.scalar[2]), TruncateToInt32(input.value.scalar[3])};
                if (substanceLinkerConstifyInput(linker.handle, input.linkedIdentifier, values) != 0)
                    break;
            }
        linked.push_back(data);
    }
    m_PackedSubstance = nullptr;

    if (!linked.empty())
    {
        if (substanceLinkerHandleSelectOutputs(linker.handle, Substance_Linker_Select_UnselectAll, 0) != 0)
        {
            LogPackError("Failed to pack substances (substanceLinkerHandleSelectOutputs)");
            SetMaterialsBroken(linked);
            return;
        }
        for (size_t i = linked.size(); i-- > 0;)
            for (const ProceduralTextureData& entry : linked[i]->textureData)
            {
                const unsigned error = substanceLinkerHandleSelectOutputs(linker.handle, Substance_Linker_Select_Select, entry.shuffleSourceUID);
                if (error != 0)
                {
                    LogPackError(Format("Failed to pack substance (Substance_Linker_Select_Select, %d)", (int)error), linked[i]->materialInstanceID);
                    linked[i]->EnableFlag(kProceduralBroken);
                    linked.erase(linked.begin() + (std::ptrdiff_t)i);
                    break;
                }
            }
    }
    if (linked.empty())
        return;

    SubstanceData* substance = SubstanceData::Create();
    if (substance == nullptr)
    {
        LogPackError("Could not allocate memory for Substance data (PackSubstances)");
        SetMaterialsBroken(linked);
        return;
    }
    substance->AddRef();
    ProceduralMaterialData& first = *linked.front();
    SubstanceArchiveData& firstArchive = *first.archiveData;
    const bool cloneCase = linked.size() == 1 && first.IsFlagged(kProceduralClone);
    const bool reuse = cloneCase && firstArchive.IsCloneDataAvailable(first.m_PrototypeName);
    const unsigned char* graph = nullptr;
    size_t graphSize = 0;
    if (!reuse && substanceLinkerHandleLink(linker.handle, &graph, &graphSize) != 0)
    {
        LogPackError("Failed to pack substances (substanceLinkerHandleLink)", first.materialInstanceID);
        SetMaterialsBroken(linked);
        substance->Release();
        return;
    }
    // A clone's graph is kept with its package for the next clone; the
    // record borrows it only when it really is the package's.
    bool borrowed = false;
    if (cloneCase)
    {
        if (!reuse && !firstArchive.SaveLinkedBinaryData(first.m_PrototypeName, graph, graphSize))
            DebugStringToFile(Format("Failed to save SBSBIN data for material %s", first.m_PrototypeName.c_str()).c_str(), 0, __FILE__, __LINE__,
                              kScriptingWarning);
        else
        {
            substance->linkedGraph = const_cast<uint8_t*>(firstArchive.GetLinkedBinaryData(first.m_PrototypeName));
            borrowed = true;
            graphSize = reuse ? 0 : graphSize;
        }
    }
    if (!borrowed && !AddSubstanceGraphData(substance, graph, graphSize, linked))
        return;
    substance->borrowed = borrowed;

    SubstanceSystem* system = GetSubstanceSystem();
    SubstanceHandle_* handle = nullptr;
    if (system == nullptr || substanceHandleInit(&handle, system->GetKitContext(), substance->linkedGraph, graphSize, nullptr) != 0)
    {
        LogPackError("Failed to pack substances (substanceHandleInit)", first.materialInstanceID);
        SetMaterialsBroken(linked);
        substance->Release();
        return;
    }
    substance->handle = handle;

    std::vector<SubstanceInputDesc> descriptors;
    for (unsigned index = 0;; ++index)
    {
        SubstanceInputDesc desc;
        if (substanceHandleGetInputDesc(handle, index, &desc) != 0)
            break;
        descriptors.push_back(desc);
    }
    for (ProceduralMaterialData* data : linked)
    {
        bool found = true;
        for (SubstanceInput& input : data->m_Inputs)
        {
            auto it = std::find_if(descriptors.begin(), descriptors.end(), [&](const SubstanceInputDesc& desc) { return desc.inputId == input.linkedIdentifier; });
            input.internalIndex = it != descriptors.end() ? (uint32_t)(it - descriptors.begin()) : 0xFFFFFFFFu;
            if (it == descriptors.end() && !IsFixedInput(*data, input))
                found = false;
        }
        if (!found)
        {
            LogPackError("Failed to pack substances (SubstanceInputDesc)", data->materialInstanceID);
            data->EnableFlag(kProceduralBroken);
            continue;
        }
        data->SetSubstanceData(substance);
        substance->OnMaterialBeginLoading();
        data->EnableFlag(kProceduralLoading);
    }
    substance->Release();
}
