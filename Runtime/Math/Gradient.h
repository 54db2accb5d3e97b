#pragma once
// Colour gradients of particles, trails and the user interface: up to eight
// colour keys and eight alpha keys on a 16-bit time axis (0 = start,
// 65535 = end), and the resampled form that per-particle lookups use.

#include "Runtime/Math/Color.h"

#include <cstdint>

// The gradient resampled at the union of its key times, sorted ascending, so a
// lookup needs no search over two key lists. Reciprocal spans are fixed point
// with 24 fractional bits.
struct OptimizedGradient
{
    ColorRGBA32 colors[16];
    uint32_t times[16];
    uint32_t rcp[16];      // entry k >= 1: 0x1000000 / (times[k] - times[k-1]) + 1; entry 0 unused
    uint32_t keyCount;     // number of distinct times, at most 16

    // The colour at a 16-bit time (clamped to the key times), interpolated
    // between the two keys around it in 8-bit fixed point; opaque white with
    // fewer than two keys.
    ColorRGBA32 Evaluate(uint32_t time) const;
};

class GradientNEW
{
public:
    static const int kMaxNumKeys = 8;

    // Two white, opaque colour and alpha keys at the start and the end.
    GradientNEW();
    ~GradientNEW() {}

    void InitializeOptimized(OptimizedGradient& gradient) const;

    // The colour at a 16-bit time, by integer interpolation of the keys.
    ColorRGBA32 EvaluateAtTime(uint32_t time) const;

    // Brings key counts that came from outside into [2, 8]. A count below two
    // becomes two keys of the first key's value at the start and the end; a
    // count above eight keeps the first eight keys.
    void ValidateKeyCounts();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Key i holds the colour of colour key i (r, g, b) and the alpha of alpha
    // key i (a): the two key lists share this storage.
    ColorRGBA32 m_Keys[kMaxNumKeys];
    uint16_t m_ColorTimes[kMaxNumKeys];
    uint16_t m_AlphaTimes[kMaxNumKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;
};

template<class TransferFunction>
void GradientNEW::Transfer(TransferFunction& transfer)
{
    // Every field of the gradient is hidden from the inspector's generic view.
    const int kFieldMetaFlags = 1;
    static const char* const kKeyNames[kMaxNumKeys] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
    static const char* const kColorTimeNames[kMaxNumKeys] = {"ctime0", "ctime1", "ctime2", "ctime3", "ctime4", "ctime5", "ctime6", "ctime7"};
    static const char* const kAlphaTimeNames[kMaxNumKeys] = {"atime0", "atime1", "atime2", "atime3", "atime4", "atime5", "atime6", "atime7"};
    for (int i = 0; i < kMaxNumKeys; ++i)
        transfer.Transfer(m_Keys[i], kKeyNames[i], kFieldMetaFlags);
    for (int i = 0; i < kMaxNumKeys; ++i)
        transfer.Transfer(m_ColorTimes[i], kColorTimeNames[i], kFieldMetaFlags);
    for (int i = 0; i < kMaxNumKeys; ++i)
        transfer.Transfer(m_AlphaTimes[i], kAlphaTimeNames[i], kFieldMetaFlags);
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", kFieldMetaFlags);
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", kFieldMetaFlags);
    transfer.Align();
    if (transfer.IsReading())
        ValidateKeyCounts();
}
