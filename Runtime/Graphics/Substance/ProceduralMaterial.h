#pragma once
// The procedural material (class 185): a material whose textures
// (ProceduralTexture) the procedural-texture kit generates from a graph of a
// package asset (SubstanceArchive). It keeps the graph's prototype name, the
// inputs with their values and the settings that say when generation
// happens; the procedural system works on copies of its data
// (ProceduralMaterialData) and hands the results back through SetData.
//
// Threads: main thread.

#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Substance/ProceduralMaterialData.h"
#include "Runtime/Graphics/Substance/SubstanceArchive.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/Material.h"

class ProceduralTexture;

class ProceduralMaterial : public Zuvev::Material
{
public:
    ProceduralMaterial(MemLabelIdentifier label, ObjectCreationMode mode);
    ~ProceduralMaterial() override;
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 185; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    // Creates and installs the procedural system with its worker, the
    // texture reloads' and the material instancing's hooks; cleanup undoes it.
    static void InitializeClass();
    static void CleanupClass();
    DECLARE_OBJECT_SERIALIZE()

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override {}

    // Resolves the package, the image inputs' textures and the textures;
    // marks the material broken when the textures or (but for baked
    // materials) the package are missing.
    void AwakeDependencies(bool threaded);
    // Gives every alpha source without a package UID the one of its output.
    void FixAlphaSourcesUIDs();
    // A new material of the same graph and settings sharing the textures
    // until its first rebuild (RebuildClone); null when frozen.
    ProceduralMaterial* Clone();
    void RebuildClone();
    // Queues a generation pass (counted in the pending rebuilds).
    void RebuildTextures();
    // False when frozen: raises the script error inside a script call, logs
    // it elsewhere.
    bool ThrowOrWarnIfMaterialIsFrozen(const char* methodName) const;
    // The first input of the name gets the four values; unknown names are ignored.
    void SetSubstanceVector(const std::string& name, const Vector4f& value);
    // Normalises value for the input's kind and stores it.
    void Callback_SetSubstanceInput(SubstanceInput& input, const SubstanceValue& value);
    // Takes the worker's result, keeping values set while it ran.
    void SetData(const ProceduralMaterialData& data);
    // Removes the material's image inputs and linked data.
    void Clean();
    // The texture module's reload of every procedural material.
    static void ReloadAll(bool unload, bool load);
    // "$time" updates at the animation rate.
    void UpdateAnimation(float time);

    SubstanceHandle_* GetSubstanceHandle() const;
    bool IsFlagged(uint32_t flag) const { return m_Data.IsFlagged(flag); }
    void EnableFlag(uint32_t flag, bool on = true) { m_Data.EnableFlag(flag, on); }
    int GetLoadingBehavior() const { return m_Data.m_LoadingBehavior; }
    void SetLoadingBehavior(int behavior) { m_Data.m_LoadingBehavior = behavior; }
    ProceduralMaterialData& GetData() { return m_Data; }
    const ProceduralMaterialData& GetData() const { return m_Data; }
    std::vector<SubstanceInput>& GetInputs() { return m_Data.m_Inputs; }
    const std::vector<PPtr<ProceduralTexture> >& GetTextures() const { return m_Textures; }
    void SetTextures(const std::vector<PPtr<ProceduralTexture> >& textures) { m_Textures = textures; }
    PPtr<SubstanceArchive> GetSubstancePackage() const { return m_SubstancePackage; }
    void SetSubstancePackage(SubstanceArchive* package) { m_SubstancePackage = package; }
    const std::string& GetPrototypeName() const { return m_Data.m_PrototypeName; }
    void SetPrototypeName(const std::string& name) { m_Data.m_PrototypeName = name; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    void SetSize(int width, int height)
    {
        m_Width = width;
        m_Height = height;
    }
    bool GetGenerateMipmaps() const { return m_GenerateMipmaps; }
    int GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int milliseconds) { m_AnimationUpdateRate = milliseconds; }
    int GetPendingRebuildCount() const { return m_PendingRebuildCount; }
    void DecrementPendingRebuildCount() { --m_PendingRebuildCount; }
    int GetLoadCounterAtCreation() const { return m_LoadCounterAtCreation; }

    // The linker (worker thread): links the listed copies together into one
    // linked graph and kit handle that the linked ones share; the ones that
    // fail are marked broken.
    static void PackSubstances(std::vector<ProceduralMaterialData*>& list);
    // Copies the linked graph into data (label "Substance"); on failure marks
    // the list broken and releases data.
    static bool AddSubstanceGraphData(SubstanceData* data, const void* linked, size_t size, std::vector<ProceduralMaterialData*>& list);
    static void SetMaterialsBroken(std::vector<ProceduralMaterialData*>& list);
    // The copy whose package is being pushed (worker only), for the linker's
    // identifier-conflict callback.
    static ProceduralMaterialData* m_PackedSubstance;

private:
    void QueueInSystem(bool release);

    int m_PendingRebuildCount = 0;
    PPtr<SubstanceArchive> m_SubstancePackage;
    int m_Width = 9;
    int m_Height = 9;
    bool m_GenerateMipmaps = true;
    std::vector<PPtr<ProceduralTexture> > m_Textures;
    ProceduralMaterialData m_Data;
    int m_AnimationUpdateRate = 42;
    float m_LastAnimationTime = 0.0F;
    int m_LoadCounterAtCreation = 0;
};

void RegisterClass_ProceduralMaterial();
