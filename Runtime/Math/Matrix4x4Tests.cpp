#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Matrix4x4Private.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// Rotation * scale (scales in [0.5, 2]) + translation: condition number <= 4.
Matrix4x4f RandomAffine(std::mt19937& rng)
{
    std::uniform_real_distribution<float> unit(-1.0F, 1.0F), scale(0.5F, 2.0F), angle(0.0F, 6.28F);
    Vector3f euler(angle(rng), angle(rng), angle(rng));
    Quaternionf q = EulerToQuaternion(euler, math::kOrderZXY);
    Matrix4x4f m;
    m.SetTRS(Vector3f(unit(rng) * 10, unit(rng) * 10, unit(rng) * 10), q, Vector3f(scale(rng), scale(rng), scale(rng)));
    return m;
}

// Diagonally dominant with a general bottom row: well conditioned, not affine.
Matrix4x4f RandomGeneral(std::mt19937& rng)
{
    std::uniform_real_distribution<float> unit(-1.0F, 1.0F);
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = unit(rng);
    for (int i = 0; i < 4; ++i)
        m.Get(i, i) += i % 2 == 0 ? 5.0F : -5.0F;
    return m;
}

Matrix4x4f NaiveMultiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
        {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += (double)a.Get(row, k) * b.Get(k, col);
            r.Get(row, col) = (float)sum;
        }
    return r;
}
}

TEST(Matrix4x4, Multiply_MatchesNaiveProductWithinTolerance)
{
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i)
    {
        Matrix4x4f a = RandomGeneral(rng), b = RandomGeneral(rng);
        Matrix4x4f expected = NaiveMultiply(a, b);
        Matrix4x4f product = a;
        product *= b;
        EXPECT_TRUE(CompareApproximately(product, expected, 1e-4F));
        // Self-multiplication aliases both operands.
        Matrix4x4f squared = a;
        squared *= squared;
        EXPECT_TRUE(CompareApproximately(squared, NaiveMultiply(a, a), 1e-4F));
    }
}

TEST(Matrix4x4, InverseTimesMatrix_IsIdentity_ForRandomAffineAndGeneralMatrices)
{
    std::mt19937 rng(12345);
    for (int i = 0; i < 200; ++i)
    {
        Matrix4x4f affine = RandomAffine(rng);
        Matrix4x4f inv3D, invFull;
        ASSERT_TRUE(InvertMatrix4x4_General3D(affine.GetPtr(), inv3D.GetPtr()));
        ASSERT_TRUE(InvertMatrix4x4_Full(affine.GetPtr(), invFull.GetPtr()));
        EXPECT_TRUE(CompareApproximately(affine * inv3D, Matrix4x4f::identity, 1e-4F));
        EXPECT_TRUE(CompareApproximately(inv3D * affine, Matrix4x4f::identity, 1e-4F));
        EXPECT_TRUE(CompareApproximately(affine * invFull, Matrix4x4f::identity, 1e-4F));

        Matrix4x4f affine3x4;
        MultiplyMatrices3x4(affine, inv3D, affine3x4);
        EXPECT_TRUE(CompareApproximately(affine3x4, Matrix4x4f::identity, 1e-4F));

        Matrix4x4f general = RandomGeneral(rng);
        Matrix4x4f inverse = general;
        ASSERT_TRUE(inverse.Invert_Full());
        EXPECT_TRUE(CompareApproximately(general * inverse, Matrix4x4f::identity, 1e-5F));
        EXPECT_TRUE(CompareApproximately(inverse * general, Matrix4x4f::identity, 1e-5F));
    }
}

TEST(Matrix4x4, InvertFull_ZeroColumn_FailsWithAllZeroOutput)
{
    Matrix4x4f m;
    m.SetColumn(2, Vector4f::zero);
    Matrix4x4f out;
    EXPECT_FALSE(InvertMatrix4x4_Full(m.GetPtr(), out.GetPtr()));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out[i], 0.0F);
}

TEST(Matrix4x4, InvertFull_PermutationWithZeroTopLeft_InvertsExactly)
{
    Matrix4x4f m;
    m.SetBasis(Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0));
    m.SetPosition(Vector3f(1, 2, 3));
    Matrix4x4f inv;
    ASSERT_TRUE(InvertMatrix4x4_Full(m.GetPtr(), inv.GetPtr()));
    Matrix4x4f product = m * inv;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(product[i], Matrix4x4f::identity[i]) << i;
}

