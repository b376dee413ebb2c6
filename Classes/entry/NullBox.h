#pragma once
// One hole in the tutorial overlay's dark mask, in design coordinates.

struct NullBox {
    int x1;  // left
    int y1;  // bottom
    int x2;  // right
    int y2;  // top
};
