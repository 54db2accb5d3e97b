#pragma once
// The published native audio plug-in interface: how a plug-in describes its
// effects (definitions with parameter definitions and callbacks) and the
// state the host hands each callback. Plug-ins are built against these
// layouts, so their sizes are fixed.

#include <cstdint>

struct ZuvevAudioEffectState;

// Every callback answers 0 for success.
typedef int (*ZuvevAudioEffect_CreateCallback)(ZuvevAudioEffectState* state);
typedef int (*ZuvevAudioEffect_ReleaseCallback)(ZuvevAudioEffectState* state);
typedef int (*ZuvevAudioEffect_ResetCallback)(ZuvevAudioEffectState* state);
typedef int (*ZuvevAudioEffect_ProcessCallback)(ZuvevAudioEffectState* state, float* inBuffer, float* outBuffer, unsigned int length, int inChannels,
                                               int outChannels);
typedef int (*ZuvevAudioEffect_SetPositionCallback)(ZuvevAudioEffectState* state, unsigned int position);
typedef int (*ZuvevAudioEffect_SetFloatParameterCallback)(ZuvevAudioEffectState* state, int index, float value);
typedef int (*ZuvevAudioEffect_GetFloatParameterCallback)(ZuvevAudioEffectState* state, int index, float* value, char* valueText);
typedef int (*ZuvevAudioEffect_GetFloatBufferCallback)(ZuvevAudioEffectState* state, const char* name, float* buffer, int numSamples);
typedef float (*ZuvevAudioEffect_DistanceAttenuationCallback)(ZuvevAudioEffectState* state, float distanceIn, float attenuationIn);

enum
{
    kZuvevAudioEffectHostAPIVersion = 0x010300,
    kZuvevAudioEffectDefinitionFlags_IsSideChainTarget = 1 << 0,
    kZuvevAudioEffectDefinitionFlags_IsSpatializer = 1 << 1,
    kZuvevAudioEffectStateFlags_IsPlaying = 1 << 0,
    kZuvevAudioEffectStateFlags_IsPaused = 1 << 1,
    kZuvevAudioEffectStateFlags_IsMuted = 1 << 2,
    kZuvevAudioEffectStateFlags_IsSideChainTarget = 1 << 3,
};

struct ZuvevAudioParameterDefinition
{
    char name[16];
    char unit[16];
    const char* description;
    float min;
    float max;
    float defaultval;
    float displayscale;
    float displayexponent;
};
static_assert(sizeof(ZuvevAudioParameterDefinition) == 64, "a parameter definition is 64 bytes");

struct ZuvevAudioEffectDefinition
{
    uint32_t structsize;      // 136
    uint32_t paramstructsize; // 64
    uint32_t apiversion;
    uint32_t pluginversion;
    uint32_t channels;
    uint32_t numparameters;
    uint64_t flags; // kZuvevAudioEffectDefinitionFlags_*
    char name[32];
    ZuvevAudioEffect_CreateCallback create;
    ZuvevAudioEffect_ReleaseCallback release;
    ZuvevAudioEffect_ResetCallback reset;
    ZuvevAudioEffect_ProcessCallback process;
    ZuvevAudioEffect_SetPositionCallback setposition;
    ZuvevAudioParameterDefinition* paramdefs;
    ZuvevAudioEffect_SetFloatParameterCallback setfloatparameter;
    ZuvevAudioEffect_GetFloatParameterCallback getfloatparameter;
    ZuvevAudioEffect_GetFloatBufferCallback getfloatbuffer;
};
static_assert(sizeof(ZuvevAudioEffectDefinition) == 136, "an effect definition is 136 bytes");

struct ZuvevAudioSpatializerData
{
    float listenermatrix[16];
    float sourcematrix[16];
    float spatialblend;
    float reverbzonemix;
    float spread;
    float stereopan;
    ZuvevAudioEffect_DistanceAttenuationCallback distanceattenuationcallback;
};
static_assert(sizeof(ZuvevAudioSpatializerData) == 152, "the spatializer data is 152 bytes");

// What every callback receives; the host owns it.
struct ZuvevAudioEffectState
{
    union
    {
        struct
        {
            uint32_t structsize; // 80
            uint32_t samplerate;
            uint64_t currdsptick;
            uint64_t prevdsptick;
            float* sidechainbuffer;
            void* effectdata; // the plug-in's own
            uint32_t flags;   // kZuvevAudioEffectStateFlags_*
            void* internal;   // the host's
            ZuvevAudioSpatializerData* spatializerdata;
            uint32_t dspbuffersize;
            uint32_t hostapiversion;
        };
        unsigned char pad[80];
    };
};
static_assert(sizeof(ZuvevAudioEffectState) == 80, "the effect state is 80 bytes");
