#include "Runtime/Misc/BuiltinResourceManager.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

const char* const kResourcePath = "Library/zuvev default resources";

namespace
{
    BuiltinResourceManager* gBuiltinResourceManager = nullptr;
    bool gResourcesInitialized = false;

    void StaticInitialize(void*)
    {
        gBuiltinResourceManager = ZUVEV_NEW(BuiltinResourceManager, kMemResource)();
        gResourcesInitialized = false;
    }

    void StaticDestroy(void*)
    {
        ZUVEV_DELETE(gBuiltinResourceManager, kMemResource);
        gBuiltinResourceManager = nullptr;
        gResourcesInitialized = false;
    }

    RegisterRuntimeInitializeAndCleanup s_Registrar(StaticInitialize, StaticDestroy, 0);

    struct TableRow
    {
        int classID;
        int64_t fileID;
        const char* name;
    };

    const TableRow kBuiltinResources[] = {
        {48, 17, "Internal-ErrorShader.shader"},
        {48, 62, "Camera-DepthNormalTexture.shader"},
        {48, 64, "Internal-PrePassCollectShadows.shader"},
        {48, 65, "Internal-CombineDepthNormals.shader"},
        {48, 66, "Internal-BlitCopy.shader"},
        {48, 68, "Internal-Clear.shader"},
        {48, 69, "Internal-Colored.shader"},
        {48, 102, "Internal-Flare.shader"},
        {48, 105, "Internal-Halo.shader"},
        {48, 9000, "Internal-GUITextureClip.shader"},
        {48, 9001, "Internal-GUITextureClipText.shader"},
        {48, 9002, "Internal-GUITexture.shader"},
        {48, 9003, "Internal-GUITextureBlit.shader"},
        {48, 10101, "Font.shader"},
        {48, 10753, "Sprites-Default.shader"},
        {48, 10760, "Normal-Diffuse.shader"},
        {48, 10759, "UI-Default.shader"},
        {28, 10001, "Soft.psd"},
        {28, 10103, "Arial.ttf"},
        {28, 10401, "EscToExit_back.png"},
        {28, 10402, "EscToExit_text.png"},
        {28, 10411, "WarningSign.psd"},
        {28, 11001, "GameSkin/box.png"},
        {28, 11002, "GameSkin/button active.png"},
        {28, 11003, "GameSkin/button hover.png"},
        {28, 11004, "GameSkin/button on hover.png"},
        {28, 11005, "GameSkin/button on.png"},
        {28, 11006, "GameSkin/button.png"},
        {28, 11007, "GameSkin/horizontal scrollbar thumb.png"},
        {28, 11008, "GameSkin/horizontal scrollbar.png"},
        {28, 11009, "GameSkin/horizontalslider.png"},
        {28, 11010, "GameSkin/slider thumb active.png"},
        {28, 11011, "GameSkin/slider thumb.png"},
        {28, 11012, "GameSkin/slidert humb hover.png"},
        {28, 11013, "GameSkin/toggle active.png"},
        {28, 11014, "GameSkin/toggle hover.png"},
        {28, 11015, "GameSkin/toggle on hover.png"},
        {28, 11016, "GameSkin/toggle on.png"},
        {28, 11017, "GameSkin/toggle on active.png"},
        {28, 11018, "GameSkin/toggle.png"},
        {28, 11019, "GameSkin/vertical scrollbar thumb.png"},
        {28, 11020, "GameSkin/vertical scrollbar.png"},
        {28, 11021, "GameSkin/verticalslider.png"},
        {28, 11022, "GameSkin/window on.png"},
        {28, 11023, "GameSkin/window.png"},
        {28, 11024, "GameSkin/textfield.png"},
        {28, 11025, "GameSkin/textfield on.png"},
        {28, 11026, "GameSkin/textfield hover.png"},
        {21, 10100, "Arial.ttf"},
        {21, 10754, "Sprites-Default.mat"},
        {128, 10102, "Arial.ttf"},
        {43, 10202, "Cube.fbx"},
        {43, 10206, "New-Cylinder.fbx"},
        {43, 10207, "New-Sphere.fbx"},
        {43, 10208, "New-Capsule.fbx"},
        {43, 10209, "New-Plane.fbx"},
        {43, 10210, "Quad.fbx"},
        {43, 10211, "icosphere.fbx"},
        {43, 10212, "icosahedron.fbx"},
        {43, 10213, "pyramid.fbx"},
        {43, 10200, "Sphere.fbx"},
        {43, 10203, "Cylinder.fbx"},
        {43, 10204, "Plane.fbx"},
        {43, 10205, "Capsule.fbx"},
        {114, 11000, "GameSkin/GameSkin.guiskin"},
        {115, 11998, "DeveloperConsole"},
        {115, 11999, "UserAuthorizationDialog"},
        {115, 12001, "GUISkin"},
    };