TEST(Matrix4x4, InvertGeneral3D_DeterminantThreshold)
{
    struct Case { float scale; bool succeeds; };
    const Case cases[] = {{0.0001F, true}, {0.00001F, false}};
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        m.SetScale(Vector3f(c.scale, c.scale, c.scale));
        m.SetPosition(Vector3f(1, 2, 3));
        Matrix4x4f out;
        EXPECT_EQ(InvertMatrix4x4_General3D(m.GetPtr(), out.GetPtr()), c.succeeds) << c.scale;
        if (c.succeeds)
        {
            EXPECT_NEAR(out.Get(0, 0), 1.0F / c.scale, 1.0F);
            EXPECT_NEAR(out.Get(0, 3), -1.0F / c.scale, 1.0F);
        }
        else
        {
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(out[i], 0.0F);
        }
    }
}

TEST(Matrix4x4, Matrix3x3Invert_Singular_BecomesZeroAndFails)
{
    Matrix3x3f m(1, 2, 3, 2, 4, 6, 0, 1, 1);
    EXPECT_FALSE(m.Invert());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(m[i], 0.0F);

    Matrix3x3f r;
    r.SetAxisAngle(Vector3f(0, 0, 1), 0.5F);
    Matrix3x3f inverseTranspose = r;
    ASSERT_TRUE(inverseTranspose.InvertTranspose());
    EXPECT_TRUE(CompareApproximately(inverseTranspose, r, 1e-6F));  // orthonormal
}

TEST(Matrix4x4, ComputeTransformType_Table)
{
    struct Case { Vector3f scale; TransformType expected; };
    const Case cases[] = {
        {Vector3f(1, 1, 1), kNoScaleTransform},
        {Vector3f(2, 2, 2), kUniformScaleTransform},
        {Vector3f(1, 1, 2), kNonUniformScaleTransform},
        {Vector3f(1, 0, 1), kNonUniformScaleTransform},
        {Vector3f(-1, -1, -1), kNoScaleTransform},  // negative scale is not detected here
    };
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        m.SetTRS(Vector3f(5, 6, 7), EulerToQuaternion(Vector3f(0.3F, 0.2F, 0.1F)), c.scale);
        EXPECT_EQ(ComputeTransformType(m, 0.00001F), c.expected) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    }
}

TEST(Matrix4x4, GetDeterminant_OfScaleAndPermutation)
{
    Matrix4x4f m;
    m.SetScale(Vector3f(2, 3, 4));
    EXPECT_FLOAT_EQ(m.GetDeterminant(), 24.0F);
    m.SetBasis(Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1));  // one swap
    EXPECT_FLOAT_EQ(m.GetDeterminant(), -1.0F);
    std::mt19937 rng(3);
    Matrix4x4f a = RandomGeneral(rng), b = RandomGeneral(rng);
    const float expected = a.GetDeterminant() * b.GetDeterminant();
    EXPECT_NEAR((a * b).GetDeterminant(), expected, Abs(expected) * 1e-5F);
}

TEST(Matrix4x4, TRSAndInverse_RoundTripPoints)
{
    const Quaternionf q = Normalize(Quaternionf(0.1F, 0.7F, -0.2F, 0.6F));
    const Vector3f pos(3, -4, 5), p(1, 2, 3);
    Matrix4x4f tr, trInv;
    tr.SetTR(pos, q);
    trInv.SetTRInverse(pos, q);
    EXPECT_TRUE(CompareApproximately(trInv.MultiplyPoint3(tr.MultiplyPoint3(p)), p, 1e-5F));
    EXPECT_TRUE(CompareApproximately(tr.MultiplyPoint3(p), RotateVectorByQuat(q, p) + pos, 1e-5F));

    Matrix4x4f translated = tr;
    translated.Translate(Vector3f(1, 0, 0));
    Matrix4x4f translate;
    translate.SetTranslate(Vector3f(1, 0, 0));
    EXPECT_TRUE(CompareApproximately(translated, tr * translate, 1e-6F));

    Matrix4x4f scaled = tr;
    scaled.Scale(Vector3f(2, 3, 4));
    Matrix4x4f trs;
    trs.SetTRS(pos, q, Vector3f(2, 3, 4));
    EXPECT_TRUE(CompareApproximately(scaled, trs, 1e-6F));
}

