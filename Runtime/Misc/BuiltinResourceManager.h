#pragma once
// The engine's own assets (default shaders, the default font, primitive
// meshes, GUI skin textures) by file name and class: a fixed table mapping
// each to its local ID in the built-in resource file, which the persistent
// manager finds under kResourcePath. The same name may stand for several
// classes ("Arial.ttf" is a font, a material and a texture); a lookup always
// gives the class.
//
// Threads: main thread. The table is filled when graphics start
// (InitializeAllResources) and its loaded objects destroyed when they stop.

#include <cstdint>
#include <vector>

#include "Runtime/Containers/ZuvevStr.h"

class Object;

extern const char* const kResourcePath;  // "Library/zuvev default resources"

class BuiltinResourceManager
{
public:
    struct Resource
    {
        const char* name;   // static text
        int classID;
        int64_t fileID;     // local ID in the built-in file
        int instanceID;     // reserved for that local ID at registration
    };

    // Sets the file path and the access flag, registers the table in place of
    // any earlier one, sorts it by name (byte-wise) and class ID.
    void InitializeResources();
    // Appends a resource, reserving the instance ID of its local ID (nothing is loaded).
    void RegisterResourceInternal(int64_t fileID, const char* name, int classID);
    // 0 when (class, name) is not registered.
    int GetResourceInstanceID(int classID, const char* name) const;
    // The object, loaded from the built-in file when needed; null with the
    // error "The resource <name> could not be loaded from the resource file!"
    // when it is not registered, cannot be loaded or has another class. Before
    // InitializeResources only a few names are looked up; any other gives
    // null without a message.
    Object* GetResource(int classID, const char* name);
    // Destroys every registered resource that is loaded, then empties the table.
    void DestroyAllResources();

    const std::vector<Resource>& GetResources() const { return m_Resources; }
    const ZuvevStr& GetResourcePath() const { return m_ResourcePath; }

private:
    std::vector<Resource> m_Resources;
    ZuvevStr m_ResourcePath;
    bool m_AllowResourceManagerAccess = false;
};

BuiltinResourceManager& GetBuiltinResourceManager();
// InitializeResources on the global instance; marks the resources initialized.
void InitializeAllResources();
bool AreBuiltinResourcesInitialized();

// The typed lookup of a built-in asset.
template<class T>
T* GetBuiltinResource(const char* name)
{
    return static_cast<T*>(GetBuiltinResourceManager().GetResource(T::GetClassIDStatic(), name));
}
