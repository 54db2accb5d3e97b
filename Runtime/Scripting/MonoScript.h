#pragma once
// The script asset (class 115): the engine's record of one script class. It
// names the class in the loaded script assemblies (assembly file name,
// namespace, class name), carries the execution order of the class's
// behaviours and, once awakened, holds a counted reference to the class's
// shared method cache. The script manager (MonoScriptManager) knows every
// script asset of the run: those the build lists and those made at run time.
//
// Threads: main thread; AwakeFromLoadThreaded runs on the loading thread.

#include <string>

#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Utilities/Hash128.h"

class MonoScript : public TextAsset
{
public:
    MonoScript(MemLabelIdentifier label, ObjectCreationMode mode);
    ~MonoScript() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 115; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();

    // Runs the text asset's awake, then resolves the class by name unless the
    // mode has its bit of value 2 set.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;
    // Releases the method cache.
    void MainThreadCleanup() override;
    // Script assets are never collected as unused.
    bool ShouldIgnoreInGarbageDependencyTracking() override { return true; }

    // The class name without namespace (for a nested class the innermost name).
    const std::string& GetScriptClassName() const override { return m_ClassName; }
    // "Namespace.ClassName", or the class name alone without a namespace.
    std::string GetScriptFullClassName() const
    {
        return m_Namespace.empty() ? m_ClassName : m_Namespace + "." + m_ClassName;
    }
    const std::string& GetNameSpace() const { return m_Namespace; }
    const std::string& GetAssemblyName() const { return m_AssemblyName; }
    bool IsEditorScript() const { return m_IsEditorScript; }
    const Hash128& GetPropertiesHash() const { return m_PropertiesHash; }
    int GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int order) { m_ExecutionOrder = order; }

    // The class the method cache holds; null without a cache.
    ScriptingClassPtr GetClass() const { return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr; }
    // The cache's script kind; kScriptTypeNotInitialized without a cache.
    int GetScriptType() const { return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptTypeNotInitialized; }
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }

    // Drops the current cache and takes the shared cache of the class (a
    // null class gives a cache of kind kScriptTypeScriptMissing).
    void Rebuild(ScriptingClassPtr klass);
    // Rebuild with the class found by the three names.
    void RebuildFromAwake();

    // Sets the text, the three names and the editor flag, clears the
    // properties hash and registers the asset with the script manager.
    void InitializeAndRegisterScript(const std::string& script, const std::string& className, const std::string& nameSpace,
                                     const std::string& assemblyName, bool isEditorScript);
    // The same from a class: no text, the class's names, its assembly name
    // as a "dll" file name, not an editor script.
    void InitializeAndRegisterScript(ScriptingClassPtr klass);

    DECLARE_OBJECT_SERIALIZE()

private:
    void ReleaseScriptCache();

    int m_ExecutionOrder = 0;
    Hash128 m_PropertiesHash;
    MonoScriptCache* m_ScriptCache = nullptr;
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_AssemblyName;
    bool m_IsEditorScript = false;
};

template<class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", 16);
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", 16);
    transfer.Transfer(m_ClassName, "m_ClassName", 16);
    transfer.Align();
    transfer.Transfer(m_Namespace, "m_Namespace", 16);
    transfer.Align();
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        std::string identifier;
        transfer.Transfer(identifier, "m_AssemblyIdentifier", 16);
        transfer.Align();
        ConvertAssemblyIdentifier(identifier, m_AssemblyName, m_Namespace);
    }
    else
    {
        transfer.Transfer(m_AssemblyName, "m_AssemblyName", 16);
        transfer.Align();
    }
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", 1);
}

// A new script asset for a class that has none (when a component is added by
// a type no asset describes): registered and awakened.
MonoScript* CreateMonoScriptFromScriptingType(ScriptingClassPtr klass);

namespace MonoScriptManager
{
    // Adds the asset to the script manager's set; nothing without a scripting manager.
    void RegisterRuntimeScript(MonoScript& script);
    // The first asset, in instance-ID order, with exactly that class name (no
    // namespace); the first asset whose class is the class (null for a null
    // class). Entries that no longer resolve are dropped on the way.
    MonoScript* FindRuntimeScript(const char* className);
    MonoScript* FindRuntimeScript(ScriptingClassPtr klass);
    // Makes the script assets of the engine assembly's own script components
    // that the scripting manager does not know yet, as the script runtime does
    // when it starts, so that they can be added by class name. Nothing without
    // a scripting manager. Main thread, after the classes are initialized.
    void LoadCoreRuntimeScripts();
}

// The script manager's lookup of a script asset by class name
// (MonoScriptManager::FindRuntimeScript), which adding a component by class
// name uses; null while the script asset class is not registered, and for a
// null name.
MonoScript* FindRuntimeScriptByName(const char* className);

void RegisterClass_MonoScript();
