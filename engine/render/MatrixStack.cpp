/*
 * Builds column-major 4x4 matrices and keeps two process-wide stacks of them, model-view and
 * projection. Loads and multiplications change only the top entry, so a push before them and a pop
 * after them bring back the earlier transform. A stack holds at least one entry between calls,
 * which keeps top() valid.
 */
#include "engine/render/MatrixStack.h"

#include <cstdio>

#include "engine/base/Log.h"

namespace engine {

Mat4 Mat4::identity() {
    Mat4 r{};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

// Maps the box to -1..1 on each axis: with left 0 and right 640, x = 320 becomes 320 * 2 / 640 - 1
// = 0.
Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
    Mat4 r = identity();
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    r.m[10] = -2.0f / (zFar - zNear);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Mat4 Mat4::translation(float x, float y, float z) {
    Mat4 r = identity();
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat4 Mat4::affine(float a, float b, float c, float d, float tx, float ty) {
    Mat4 r = identity();
    r.m[0] = a;
    r.m[1] = b;
    r.m[4] = c;
    r.m[5] = d;
    r.m[12] = tx;
    r.m[13] = ty;
    return r;
}

// The product applies o first and this matrix second, so MatrixStack::multiply adds a transform
// inside the current local space.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r{};
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[col * 4 + k];
            r.m[col * 4 + row] = s;
        }
    }
    return r;
}

// x and y are copies, so ox and oy may be the very variables the point came from, as in
// ProgressTimer::draw.
void Mat4::transformPoint(float x, float y, float& ox, float& oy) const {
    const float rx = m[0] * x + m[4] * y + m[12];
    const float ry = m[1] * x + m[5] * y + m[13];
    ox = rx;
    oy = ry;
}

MatrixStack::MatrixStack() {
    stack_.push_back(Mat4::identity());
}

MatrixStack& MatrixStack::modelView() {
    static MatrixStack* s = new MatrixStack();
    return *s;
}

MatrixStack& MatrixStack::projection() {
    static MatrixStack* s = new MatrixStack();
    return *s;
}

void MatrixStack::push() {
    stack_.push_back(stack_.back());
}

void MatrixStack::pop() {
    if (stack_.size() > 1) {
        stack_.pop_back();
    } else {
        log("matrix stack underflow ignored");
    }
}

void MatrixStack::loadIdentity() {
    stack_.back() = Mat4::identity();
}
void MatrixStack::load(const Mat4& m) {
    stack_.back() = m;
}
void MatrixStack::multiply(const Mat4& m) {
    stack_.back() = stack_.back() * m;
}
void MatrixStack::translate(float x, float y, float z) {
    multiply(Mat4::translation(x, y, z));
}

void MatrixStack::reset() {
    stack_.clear();
    stack_.push_back(Mat4::identity());
}

}  // namespace engine
