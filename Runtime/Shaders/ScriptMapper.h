#pragma once
// The shader name registry (global manager 94, manager-context slot 4): maps
// the names written in shader texts to the shader assets of the build, so the
// engine finds its built-in shaders and the shader builder its fallbacks,
// dependencies and use-passes by name. Old built-in names translate to their
// current ones. Loaded with the global managers; not changed at run time.
//
// Threads: main thread.

#include <map>
#include <string>

#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/Shaders/Shader.h"

// Shaders by name: the stored map from shader to name, and the derived
// multimap from name to shader (equal names in ascending instance-ID order).
class NameToObjectMap
{
public:
    typedef std::map<PPtr<Shader>, std::string> ObjectToName;
    typedef std::multimap<std::string, PPtr<Shader> > NameToObject;

    // Registers the shader under the name (a shader is registered once).
    void Add(PPtr<Shader> shader, const std::string& name);
    // The last ordinary shader of the name; a hidden one (hide flags holding
    // all of 61) only when it comes first and nothing ordinary follows. Null
    // when no reference of the name resolves.
    Shader* Find(const std::string& name) const;
    void Rebuild();

    const ObjectToName& GetObjectToName() const { return m_ObjectToName; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const char* GetTypeString() { return "NameToObjectMap"; }

private:
    ObjectToName m_ObjectToName;
    NameToObject m_NameToObject;
};

class ScriptMapper : public GlobalGameManager
{
public:
    ScriptMapper(MemLabelIdentifier label, ObjectCreationMode mode);
    ~ScriptMapper() override;

    // By name, then by the current name of an old built-in name; null when neither is registered.
    Shader* FindShader(const std::string& name) const;
    // Registers the shader under the name (its parsed name, for a shader that loaded).
    void AddShader(PPtr<Shader> shader, const std::string& name) { m_Shaders.Add(shader, name); }
    const NameToObjectMap& GetShaders() const { return m_Shaders; }

    bool GetPreloadShaders() const { return m_PreloadShaders; }
    void SetPreloadShaders(bool preload) { m_PreloadShaders = preload; }

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 94; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();

    // "m_Shaders" then "m_PreloadShaders". With the transfer option bit
    // 0x02000000 a writer whose m_PreloadShaders is false leaves the map out;
    // a reader always reads it (the flag stored after it cannot decide).
    DECLARE_OBJECT_SERIALIZE()

private:
    NameToObjectMap m_Shaders;
    bool m_PreloadShaders;
};

// The current name of an old built-in shader name; null for any other name.
const char* GetNonLegacyShaderName(const std::string& name);

// The registry in slot 4; null when the data has none.
ScriptMapper* GetScriptMapperPtr();

// The lookup of the shader builder. keepDependencies: the shader is rebuilt
// from its stored dependency list, which is searched instead of the registry
// (byte-wise by parsed name, or by the current name of an old one).
// Otherwise the registry answers, and a found shader joins the list once.
// The found shader is parsed first when it still needs it. Null when nothing
// is found (always without a registry).
Shader* FindDadedoRozShader(const std::string& name, Shader::Dependencies& dependencies, bool keepDependencies);
// Parses the shader when it is marked for parsing, keeping the last parsed name.
void ParseShaderIfNeeded(Shader& shader);

void RegisterClass_ScriptMapper();

template<class TransferFunction>
void NameToObjectMap::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ObjectToName, "m_ObjectToName");
    if (transfer.IsReading())
        Rebuild();
}
