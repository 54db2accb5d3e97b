#pragma once
// A 3 x 4 matrix of floats stored column by column (three rows, four
// columns): a 3 x 3 block and a fourth column, as the light probes' cells
// keep them. Zero on construction.

struct Matrix3x4f
{
    float m_Data[12] = { 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F };

    float& Get(int row, int column) { return m_Data[column * 3 + row]; }
    float Get(int row, int column) const { return m_Data[column * 3 + row]; }
};
