#pragma once
// The two column-product kernels behind Matrix4x4f::operator*=, exposed so that
// tests can check both whichever one this processor selects. out = a * b over
// sixteen column-major floats; out may alias a or b.

void MultiplyColumnsSSE2(const float* a, const float* b, float* out);
// Only on a processor for which ProcessorHasFusedMultiplyAdd is true.
__attribute__((target("avx,fma"))) void MultiplyColumnsFMA(const float* a, const float* b, float* out);
bool ProcessorHasFusedMultiplyAdd();
