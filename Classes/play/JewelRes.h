#pragma once
// The jewels' images by type: plain and in fever. Types without an image of their own (panda
// coin, item jewels, out-of-range values) give "blank.png".

const char* GetJewelResName(int type);
const char* GetFeverJewelResName(int type);