    // The names looked up before the table is filled.
    const char* const kEarlyAccessNames[] = {
        "Internal-Halo.shader", "Internal-GUITexture.shader", "Soft.psd",
        "UI/UI-Default.shader", "UI/UI-DefaultFont.shader", "Normal-Diffuse.shader",
    };

    bool Less(const BuiltinResourceManager::Resource& resource, const char* name, int classID)
    {
        const int order = std::strcmp(resource.name, name);
        return order != 0 ? order < 0 : resource.classID < classID;
    }
}

void BuiltinResourceManager::InitializeResources()
{
    m_ResourcePath = kResourcePath;
    m_AllowResourceManagerAccess = true;
    m_Resources.clear();
    for (const TableRow& row : kBuiltinResources)
        RegisterResourceInternal(row.fileID, row.name, row.classID);
    std::sort(m_Resources.begin(), m_Resources.end(), [](const Resource& a, const Resource& b) {
        return Less(a, b.name, b.classID);
    });
}

void BuiltinResourceManager::RegisterResourceInternal(int64_t fileID, const char* name, int classID)
{
    PersistentManager* persistent = GetPersistentManagerPtr();
    AssertMsg(persistent != nullptr, "Built-in resources are registered after the persistent manager exists");
    const int instanceID =
        persistent != nullptr ? persistent->GetInstanceIDFromPathAndFileID(m_ResourcePath.c_str(), fileID) : 0;
    m_Resources.push_back(Resource{name, classID, fileID, instanceID});
}

int BuiltinResourceManager::GetResourceInstanceID(int classID, const char* name) const
{
    std::vector<Resource>::const_iterator found = std::lower_bound(
        m_Resources.begin(), m_Resources.end(), 0,
        [name, classID](const Resource& resource, int) { return Less(resource, name, classID); });
    if (found == m_Resources.end() || found->classID != classID || std::strcmp(found->name, name) != 0)
        return 0;
    return found->instanceID;
}

Object* BuiltinResourceManager::GetResource(int classID, const char* name)
{
    if (name == nullptr)
        name = "";
    if (!m_AllowResourceManagerAccess)
    {
        const bool early = std::any_of(std::begin(kEarlyAccessNames), std::end(kEarlyAccessNames),
                                       [name](const char* allowed) { return std::strcmp(allowed, name) == 0; });
        if (!early)
            return nullptr;
    }
    Object* object = PPtr<Object>(GetResourceInstanceID(classID, name)).ForceLoadPtr();
    if (object != nullptr && Object::IsDerivedFromClassID(object->GetClassID(), classID))
        return object;
    ErrorString((std::string("The resource ") + name + " could not be loaded from the resource file!").c_str());
    return nullptr;
}

void BuiltinResourceManager::DestroyAllResources()
{
    for (const Resource& resource : m_Resources)
    {
        if (Object* object = Object::IDToPointer(resource.instanceID))
            DestroySingleObject(object);
    }
    m_Resources.clear();
}

BuiltinResourceManager& GetBuiltinResourceManager()
{
    AssertMsg(gBuiltinResourceManager != nullptr, "The built-in resource manager is used before the runtime is initialized");
    return *gBuiltinResourceManager;
}

void InitializeAllResources()
{
    GetBuiltinResourceManager().InitializeResources();
    gResourcesInitialized = true;
}

bool AreBuiltinResourcesInitialized()
{
    return gResourcesInitialized;
}
