// The memory-barrier bookkeeping: which barrier types the accesses since the
// last issue need, and issuing them before draws, dispatches and copies.

#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

void GfxDeviceGLES::MemoryBarrierImmediate(uint64_t writeSerial, int barrierType)
{
    MemoryBarrierTrackerGLES& barriers = m_State.barriers;
    if (barrierType < 0 || barrierType >= MemoryBarrierTrackerGLES::kTypeCount || barriers.times[barrierType] >= writeSerial)
        return;
    const uint32_t bit = m_Api.translate.MemoryBarrierBits(barrierType);
    if (m_Api.glMemoryBarrier != nullptr)
        m_Api.glMemoryBarrier(bit);
    barriers.times[barrierType] = barriers.serial++;
    barriers.pendingBits &= ~bit;
}

void GfxDeviceGLES::DoMemoryBarriers()
{
    MemoryBarrierTrackerGLES& barriers = m_State.barriers;
    if (barriers.pendingBits == 0)
        return;
    const uint32_t issued = barriers.pendingBits & barriers.issueMask;
    if (issued != 0 && m_Api.glMemoryBarrier != nullptr)
        m_Api.glMemoryBarrier(issued);
    for (int type = 0; type < MemoryBarrierTrackerGLES::kTypeCount; ++type)
    {
        const uint32_t bit = m_Api.translate.MemoryBarrierBits(type);
        if ((issued & bit) != 0)
        {
            barriers.times[type] = barriers.serial;
            barriers.pendingBits &= ~bit;
        }
    }
    ++barriers.serial;
    barriers.issueMask = MemoryBarrierTrackerGLES::kDrawMask;
}
