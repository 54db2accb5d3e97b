#include "Runtime/Math/HalfConversion.h"

#include <cstring>

// Header-only use of the half library: the widening needs no lookup table.
#define IMATH_HALF_NO_LOOKUP_TABLE
#include <Imath/half.h>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

FloatToHalfConverter g_FloatToHalf;

namespace
{
    void BuildSharedHalfTables(void*)
    {
        g_FloatToHalf.InitializePrecomputeTables();
    }

    RegisterRuntimeInitializeAndCleanup s_HalfTablesRegistration(&BuildSharedHalfTables, nullptr);
}

void FloatToHalfConverter::InitializePrecomputeTables()
{
    static Mutex s_BuildMutex;
    Mutex::AutoLock lock(s_BuildMutex);
    if (m_Initialized.load(std::memory_order_relaxed))
        return;
    for (int i = 0; i < 256; ++i)
    {
        const int e = i - 127;
        uint16_t base;
        uint8_t shift;
        if (e < -24)
        {
            base = 0;
            shift = 24;
        }
        else if (e < -14)
        {
            base = static_cast<uint16_t>(0x400 >> (-e - 14));
            shift = static_cast<uint8_t>(-e - 1);
        }
        else if (e <= 15)
        {
            base = static_cast<uint16_t>((e + 15) << 10);
            shift = 13;
        }
        else if (e < 128)
        {
            base = 0x7C00;
            shift = 24;
        }
        else
        {
            base = 0x7C00;
            shift = 13;
        }
        m_BaseTable[i] = base;
        m_ShiftTable[i] = shift;
    }
    m_Initialized.store(true, std::memory_order_release);
}

uint16_t FloatToHalfConverter::ConvertWithTables(float value) const
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    const uint32_t exponent = (bits >> 23) & 0xFF;
    return static_cast<uint16_t>(m_BaseTable[exponent] | ((bits >> 16) & 0x8000) |
                                 ((bits & 0x7FFFFF) >> m_ShiftTable[exponent]));
}

void FloatToHalfConverter::Convert(const float* source, uint16_t* destination, size_t count)
{
    if (!m_Initialized.load(std::memory_order_acquire))
        InitializePrecomputeTables();
    for (size_t i = 0; i < count; ++i)
        destination[i] = ConvertWithTables(source[i]);
}

float HalfToFloat(uint16_t half)
{
    return imath_half_to_float(half);
}

void InitFloatExceptions()
{
}