TEST(Matrix4x4, Projections_MapFrustumCornersToUnitCube)
{
    Matrix4x4f persp;
    persp.SetPerspective(90.0F, 2.0F, 1.0F, 100.0F);
    Vector3f out;
    ASSERT_TRUE(persp.PerspectiveMultiplyPoint3(Vector3f(2, 1, -1), out));
    EXPECT_TRUE(CompareApproximately(out, Vector3f(1, 1, -1), 1e-5F));
    ASSERT_TRUE(persp.PerspectiveMultiplyPoint3(Vector3f(-200, -100, -100), out));
    EXPECT_TRUE(CompareApproximately(out, Vector3f(-1, -1, 1), 1e-4F));
    EXPECT_EQ(persp.Get(3, 3), 0.0F);

    Matrix4x4f offCentre;
    offCentre.SetPerspective(-2.0F, 2.0F, 1.0F, -1.0F, 1.0F, 100.0F);
    ASSERT_TRUE(offCentre.PerspectiveMultiplyPoint3(Vector3f(2, 1, -1), out));
    EXPECT_TRUE(CompareApproximately(out, Vector3f(1, 1, -1), 1e-5F));

    Matrix4x4f ortho;
    ortho.SetOrtho(-4, 4, -2, 2, 0.5F, 10.0F);
    EXPECT_TRUE(CompareApproximately(ortho.MultiplyPoint3(Vector3f(4, -2, -10)), Vector3f(1, -1, 1), 1e-5F));
    EXPECT_TRUE(CompareApproximately(ortho.MultiplyPoint3(Vector3f(-4, 2, -0.5F)), Vector3f(-1, 1, -1), 1e-5F));
}

TEST(Matrix4x4, TransformPoints_ContiguousAndStrided)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), EulerToQuaternion(Vector3f(0.1F, 0.2F, 0.3F)), Vector3f(2, 2, 2));
    const Vector3f in[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 2, 3)};
    Vector3f out3x3[3];
    TransformPoints3x3(m, in, out3x3, 3);
    // Strided: every output vector followed by a guard float that must stay put.
    struct Padded { Vector3f v; float guard; } padded[3] = {};
    for (Padded& p : padded)
        p.guard = 42.0F;
    TransformPoints3x4(m, in, sizeof(Vector3f), &padded[0].v, sizeof(Padded), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(CompareApproximately(out3x3[i], m.MultiplyVector3(in[i]), 1e-6F));
        EXPECT_TRUE(CompareApproximately(padded[i].v, m.MultiplyPoint3(in[i]), 1e-6F));
        EXPECT_EQ(padded[i].guard, 42.0F);
    }
    Vector3f untouched[1] = {Vector3f(9, 9, 9)};
    TransformPoints3x3(m, in, untouched, 0);
    EXPECT_EQ(untouched[0], Vector3f(9, 9, 9));
}

TEST(Matrix4x4, BothMultiplyKernels_MatchNaiveProduct_AndAllowAliasing)
{
    std::mt19937 rng(21);
    for (int i = 0; i < 100; ++i)
    {
        const Matrix4x4f a = RandomGeneral(rng), b = RandomGeneral(rng);
        const Matrix4x4f expected = NaiveMultiply(a, b);
        Matrix4x4f out;
        MultiplyColumnsSSE2(a.GetPtr(), b.GetPtr(), out.GetPtr());
        EXPECT_TRUE(CompareApproximately(out, expected, 1e-4F));
        Matrix4x4f aliasB = b;
        MultiplyColumnsSSE2(a.GetPtr(), aliasB.GetPtr(), aliasB.GetPtr());
        EXPECT_TRUE(CompareApproximately(aliasB, expected, 1e-4F));

        if (!ProcessorHasFusedMultiplyAdd())
            continue;
        MultiplyColumnsFMA(a.GetPtr(), b.GetPtr(), out.GetPtr());
        EXPECT_TRUE(CompareApproximately(out, expected, 1e-4F));
        aliasB = b;
        MultiplyColumnsFMA(a.GetPtr(), aliasB.GetPtr(), aliasB.GetPtr());
        EXPECT_TRUE(CompareApproximately(aliasB, expected, 1e-4F));
    }
    EXPECT_EQ(Matrix4x4fUsesFusedMultiplyAdd(), ProcessorHasFusedMultiplyAdd());
}
