// Writes the seed corpus of the particle system fuzz target into a folder:
// files of the data writer (both byte orders, with and without type trees)
// each holding one particle system: the defaults; a world-space system with
// a steady rate, bursts, gravity, a start delay and every update module on;
// a non-looping prewarmed one with a sub-emitter module; and one emitting
// from a mesh shape by triangle with a normal offset (the fuzz target gives
// it its mesh).
// Usage: WriteParticleSystemFuzzSeeds FOLDER

#include <cstdio>
#include <string>

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/InheritVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
    ParticleSystem* MakeSystem()
    {
        ParticleSystem* system = ZUVEV_NEW(ParticleSystem, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
        Object::AllocateAndAssignInstanceID(system);
        return system;
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    RuntimeInitialize();
    FileSystem::Start();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    const std::string folder = argv[1];
    CreateDirectory(folder);

    ParticleSystem* plain = MakeSystem();

    ParticleSystem* busy = MakeSystem();
    busy->GetReadOnlyState().moveWithTransform = false;
    busy->GetReadOnlyState().randomSeed = 77;
    busy->GetReadOnlyState().startDelay.SetScalar(0.25F);
    busy->GetInitialModule().gravityModifier = 1.0F;
    busy->GetEmissionModule().GetEmissionData().rate.SetScalar(50.0F);
    ParticleSystemEmissionData& bursts = busy->GetEmissionModule().GetEmissionData();
    bursts.burstCount = 2;
    bursts.burstTime[0] = 0.0F;
    bursts.burstParticleCount[0] = bursts.burstParticleMaxCount[0] = 30;
    bursts.burstTime[1] = 1.5F;
    bursts.burstParticleCount[1] = 10;
    bursts.burstParticleMaxCount[1] = 40;
    busy->GetRotationModule().SetEnabled(true);
    busy->GetVelocityModule().SetEnabled(true);
    busy->GetInheritVelocityModule().SetEnabled(true);
    busy->GetClampVelocityModule().SetEnabled(true);
    busy->GetRotationBySpeedModule().SetEnabled(true);
    busy->GetColorModule().SetEnabled(true);
    busy->GetSizeModule().SetEnabled(true);

    ParticleSystem* once = MakeSystem();
    once->GetReadOnlyState().looping = false;
    once->GetReadOnlyState().prewarm = true;
    once->GetReadOnlyState().lengthInSec = 1.0F;
    once->GetSubModule().SetEnabled(true);
    once->GetSubModule().subEmitterDeath = busy;

    ParticleSystem* meshShape = MakeSystem();
    meshShape->GetEmissionModule().GetEmissionData().rate.SetScalar(40.0F);
    meshShape->GetShapeModule().type = kShapeMesh;
    meshShape->GetShapeModule().placementMode = 2;
    meshShape->GetShapeModule().m_MeshNormalOffset = 0.25F;

    int failures = 0;
    int written = 0;
    auto write = [&](ParticleSystem& system, const std::string& name, bool bigEndian, bool typeTrees) {
        SerializedFileWriter writer(kSerializedFileNewestVersion, bigEndian);
        writer.SetTypeTrees(typeTrees);
        writer.AddObject(system, 1);
        const std::string path = folder + "/" + name + (bigEndian ? "-be" : "-le") + (typeTrees ? "-types" : "");
        if (!writer.WriteToFile(path))
        {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), writer.GetError().c_str());
            ++failures;
        }
        else
            ++written;
    };
    for (bool bigEndian : {false, true})
        for (bool typeTrees : {true, false})
        {
            write(*plain, "particles-default", bigEndian, typeTrees);
            write(*busy, "particles-world-modules", bigEndian, typeTrees);
            write(*once, "particles-once-prewarm-sub", bigEndian, typeTrees);
            write(*meshShape, "particles-mesh-shape", bigEndian, typeTrees);
        }
    std::printf("%d seeds written\n", written);
    return failures == 0 ? 0 : 1;
}
