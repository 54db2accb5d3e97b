#pragma once
// Float to half-precision conversion by table lookup, the inverse direction,
// and the process-wide floating-point exception set-up.

#include <atomic>
#include <cstddef>
#include <cstdint>

// Converts single-precision floats to 16-bit halves by two 256-entry tables
// indexed by the float's exponent. The mantissa is truncated, not rounded:
// 1 + 3·2^-12 gives 0x3C00 and 65520 gives 0x7BFF (a rounding converter would
// give 0x3C01 and infinity). Values too large for a half become infinity,
// values below 2^-24 become zero of the same sign; NaN stays NaN.
//
// The shared converter's tables are built once at runtime start-up, before
// other threads run. Any converter not built yet (one of the caller's own, or
// the shared one before start-up) builds its tables on first use under a lock,
// so concurrent first uses never touch a table being written.
class FloatToHalfConverter
{
public:
    // Builds the tables unless they are built; safe from any thread.
    void InitializePrecomputeTables();
    bool AreTablesBuilt() const { return m_Initialized.load(std::memory_order_acquire); }

    uint16_t Convert(float value)
    {
        if (!m_Initialized.load(std::memory_order_acquire))
            InitializePrecomputeTables();
        return ConvertWithTables(value);
    }

    // Converts count floats from source into destination (no overlap).
    void Convert(const float* source, uint16_t* destination, size_t count);

private:
    uint16_t ConvertWithTables(float value) const;

    uint16_t m_BaseTable[256] = {};
    uint8_t m_ShiftTable[256] = {};
    std::atomic<bool> m_Initialized{false};
};

// The shared converter, built by a runtime initializer.
extern FloatToHalfConverter g_FloatToHalf;

// Exact widening of a half to a float (every half is representable).
float HalfToFloat(uint16_t half);

// Called once while the engine starts; this platform needs no set-up.
void InitFloatExceptions();
