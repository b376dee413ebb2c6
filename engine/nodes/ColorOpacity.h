#pragma once
// The colour-and-opacity interface of nodes that draw in a colour (sprites, labels, colour
// layers, menu items...). Colour and opacity actions change only nodes implementing it.

#include <cstdint>

#include "engine/base/Types.h"

namespace engine {

class ColorOpacity {
public:
    virtual ~ColorOpacity() = default;
    virtual void setColor(const Color3B& color) = 0;
    virtual const Color3B& getColor() const = 0;
    virtual void setOpacity(uint8_t opacity) = 0;
    virtual uint8_t getOpacity() const = 0;
    virtual void setOpacityModifyRGB(bool modify) = 0;
    virtual bool isOpacityModifyRGB() const = 0;
};

}  // namespace engine
