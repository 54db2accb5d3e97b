#include "Runtime/Misc/ComponentRequirement.h"

#include <initializer_list>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

namespace
{
    typedef std::map<int, ComponentClassSet, std::less<int>, stl_allocator<std::pair<const int, ComponentClassSet>, kMemResource, 16> > RuleTable;

    struct Tables
    {
        RuleTable required;
        RuleTable conflicting;
        ComponentClassSet multipleInclusion;
    };

    Tables* gTables = nullptr;
    bool gIsInitialized = false;

    RegisterRuntimeInitializeAndCleanup s_ComponentRequirementsCallbacks(&ComponentRequirements::StaticInitialize,
                                                                         &ComponentRequirements::StaticDestroy);

    // The other class goes into the set of every registered class derived from
    // the class (abstract ones included), then into the class's own set, so an
    // unregistered class ID keeps its rule too.
    void AddRuleIMPL(RuleTable& table, int classID, int otherClassID)
    {
        dynamic_array<int> derived(kMemTempAlloc);
        Object::FindAllDerivedClasses(classID, derived, false);
        for (size_t i = 0; i < derived.size(); ++i)
            table[derived[i]].insert_one(otherClassID);
        table[classID].insert_one(otherClassID);
    }

    void AddRequiredClassIMPL(int classID, int requiredClassID)
    {
        AddRuleIMPL(gTables->required, classID, requiredClassID);
    }

    void AddConflictingClassIMPL(int classID, int conflictingClassID)
    {
        if (classID == -1 || conflictingClassID == -1)
            return;
        AddRuleIMPL(gTables->conflicting, classID, conflictingClassID);
    }

    void Require(std::initializer_list<int> classes, int requiredClassID)
    {
        for (int classID : classes)
            AddRequiredClassIMPL(classID, requiredClassID);
    }

    void Conflict(std::initializer_list<int> classes, std::initializer_list<int> conflicting)
    {
        for (int classID : classes)
            for (int other : conflicting)
                AddConflictingClassIMPL(classID, other);
    }

    void AllowMultiple(std::initializer_list<int> classes)
    {
        for (int classID : classes)
            gTables->multipleInclusion.insert_one(classID);
    }

    // The order matters only through derivation at the moment of entry; it is
    // kept as the rules were written.
    void InitComponentRequirements()
    {
        if (gIsInitialized)
            return;
        gIsInitialized = true;
        gTables->required.clear();
        gTables->conflicting.clear();
        gTables->multipleInclusion.clear();

        Require({ 25, 33, 12, 15, 76, 198, 199, 20, 108 }, 4);
        Conflict({ 33 }, { 102 });
        Conflict({ 102 }, { 33 });
        Require({ 212 }, 4);
        Conflict({ 33 }, { 212 });
        Conflict({ 23 }, { 212 });
        Conflict({ 212 }, { 33 });
        Conflict({ 212 }, { 23 });
        Require({ 54 }, 4);
        Conflict({ 54, 56, 57, 75 }, { 50, 53, 230 });
        Require({ 50, 53, 230 }, 4);
        AllowMultiple({ 231, 232, 255, 256, 233, 254, 257, 234, 235, 247 });
        Require({ 230, 247 }, 50);
        Conflict({ 50, 53, 230 }, { 54, 56, 57, 75 });
        Conflict({ 246 }, { 54, 56, 57 });
        Conflict({ 248 }, { 54, 56, 248 });
        Require({ 133, 82, 81, 167 }, 4);
        Require({ 169, 168, 170, 164, 165, 166 }, 180);
        Require({ 102 }, 4);
        Require({ 102 }, 23);
        Require({ 56 }, 4);
        Require({ 57, 75 }, 54);
        Require({ 124, 92 }, 20);
        Require({ 122 }, 4);
        Require({ 223 }, 224);
        Require({ 183 }, 4);
        Require({ 183 }, 137);
        AllowMultiple({ 59, 138, 144, 153, 145, 82, 191, 45, 114, 148, 65, 135, 136, 64, 58, 61, 68, 60 });
    }
}

namespace ComponentRequirements
{
    void StaticInitialize(void*)
    {
        gTables = ZUVEV_NEW(Tables, kMemResource)();
        gIsInitialized = false;
    }

    void StaticDestroy(void*)
    {
        ZUVEV_DELETE(gTables, kMemResource);
        gIsInitialized = false;
    }
}

// Asking for a class without rules creates its empty entry.
const ComponentClassSet& FindRequiredComponentsForComponent(int classID)
{
    InitComponentRequirements();
    return gTables->required[classID];
}

const ComponentClassSet& FindConflictingComponents(int classID)
{
    InitComponentRequirements();
    return gTables->conflicting[classID];
}

bool DoesComponentAllowMultipleInclusion(int classID)
{
    InitComponentRequirements();
    return gTables->multipleInclusion.count_one(classID) != 0;
}
