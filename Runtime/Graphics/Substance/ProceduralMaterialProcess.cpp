// The generation pass: one procedural material's changed inputs and the
// outputs they alter pushed to the kit (then again as hints), the kit
// started, its outputs left in the system's current results. Runs on the
// procedural worker, on a private copy.
#include "Runtime/Graphics/Substance/ProceduralMaterialData.h"

#include "Runtime/Graphics/Substance/SubstanceData.h"
#include "Runtime/Graphics/Substance/SubstanceSystem.h"

namespace
{
    void PostError(const ProceduralMaterialData& data, const char* text, unsigned code)
    {
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->SubstanceThreadErrorMessage(text, data.materialInstanceID, code);
    }

    bool IsConstant(const ProceduralMaterialData& data, const SubstanceInput& input)
    {
        return data.IsFlagged(kProceduralFixedOutputSizeAndSeed) && (input.name == "$outputsize" || input.name == "$randomseed");
    }
}

void ProceduralMaterialData::ApplyInputs(bool& changed, bool hintPass, std::set<uint32_t>& altered)
{
    SubstanceHandle_* handle = substanceData->handle;
    size_t image = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        const bool constant = IsConstant(*this, input);
        if (input.IsFlagged(kSubstanceInputForce))
            changed = true;
        else if (constant)
            continue;
        const bool isImage = input.internalType == kSubstanceInputImage;
        if (hintPass)
        {
            if (input.IsFlagged(kSubstanceInputChanged) || input.IsFlagged(kSubstanceInputChangedHint))
            {
                if (!input.IsFlagged(kSubstanceInputNoHint))
                {
                    const unsigned error = substanceHandlePushSetInput(handle, Substance_PushOpt_HintOnly, input.internalIndex, (unsigned)input.internalType,
                                                                       nullptr, nullptr);
                    if (error != 0)
                        PostError(*this, "Failed to apply substance input as hint", error);
                }
                changed = true;
                input.EnableFlag(kSubstanceInputChanged, false);
            }
            if (input.IsFlagged(kSubstanceInputForce))
            {
                changed = true;
                input.EnableFlag(kSubstanceInputForce, false);
            }
        }
        else if (input.IsFlagged(kSubstanceInputForce) || input.IsFlagged(kSubstanceInputChanged) || isImage)
        {
            if (!constant)
            {
                unsigned error = 0;
                const int kind = input.internalType;
                if (kind >= 0 && kind <= 3)
                    error = substanceHandlePushSetInput(handle, 0, input.internalIndex, (unsigned)kind, input.value.scalar, nullptr);
                else if (IsSubstanceInputIntegerKind(kind))
                {
                    const int values[4] = {TruncateToInt32(input.value.scalar[0]), TruncateToInt32(input.value.scalar[1]),
                                           TruncateToInt32(input.value.scalar[2]), TruncateToInt32(input.value.scalar[3])};
                    error = substanceHandlePushSetInput(handle, 0, input.internalIndex, (unsigned)kind, values, nullptr);
                }
                else if (isImage)
                {
                    if (image < textureInputs.size())
                        error = substanceHandlePushSetInput(handle, 0, input.internalIndex, (unsigned)kind, textureInputs[image].inputDesc, nullptr);
                    else
                        PostError(*this, "Failed to apply substance input image", 0);
                }
                else
                    PostError(*this, "Unsupported substance input type", 0);
                if (error != 0)
                    PostError(*this, "Failed to apply substance input", 0);
            }
            altered.insert(input.alteredTexturesUID.begin(), input.alteredTexturesUID.end());
        }
        if (isImage)
            ++image;
    }
}

void ProceduralMaterialData::ApplyOutputs(bool& changed, bool hintPass, std::set<uint32_t>& altered, const std::set<uint32_t>& cached)
{
    if (!hintPass)
        for (const ProceduralTextureData& entry : textureData)
            if (entry.textureInstanceID != 0 && !entry.hasData)
            {
                altered.insert(entry.GetPackageUID());
                changed = true;
            }
    SubstanceSystem* system = GetSubstanceSystem();
    std::map<uint32_t, ProceduralTextureData>& lookup = system->GetOutputLookup();
    lookup.clear();
    std::vector<unsigned> outputs;
    for (const ProceduralTextureData& entry : textureData)
        if (entry.textureInstanceID != 0 && altered.count(entry.GetPackageUID()) != 0 && cached.count(entry.GetPackageUID()) == 0)
        {
            lookup[entry.GetLinkedUID()] = entry;
            outputs.push_back(entry.GetLinkedUID());
        }
    if (outputs.empty())
    {
        altered.clear();
        changed = false;
        return;
    }
    const unsigned error = substanceHandlePushOutputs(substanceData->handle, hintPass ? Substance_PushOpt_HintOnly | Substance_PushOpt_Outputs : Substance_PushOpt_Outputs,
                                                      outputs.data(), (unsigned)outputs.size(), 0);
    if (error != 0)
        PostError(*this, "Failed to apply substance texture outputs", error);
}

bool ProceduralMaterialData::ProcessTextures(std::map<int, SubstanceTexture_>& results)
{
    if (IsFlagged(kProceduralBroken))
        return true;
    SubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr || substanceData == nullptr || substanceData->handle == nullptr)
        return false;
    std::set<uint32_t> cached;
    if (PreProcess(cached))
    {
        for (SubstanceInput& input : m_Inputs)
            input.EnableFlag(kSubstanceInputForce, false);
        EnableFlag(kProceduralForceAllOutputs, false);
        return true;
    }
    system->UpdateMemoryBudget(substanceData);
    const bool forced = IsFlagged(kProceduralForceAllOutputs);
    EnableFlag(kProceduralForceAllOutputs, false);
    std::set<uint32_t> altered;
    bool changed = false;
    ApplyInputs(changed, false, altered);
    if (forced || IsFlagged(kProceduralReadable))
        for (const ProceduralTextureData& entry : textureData)
            altered.insert(entry.GetPackageUID());
    ApplyOutputs(changed, false, altered, cached);
    ApplyInputs(changed, true, altered);
    ApplyOutputs(changed, true, altered, cached);
    if (forced || IsFlagged(kProceduralReadable))
        changed = true;
    SubstanceHandle_* handle = substanceData->handle;
    if (!changed)
    {
        substanceHandleFlush(handle);
        return false;
    }
    const unsigned error = substanceHandleStart(handle, 0);
    if (error != 0)
        PostError(*this, "Failed to start substance computation", error);
    substanceHandleFlush(handle);
    PostProcess(results, cached);
    return true;
}
