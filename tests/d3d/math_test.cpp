// D3DX matrices and vectors: the camera, projections and rotations the game builds.
#include <gtest/gtest.h>
#include <cmath>
#include "platform/d3dx9.h"

namespace {
// Compares all sixteen elements within the tolerance and reports the row and column of each
// mismatch.
void ExpectMatrixNear(const D3DXMATRIX& a, const D3DXMATRIX& b, float tolerance = 1e-5f) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], tolerance) << i << "," << j;
}
}  // namespace

TEST(D3dxMath, GameProjectionAndCamera) {
    D3DXMATRIX p;
    // The field of view is pi/3, the aspect 4/3, near 0.5 and far 2. yScale = cot(pi/6) ≈
    // 1.7320508, and xScale = yScale / aspect ≈ 1.2990381. _33 = far/(far-near) = 2/1.5 and _43 =
    // -near·far/(far-near) = -1/1.5.
    D3DXMatrixPerspectiveFovLH(&p, 1.0471976f, 1.3333334f, 0.5f, 2.0f);
    EXPECT_NEAR(p._11, 1.2990381f, 1e-6f);
    EXPECT_NEAR(p._22, 1.7320508f, 1e-6f);
    EXPECT_NEAR(p._33, 2.0f / 1.5f, 1e-6f);
    EXPECT_EQ(p._34, 1.0f);
    EXPECT_NEAR(p._43, -1.0f / 1.5f, 1e-6f);
    EXPECT_EQ(p._44, 0.0f);

    D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
    D3DXMATRIX view, identity;
    // An eye at the origin looking down +z with y up needs no turn or move, so the view is the
    // identity.
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixIdentity(&identity);
    ExpectMatrixNear(view, identity);

    D3DXVECTOR3 eye2(1, 2, 3), at2(1, 2, 4);
    D3DXMatrixLookAtLH(&view, &eye2, &at2, &up);
    D3DXVECTOR3 moved;
    // Every look-at view carries its own eye to the origin; only x and z are checked here.
    D3DXVec3TransformCoord(&moved, &eye2, &view);
    EXPECT_NEAR(moved.x, 0, 1e-6f);
    EXPECT_NEAR(moved.z, 0, 1e-6f);
}

// The text projection: ortho 800x600, y flipped, translation (-1.00125, 1.001667): pixel (0, 0)'s
// corner sits half a pixel up and left of the clip-space corner.
TEST(D3dxMath, TextProjection) {
    D3DXMATRIX m;
    D3DXMatrixOrthoLH(&m, 800, 600, 0, 1);
    EXPECT_NEAR(m._11, 2.0f / 800, 1e-9f);
    EXPECT_NEAR(m._22, 2.0f / 600, 1e-9f);
    EXPECT_EQ(m._33, 1.0f);
    EXPECT_EQ(m._43, 0.0f);
    D3DXMATRIX off;
    D3DXMatrixOrthoOffCenterLH(&off, 0.5f, 800.5f, 600.5f, 0.5f, 0, 1);
    EXPECT_NEAR(off._22, -2.0f / 600, 1e-7f);
    EXPECT_NEAR(off._41, -1.00125f, 1e-6f);
    EXPECT_NEAR(off._42, 1.001667f, 1e-6f);
}

TEST(D3dxMath, MultiplyIsRowVectorOrder) {
    D3DXMATRIX t, s, ts, st;
    D3DXMatrixTranslation(&t, 10, 0, 0);
    D3DXMatrixScaling(&s, 2, 2, 1);
    // With row vectors, (1,0,0) is first moved to 11 and then doubled to 22. In s * t it is
    // doubled to 2 and then moved to 12.
    D3DXMatrixMultiply(&ts, &t, &s);  // translate first, then scale
    st = s * t;                       // scale first, then translate
    D3DXVECTOR3 one(1, 0, 0), a, b;
    D3DXVec3TransformCoord(&a, &one, &ts);
    D3DXVec3TransformCoord(&b, &one, &st);
    EXPECT_EQ(a.x, 22.0f);
    EXPECT_EQ(b.x, 12.0f);
    D3DXMATRIX inPlace = t;
    // The output may be the same matrix as an input, and the product must still match.
    D3DXMatrixMultiply(&inPlace, &inPlace, &s);
    ExpectMatrixNear(inPlace, ts);
}

TEST(D3dxMath, RotationsAgree) {
    const float angle = 0.7f;
    D3DXMATRIX z, axis, x, axisX;
    D3DXMatrixRotationZ(&z, angle);
    D3DXVECTOR3 zAxis(0, 0, 5), xAxis(2, 0, 0);
    // The axis is normalized, so lengths 5 and 2 give the same matrices as RotationZ and
    // RotationX.
    D3DXMatrixRotationAxis(&axis, &zAxis, angle);
    ExpectMatrixNear(z, axis);
    D3DXMatrixRotationX(&x, angle);
    D3DXMatrixRotationAxis(&axisX, &xAxis, angle);
    ExpectMatrixNear(x, axisX);
    // 90 degrees about z turns x into y (left-handed, row vectors).
    D3DXMATRIX quarter;
    D3DXMatrixRotationZ(&quarter, D3DX_PI / 2);
    D3DXVECTOR3 v(1, 0, 0), r;
    D3DXVec3TransformCoord(&r, &v, &quarter);
    EXPECT_NEAR(r.x, 0, 1e-6f);
    EXPECT_NEAR(r.y, 1, 1e-6f);
}

TEST(D3dxMath, InverseAndCoordinateDivide) {
    D3DXMATRIX r, t, m, inv, product, identity;
    D3DXMatrixRotationZ(&r, 1.1f);
    D3DXMatrixTranslation(&t, 3, -2, 0.5f);
    // A rotation keeps volume and a translation leaves the determinant alone, so det is 1.
    m = r * t;
    float det = 0;
    ASSERT_NE(D3DXMatrixInverse(&inv, &det, &m), nullptr);
    EXPECT_NEAR(det, 1.0f, 1e-5f);
    product = m * inv;
    D3DXMatrixIdentity(&identity);
    ExpectMatrixNear(product, identity);
    D3DXMATRIX singular;
    // Scaling y by zero makes the matrix singular.
    D3DXMatrixScaling(&singular, 1, 0, 1);
    D3DXMATRIX untouched = identity;
    // A singular matrix gives null and leaves the output as it was.
    EXPECT_EQ(D3DXMatrixInverse(&untouched, nullptr, &singular), nullptr);
    ExpectMatrixNear(untouched, identity);

    D3DXMATRIX p;
    D3DXMatrixPerspectiveFovLH(&p, 1.0471976f, 1.3333334f, 0.5f, 2.0f);
    D3DXVECTOR3 point(0.1f, 0, 0.8f), out;
    // _34 = 1 and _44 = 0 make w equal to z = 0.8, and the coordinate is divided by it.
    D3DXVec3TransformCoord(&out, &point, &p);
    EXPECT_NEAR(out.x, 0.1f * p._11 / 0.8f, 1e-6f);
    D3DXVECTOR3 zero(0, 0, 0), n;
    // A zero-length vector normalizes to zero rather than to NaN.
    D3DXVec3Normalize(&n, &zero);
    EXPECT_EQ(n, zero);
}
