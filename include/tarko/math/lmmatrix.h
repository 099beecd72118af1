// Small fixed-size float matrices: 1x3 vectors and 4x4 transforms.
//
// Elements are stored row after row. 4x4 matrices transform row vectors, p' = p x M: rows 0,
// 1 and 2 are the images of the x, y and z axes, row 3 (elements 12, 13, 14) the translation,
// and products compose left to right (world x view x projection).
#pragma once
#include <math.h>

#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

// Tag selecting this implementation of the matrix template.
struct lSIMD_WII {};

template <u32 Rows, u32 Cols, class T>
struct MatrixElements {
    T m_element[Rows * Cols];
};

template <u32 Rows, u32 Cols, class T, class Impl>
class lmMatrix : public MatrixElements<Rows, Cols, T> {
public:
    using MatrixElements<Rows, Cols, T>::m_element;

    // The elements are left as they are (uninitialised for a local).
    lmMatrix() = default;

    // The vector (x, y, z).
    lmMatrix(const T& x, const T& y, const T& z)
        requires(Rows == 1 && Cols == 3)
    {
        m_element[0] = x;
        m_element[1] = y;
        m_element[2] = z;
    }

    // Element i in storage order; i is not compared with the size.
    T& operator()(u32 i) { return m_element[i]; }
    const T& operator()(u32 i) const { return m_element[i]; }
    // Element at row r, column c.
    T& operator()(u32 r, u32 c) { return m_element[r * Cols + c]; }
    const T& operator()(u32 r, u32 c) const { return m_element[r * Cols + c]; }

    static lmMatrix Identity()
        requires(Rows == Cols)
    {
        lmMatrix m;
        for (u32 i = 0; i < Rows * Cols; ++i) m.m_element[i] = (i % (Cols + 1)) == 0 ? T(1) : T(0);
        return m;
    }

    static lmMatrix Zero() {
        lmMatrix m;
        for (u32 i = 0; i < Rows * Cols; ++i) m.m_element[i] = T(0);
        return m;
    }

    template <u32 OtherCols>
    lmMatrix<Rows, OtherCols, T, Impl> operator*(const lmMatrix<Cols, OtherCols, T, Impl>& b) const {
        lmMatrix<Rows, OtherCols, T, Impl> out;
        for (u32 r = 0; r < Rows; ++r) {
            for (u32 c = 0; c < OtherCols; ++c) {
                T sum = T(0);
                for (u32 k = 0; k < Cols; ++k) sum += (*this)(r, k) * b(k, c);
                out(r, c) = sum;
            }
        }
        return out;
    }

    lmMatrix operator-(const lmMatrix& b) const {
        lmMatrix out;
        for (u32 i = 0; i < Rows * Cols; ++i) out.m_element[i] = m_element[i] - b.m_element[i];
        return out;
    }

    // Rotates this vector in place about x by a.x, then about y by a.y, then about z by a.z
    // (radians).
    void Rotate(const lmMatrix& a)
        requires(Rows == 1 && Cols == 3)
    {
        const double x = m_element[0], y = m_element[1], z = m_element[2];
        const double cx = cos(a(0)), sx = sin(a(0));
        const double cy = cos(a(1)), sy = sin(a(1));
        const double cz = cos(a(2)), sz = sin(a(2));
        const double y1 = cx * y - sx * z;
        const double z1 = sx * y + cx * z;
        const double x2 = cy * x + sy * z1;
        const double z2 = cy * z1 - sy * x;
        const double x3 = cz * x2 - sz * y1;
        const double y3 = sz * x2 + cz * y1;
        m_element[0] = (T)x3;
        m_element[1] = (T)y3;
        m_element[2] = (T)z2;
    }

    // Euclidean distance to the point b.
    T Distance(const lmMatrix& b) const
        requires(Rows == 1 && Cols == 3)
    {
        const double dx = m_element[0] - b(0), dy = m_element[1] - b(1), dz = m_element[2] - b(2);
        return (T)sqrt(dx * dx + dy * dy + dz * dz);
    }

    // Makes this matrix the placement of a camera at eye looking at target: rows right, up,
    // forward and the position. A zero-length vector is left unnormalised, so a target equal
    // to the eye gives zero axes rather than a division by zero.
    void LookAt(const lmMatrix<1, 3, T, Impl>& eye, const lmMatrix<1, 3, T, Impl>& up,
                const lmMatrix<1, 3, T, Impl>& target)
        requires(Rows == 4 && Cols == 4)
    {
        using Vec = lmMatrix<1, 3, T, Impl>;
        const Vec f = target - eye;
        const Vec forward = Normalised(f);
        const Vec right = Normalised(Cross(up, f));
        const Vec upVector = Normalised(Cross(forward, right));
        const Vec* rows[3] = {&right, &upVector, &forward};
        for (u32 r = 0; r < 3; ++r) {
            for (u32 c = 0; c < 3; ++c) (*this)(r, c) = (*rows[r])(c);
            (*this)(r, 3) = T(0);
        }
        for (u32 c = 0; c < 3; ++c) (*this)(3, c) = eye(c);
        (*this)(3, 3) = T(1);
    }

    lmMatrix<Cols, Rows, T, Impl> Transposed() const {
        lmMatrix<Cols, Rows, T, Impl> out;
        for (u32 r = 0; r < Rows; ++r)
            for (u32 c = 0; c < Cols; ++c) out(c, r) = (*this)(r, c);
        return out;
    }

private:
    template <u32, u32, class, class>
    friend class lmMatrix;

    static lmMatrix<1, 3, T, Impl> Cross(const lmMatrix<1, 3, T, Impl>& a, const lmMatrix<1, 3, T, Impl>& b) {
        return lmMatrix<1, 3, T, Impl>(a(1) * b(2) - a(2) * b(1), a(2) * b(0) - a(0) * b(2), a(0) * b(1) - a(1) * b(0));
    }

    static lmMatrix<1, 3, T, Impl> Normalised(const lmMatrix<1, 3, T, Impl>& v) {
        const double length = sqrt((double)v(0) * v(0) + (double)v(1) * v(1) + (double)v(2) * v(2));
        if (length == 0.0) return v;
        return lmMatrix<1, 3, T, Impl>((T)(v(0) / length), (T)(v(1) / length), (T)(v(2) / length));
    }
};

using lmVector3 = lmMatrix<1, 3, float, lSIMD_WII>;
using lmMatrix4 = lmMatrix<4, 4, float, lSIMD_WII>;

} // namespace Tarko_lib
