#pragma once
// The global-illumination settings a scene's lightmap settings carry: how
// strongly bounced and indirect light count, the albedo boost, the realtime
// solver's temporal threshold, where environment lighting comes from, and
// which of the baked and realtime lightmaps are in use. A plain record; the
// lighting code reads it through the lightmap settings (the light probes are
// read with m_IndirectOutputScale as their scale).
//
// Threads: main thread.

#include <cstdint>

#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

struct GISettings
{
    float m_BounceScale;
    float m_IndirectOutputScale;
    float m_AlbedoBoost;
    float m_TemporalCoherenceThreshold;
    uint32_t m_EnvironmentLightingMode;
    bool m_EnableBakedLightmaps;
    bool m_EnableRealtimeLightmaps;

    GISettings() { Reset(); }
    void Reset()
    {
        m_BounceScale = 1.0F;
        m_IndirectOutputScale = 1.0F;
        m_AlbedoBoost = 1.0F;
        m_TemporalCoherenceThreshold = 1.0F;
        m_EnvironmentLightingMode = 0;
        m_EnableBakedLightmaps = true;
        m_EnableRealtimeLightmaps = true;
    }

    DECLARE_SERIALIZE(GISettings)
};

template<class TransferFunction>
void GISettings::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_BounceScale, "m_BounceScale");
    transfer.Transfer(m_IndirectOutputScale, "m_IndirectOutputScale");
    transfer.Transfer(m_AlbedoBoost, "m_AlbedoBoost");
    transfer.Transfer(m_TemporalCoherenceThreshold, "m_TemporalCoherenceThreshold");
    transfer.Transfer(m_EnvironmentLightingMode, "m_EnvironmentLightingMode");
    transfer.Transfer(m_EnableBakedLightmaps, "m_EnableBakedLightmaps");
    transfer.Transfer(m_EnableRealtimeLightmaps, "m_EnableRealtimeLightmaps");
    transfer.Align();
    // Version 1 stored whether the environment lighting was dynamic (true
    // or absent: realtime, mode 0; false: baked, mode 1).
    if (transfer.IsSafeBinaryRead() && transfer.IsVersionSmallerOrEqual(1))
    {
        bool dynamicEnvironment = true;
        transfer.Transfer(dynamicEnvironment, "m_DynamicEnv");
        m_EnvironmentLightingMode = dynamicEnvironment ? 0 : 1;
    }
}
