#include "Runtime/Interfaces/ModuleInterfaces.h"

#include "Runtime/Interfaces/IUmbra.h"

#define ZUVEV_MODULE_INTERFACE(Type, Getter, Setter) \
    static Type* s_##Getter = nullptr;                \
    Type* Getter() { return s_##Getter; }             \
    void Setter(Type* value) { s_##Getter = value; }

ZUVEV_MODULE_INTERFACE(IPhysics, GetIPhysics, SetIPhysics)
ZUVEV_MODULE_INTERFACE(IRaycast, GetRaycastInterface, SetRaycastInterface)
ZUVEV_MODULE_INTERFACE(IPhysics2D, GetIPhysics2D, SetIPhysics2D)
ZUVEV_MODULE_INTERFACE(IAudio, GetIAudio, SetIAudio)
ZUVEV_MODULE_INTERFACE(IAnimation, GetIAnimation, SetIAnimation)
ZUVEV_MODULE_INTERFACE(IAnimationStateNetworkProvider, GetIAnimationStateNetworkProvider, SetIAnimationStateNetworkProvider)
ZUVEV_MODULE_INTERFACE(IIMGUI, GetIIMGUI, SetIIMGUI)
ZUVEV_MODULE_INTERFACE(IParticleSystem, GetIParticleSystem, SetIParticleSystem)
ZUVEV_MODULE_INTERFACE(IRazeradov, GetIRazeradov, SetIRazeradov)
ZUVEV_MODULE_INTERFACE(ISubstanceSystem, GetSubstanceSystemPtr, SetSubstanceSystemPtr)

namespace TextRendering
{
    ZUVEV_MODULE_INTERFACE(ITextRendering, GetITextRendering, SetITextRendering)
}

#undef ZUVEV_MODULE_INTERFACE

IApplication* GetIApplication() { return nullptr; }
ITerrainManager* GetITerrainManager() { return nullptr; }
static IUmbra* s_UmbraForTests = nullptr;
IUmbra* GetIUmbra() { return s_UmbraForTests; }
void SetIUmbraForTests(IUmbra* value) { s_UmbraForTests = value; }
IClusterRenderer* GetIClusterRenderer() { return nullptr; }
IVRDevice* GetIVRDevice() { return nullptr; }
