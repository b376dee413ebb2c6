#pragma once
// 4x4 column-major matrices and the model-view and projection stacks used while drawing.
#include <cstddef>
#include <vector>

namespace engine {

struct Mat4 {
    float m[16];  // column-major: m[col * 4 + row]

    static Mat4 identity();
    static Mat4 orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    static Mat4 translation(float x, float y, float z);
    // The 2D affine transform (x, y) -> (a x + c y + tx, b x + d y + ty) as a 4x4 matrix.
    static Mat4 affine(float a, float b, float c, float d, float tx, float ty);

    Mat4 operator*(const Mat4& o) const;
    // Transforms the point (x, y, 0, 1).
    void transformPoint(float x, float y, float& ox, float& oy) const;
};

class MatrixStack {
public:
    enum class Mode { ModelView, Projection };

    static MatrixStack& modelView();
    static MatrixStack& projection();

    void push();
    void pop();  // the bottom entry is never popped
    void loadIdentity();
    void load(const Mat4& m);
    void multiply(const Mat4& m);  // top = top * m
    void translate(float x, float y, float z);
    const Mat4& top() const { return stack_.back(); }
    std::size_t depth() const { return stack_.size(); }
    // Back to one identity entry.
    void reset();

private:
    MatrixStack();
    std::vector<Mat4> stack_;
};

}  // namespace engine
