#pragma once
// A number drawn with the bitmap glyphs of a number font: thousands separators, a minimum count
// of digits, an image before and after the digits, and a count from one value to another. The
// node is anchored at its bottom right corner.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/nodes/Node.h"
#include "widgets/NumberType.h"

namespace engine {
class Sprite;
class SpriteBatchNode;
class SpriteFrameCache;
}  // namespace engine

class NumberNode : public engine::Node {
public:
    static NumberNode* create();
    static NumberNode* create(NumberType type, unsigned number, bool separators);
    static NumberNode* create(NumberType type, unsigned number, bool separators, engine::Sprite* prefix,
                              engine::Sprite* postfix);
    ~NumberNode() override;
    bool init() override;

    void SetNumber(NumberType type, unsigned number, bool separators);
    void SetNumberAnimation(NumberType type, float duration, unsigned from, unsigned to, bool separators);
    void UpdateNumberAnimation(float elapsed);
    // The number last shown; during a count, the value of the last frame.
    unsigned currentNumber() const { return number_; }

    // Both take effect at the next SetNumber.
    void SetPadding(unsigned pixels) { padding_ = static_cast<int32_t>(pixels); }
    void SetMinimumDigit(unsigned digits) { minimumDigits_ = digits; }
    // The float has no effect; the image keeps the y the caller gave it.
    void SetPrefixImage(engine::Sprite* image, float offset);
    void SetPostfixImage(engine::Sprite* image, float offset);

    // Played on every step of a count of type 1: the score effect, unless replaced (tests);
    // null restores the score effect.
    static void SetScoreSound(std::function<void()> play);

protected:
    void LoadNumberSprite(NumberType type);
    unsigned CalcLength(unsigned number);
    void GenerateNumList(unsigned number, bool separators, std::vector<unsigned>& list);
    void PrintNumber(NumberType type, const std::vector<unsigned>& list);
    void PrintPrefixImage();
    void PutNumber(NumberType type, unsigned glyph);
    void PrintPostfixImage();
    engine::Sprite* CreateNumberSprite(NumberType type, unsigned glyph);

private:
    void replaceImage(engine::Sprite*& slot, engine::Sprite* image);

    unsigned number_ = 0;
    engine::Sprite* prefix_ = nullptr;
    engine::Sprite* postfix_ = nullptr;
    engine::SpriteBatchNode* batch_ = nullptr;
    int32_t padding_ = 0;
    int32_t cursor_ = 0;
    NumberType animType_ = NUMBER_TYPE_0;
    float animDuration_ = 0;
    unsigned animFrom_ = 0;
    unsigned animTo_ = 0;
    bool animSeparators_ = false;
    // The count's value after frame k is from + rate * k / 100: derived from the frames counted,
    // never summed, so that a small count at a large value still moves and ends.
    double animRate_ = 0;
    int64_t animFrames_ = 0;
    int64_t animLastFrame_ = 0;
    engine::SpriteFrameCache* frameCache_ = nullptr;
    unsigned minimumDigits_ = 0;
};
