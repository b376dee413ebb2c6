#pragma once
// One jewel of the board: its cell, its type and its look (a sprite of its colour, plain or in
// fever, or the looping animation of a special or item jewel), drawn from its lower left corner.

#include "engine/nodes/Node.h"
#include "play/JewelType.h"

namespace engine {
class Sprite;
}

class JewelNode : public engine::Node {
public:
    // A jewel of the cell and type; the look follows the logic's fever state.
    static JewelNode* create(int x, int y, JewelType type);
    // Rand(5): a uniform normal colour.
    static JewelType PickRandomJewelType();

    int x() const { return x_; }
    int y() const { return y_; }
    JewelType type() const { return type_; }
    void set_x(int x) { x_ = x; }
    void set_y(int y) { y_ = y; }
    // Stores the type and replaces the look: all children removed without clean-up, the new
    // look added (none when its image or animation cannot be made).
    void set_type(JewelType type);
    bool IsNormalBlock() const { return IsNormalJewelType(type_); }
    // The plain or fever image of the type replaces the look (normal jewels only).
    void setFeverState(bool fever);
    // A timed pop: asks the logic to pop this jewel when it still lies in its cell of the
    // logic's board (it may have been cleared meanwhile).
    void Zolt();
    // The paint's spread over this jewel: the jewel takes the colour at once, covered by its old
    // look, which shrinks away toward the midpoint side in 0.02 s after the delay. Nothing when
    // it already has the colour.
    void PaintingAnimation(float delay, JewelType type, const engine::Point& midpoint,
                           const engine::Point& rate);
    // The sprite of the look, or none for an animated look.
    engine::Sprite* image() const { return image_; }

private:
    void SetLook(engine::Node* look);

    int x_ = 0;
    int y_ = 0;
    JewelType type_ = JEWEL_RED;
    engine::Sprite* image_ = nullptr;  // child of this
};
