// A camera: its placement and a perspective projection, handed to the renderer by Select.
#pragma once
#include <math.h>

#include "tarko/math/lmmatrix.h"
#include "tarko/render/lrender.h"

namespace Tarko_lib {

class lrCamera {
public:
    // At the origin looking along +z; a 90-degree horizontal field of view with aspect 1.3,
    // depth running from 0 at distance 1 to 1 at about 3000, and w the distance along the
    // view direction.
    lrCamera() : localToWorld(lmMatrix4::Identity()), projectionMatrix(lmMatrix4::Zero()) {
        const double halfAngle = 3.14159265358979323846 / 2.0 * 0.5;
        const double t = tan(halfAngle);
        projectionMatrix(0) = (float)(1.0 / t);
        projectionMatrix(5) = (float)(1.3 / t);
        projectionMatrix(10) = 1.0003334f;
        projectionMatrix(11) = 1.0f;
        projectionMatrix(14) = -1.0003334f;
    }

    // Hands the projection and the view (the inverse of the placement) to the renderer. The
    // inverse assumes the placement has orthonormal rows, as LookAt makes them.
    void Select() const {
        lRender::TransformSet(LR_TRANSFORM_PROJECTION, projectionMatrix);
        lRender::TransformSet(LR_TRANSFORM_VIEW, ViewMatrix());
    }

    lmMatrix4 ViewMatrix() const {
        const lmMatrix4& L = localToWorld;
        lmMatrix4 view;
        for (u32 r = 0; r < 3; ++r) {
            for (u32 c = 0; c < 3; ++c) view(r, c) = L(c, r);
            view(r, 3) = 0.0f;
        }
        for (u32 j = 0; j < 3; ++j) view(3, j) = -(L(12) * L(j, 0) + L(13) * L(j, 1) + L(14) * L(j, 2));
        view(15) = 1.0f;
        return view;
    }

    lmMatrix4 localToWorld;  // rows right, up, forward, position
    lmMatrix4 projectionMatrix;
};

} // namespace Tarko_lib
