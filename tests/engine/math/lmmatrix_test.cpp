/*
 * Checks the vector and matrix maths against results worked out by hand. The expected values fix
 * the layout: the flat index runs row by row, and the position sits in elements 12 to 14. Vectors
 * are rows multiplied from the left, so in a product the left-hand matrix acts first.
 */
#include "tarko/math/lmmatrix.h"

#include <gtest/gtest.h>
#include <math.h>

using namespace Tarko_lib;

namespace {

void expectVector(const lmVector3& v, float x, float y, float z) {
    EXPECT_NEAR(v(0), x, 1e-6f);
    EXPECT_NEAR(v(1), y, 1e-6f);
    EXPECT_NEAR(v(2), z, 1e-6f);
}

TEST(Matrix, LookAlongZFromTheOriginIsTheIdentity) {
    lmMatrix4 m;
    m.LookAt(lmVector3(0, 0, 0), lmVector3(0, 1, 0), lmVector3(0, 0, 1));
    const lmMatrix4 id = lmMatrix4::Identity();
    for (u32 i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m(i), id(i)) << i;
}

TEST(Matrix, LookAtPlacesAndNormalisesTheAxes) {
    lmMatrix4 m;
    // The up vector has length 5 and the target is 10 away, so axes of length 1 show that both
    // lengths were divided out.
    m.LookAt(lmVector3(1, 2, 3), lmVector3(0, 5, 0), lmVector3(1, 2, -7));
    // Looking down -z from (1, 2, 3): right is -x, up +y, forward -z, then the position.
    const float expected[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 1, 2, 3, 1};
    for (u32 i = 0; i < 16; ++i) EXPECT_NEAR(m(i), expected[i], 1e-6f) << i;
}

TEST(Matrix, LookAtTheEyeItselfGivesZeroAxesWithoutDividingByZero) {
    lmMatrix4 m;
    m.LookAt(lmVector3(2, 2, 2), lmVector3(0, 1, 0), lmVector3(2, 2, 2));
    // The forward direction has no length here; dividing by it would give NaN, which fails this
    // exact comparison too.
    for (u32 i = 0; i < 12; ++i) EXPECT_EQ(m(i), 0.0f) << i;
    expectVector(lmVector3(m(12), m(13), m(14)), 2, 2, 2);
    EXPECT_EQ(m(15), 1.0f);
}

TEST(Matrix, RotateAboutEachAxis) {
    const float h = (float)(M_PI / 2);
    lmVector3 v(1, 0, 0);
    v.Rotate(lmVector3(0, 0, h));
    expectVector(v, 0, 1, 0);
    lmVector3 w(0, 1, 0);
    w.Rotate(lmVector3(h, 0, 0));
    expectVector(w, 0, 0, 1);
    lmVector3 u(0, 0, 1);
    u.Rotate(lmVector3(0, h, 0));
    expectVector(u, 1, 0, 0);
    // x, then y, then z: (0, 1, 0) goes to (0, 0, 1) about x, then to (1, 0, 0) about y.
    lmVector3 all(0, 1, 0);
    all.Rotate(lmVector3(h, h, 0));
    expectVector(all, 1, 0, 0);
}

TEST(Matrix, DistanceAndProducts) {
    EXPECT_FLOAT_EQ(lmVector3(0, 0, 0).Distance(lmVector3(3, 4, 0)), 5.0f);
    lmMatrix4 a = lmMatrix4::Identity();
    a(12) = 5.0f;  // translate x by 5
    lmMatrix4 b = lmMatrix4::Zero();
    b(0, 0) = 2.0f;
    b(1, 1) = 2.0f;
    b(2, 2) = 2.0f;
    b(3, 3) = 1.0f;
    // Left to right: translate, then scale; the translation is scaled too.
    const lmMatrix4 ab = a * b;
    EXPECT_FLOAT_EQ(ab(12), 10.0f);
    const lmMatrix4 ba = b * a;
    EXPECT_FLOAT_EQ(ba(12), 5.0f);
    lmMatrix<1, 4, float, lSIMD_WII> p;
    p(0) = 1;
    p(1) = 1;
    p(2) = 1;
    p(3) = 1;
    const auto q = p * ab;
    // The w of 1 brings in the translation: x is 1 * 2 + 1 * 10 = 12, while y is only scaled, 1 *
    // 2 = 2.
    EXPECT_FLOAT_EQ(q(0), 12.0f);
    EXPECT_FLOAT_EQ(q(1), 2.0f);
}

} // namespace
