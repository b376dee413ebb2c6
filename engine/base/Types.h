/*
 * Plain structs that are copied by value and own no resources. Rect is built from Point and Size,
 * and AffineTransform maps both points and rectangles, while the vertex structs nest a position, a
 * colour and texture coordinates into one fixed memory layout. Comparisons are member by member
 * with no tolerance, so values reached by different float arithmetic may compare unequal.
 */
#pragma once
// Value types shared by the whole engine layer: geometry, colours, blending, affine transforms
// and the vertex layout used by quads.

#include <cstdint>

namespace engine {

struct Point {
    float x = 0;
    float y = 0;
    Point() = default;
    Point(float px, float py) : x(px), y(py) {}
    bool equals(const Point& o) const { return x == o.x && y == o.y; }
    bool operator==(const Point& o) const { return equals(o); }
    bool operator!=(const Point& o) const { return !equals(o); }
    Point operator+(const Point& o) const { return Point(x + o.x, y + o.y); }
    Point operator-(const Point& o) const { return Point(x - o.x, y - o.y); }
    Point operator*(float s) const { return Point(x * s, y * s); }
    float getDistance(const Point& o) const;
};

struct Size {
    float width = 0;
    float height = 0;
    Size() = default;
    Size(float w, float h) : width(w), height(h) {}
    bool equals(const Size& o) const { return width == o.width && height == o.height; }
    bool operator==(const Size& o) const { return equals(o); }
    bool operator!=(const Size& o) const { return !equals(o); }
};

struct Rect {
    Point origin;
    Size size;
    Rect() = default;
    Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidY() const { return origin.y + size.height / 2; }
    // All four edges belong to the rectangle.
    bool containsPoint(const Point& p) const {
        // A negative width or height puts the maximum below the minimum, so such a rectangle
        // contains no point.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const Rect& r) const {
        // Tests for a gap on either axis and negates it, so rectangles that merely touch do
        // intersect: x ranges 0 to 10 and 10 to 15 pass, because 10 < 10 is false.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    bool equals(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator==(const Rect& o) const { return equals(o); }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    Color3B() = default;
    Color3B(uint8_t cr, uint8_t cg, uint8_t cb) : r(cr), g(cg), b(cb) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    Color4B() = default;
    Color4B(uint8_t cr, uint8_t cg, uint8_t cb, uint8_t ca) : r(cr), g(cg), b(cb), a(ca) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    Color4F() = default;
    Color4F(float cr, float cg, float cb, float ca) : r(cr), g(cg), b(cb), a(ca) {}
    // Maps 0 to 0.0 and 255 to 1.0. It is explicit so that a byte colour never turns into a float
    // colour unnoticed.
    explicit Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
};

// GL blend factors (GLenum values).
struct BlendFunc {
    // The default pair suits premultiplied alpha: the source is added as it is and the destination
    // is scaled by one minus the source alpha.
    unsigned src = 1;       // GL_ONE
    unsigned dst = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
};

// (x, y) -> (a*x + c*y + tx, b*x + d*y + ty)
struct AffineTransform {
    // The defaults are the identity, which identity() relies on.
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;
    static AffineTransform identity() { return AffineTransform(); }
    static AffineTransform make(float a, float b, float c, float d, float tx, float ty) {
        AffineTransform t;
        t.a = a;
        t.b = b;
        t.c = c;
        t.d = d;
        t.tx = tx;
        t.ty = ty;
        return t;
    }
    // With a = d = 2, b = c = 0 and tx = 5, ty = 0, the point (3, 4) becomes (11, 8).
    Point apply(const Point& p) const { return Point(a * p.x + c * p.y + tx, b * p.x + d * p.y + ty); }
    // The transform that applies `first`, then this one.
    AffineTransform concat(const AffineTransform& first) const;
    // Gives the identity when the matrix cannot be inverted, so a caller that must tell the cases
    // apart has to check the determinant itself.
    AffineTransform invert() const;
    // The result is the upright bounding box of the mapped corners, so under rotation it can be
    // larger than the mapped shape.
    Rect applyToRect(const Rect& r) const;
    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

struct Vertex3F {
    float x = 0, y = 0, z = 0;
};
struct Tex2F {
    float u = 0, v = 0;
};

// 24 bytes: position at 0, colour at 12, texture coordinates at 16.
struct V3F_C4B_T2F {
    Vertex3F vertices;
    Color4B colors;
    Tex2F texCoords;
};
// 12 + 4 + 8 bytes; padding or a new member would shift the offsets and stops the build here.
static_assert(sizeof(V3F_C4B_T2F) == 24, "vertex layout");

// Four corners in triangle-strip order.
struct V3F_C4B_T2F_Quad {
    // As a strip, the triangles are bl, br, tl and br, tl, tr; reordering the members would change
    // the shape drawn.
    V3F_C4B_T2F bl;
    V3F_C4B_T2F br;
    V3F_C4B_T2F tl;
    V3F_C4B_T2F tr;
};

}  // namespace engine
