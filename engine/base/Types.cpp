/*
 * Computes the geometry that needs more than a one-line body: distance, and composing, inverting
 * and applying affine transforms. Results come back as new values and the operands stay unchanged.
 */
#include "engine/base/Types.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Point::getDistance(const Point& o) const {
    return std::hypot(x - o.x, y - o.y);
}

AffineTransform AffineTransform::concat(const AffineTransform& t1) const {
    // Expands this(t1(p)). If t1 moves by (1, 0) and this one scales by 2, tx is 2 * 1 + 0 + 0 =
    // 2.
    const AffineTransform& t2 = *this;
    return make(t2.a * t1.a + t2.c * t1.b, t2.b * t1.a + t2.d * t1.b, t2.a * t1.c + t2.c * t1.d,
                t2.b * t1.c + t2.d * t1.d, t2.a * t1.tx + t2.c * t1.ty + t2.tx,
                t2.b * t1.tx + t2.d * t1.ty + t2.ty);
}

AffineTransform AffineTransform::invert() const {
    float det = a * d - b * c;
    // Only an exactly zero determinant is treated as having no inverse.
    if (det == 0) return identity();
    float id = 1.0f / det;
    return make(d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id);
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    // All four corners are needed, since a rotation can make any of them the extreme one.
    Point p[4] = {apply(Point(r.getMinX(), r.getMinY())), apply(Point(r.getMaxX(), r.getMinY())),
                  apply(Point(r.getMinX(), r.getMaxY())), apply(Point(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Point& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
