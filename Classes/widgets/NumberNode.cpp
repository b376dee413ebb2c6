/*
 * Lays out a number as a row of glyph sprites in one batch node, between an optional prefix and
 * postfix image. Display goes through SetNumber, which loads the sheet if there is no batch yet,
 * turns the value into a glyph list and prints it from left to right, with cursor_ as the running
 * x shared by the print steps. SetNumberAnimation shows the start value and schedules
 * UpdateNumberAnimation, which calls SetNumber once a frame until the target is reached.
 */
#include "widgets/NumberNode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "shell/SoundSystem.h"

namespace {
const unsigned kSeparatorGlyph = 10;
// Counts shorter than one frame at 60 fps are shown at once.
const float kShortestCount = 0.016666668f;

// A count reaches its target after 100 steps per second asked, rounded up. The duration is read
// to within a millionth, so that 0.2 s (0.2000000030 as a float) counts 20 frames, not 21.
int64_t countFrames(float duration) {
    // For example, 0.25 s gives 25 frames and 0.251 s gives 26.
    const double frames = std::ceil(100.0 * static_cast<double>(duration) * (1 - 1e-6));
    const double longest = 9007199254740992.0;  // 2^53: an endless duration stays endless
    // The comparison guards the cast, because converting a double beyond the int64_t range is
    // undefined; an infinite duration takes the other branch.
    return frames < longest ? std::max<int64_t>(1, static_cast<int64_t>(frames))
                            : static_cast<int64_t>(longest);
}

std::function<void()>& scoreSound() {
    // One function object serves all number nodes, and returning it by reference lets
    // SetScoreSound replace it.
    static std::function<void()> play = &SoundSystem::PlaySoundEffectScore;
    return play;
}

std::string sheetPath(NumberType type, const char* extension) {
    return std::string("number_layer/") + GetNumberFileName(type) + extension;
}
}  // namespace

void NumberNode::SetScoreSound(std::function<void()> play) {
    scoreSound() = play ? std::move(play) : std::function<void()>(&SoundSystem::PlaySoundEffectScore);
}

NumberNode* NumberNode::create() {
    return engine::createDefault<NumberNode>();
}

NumberNode* NumberNode::create(NumberType type, unsigned number, bool separators) {
    NumberNode* node = create();
    if (node) node->SetNumber(type, number, separators);
    return node;
}

NumberNode* NumberNode::create(NumberType type, unsigned number, bool separators, engine::Sprite* prefix,
                               engine::Sprite* postfix) {
    NumberNode* node = create();
    if (!node) return nullptr;
    // The images go in before the number, because replaceImage hides them and the print step
    // inside SetNumber shows and places them.
    node->SetPrefixImage(prefix, 0);
    node->SetPostfixImage(postfix, 0);
    node->SetNumber(type, number, separators);
    return node;
}

NumberNode::~NumberNode() = default;

bool NumberNode::init() {
    if (!Node::init()) return false;
    setAnchorPoint(engine::Point(1, 0));
    return true;
}

void NumberNode::SetNumber(NumberType type, unsigned number, bool separators) {
    number_ = number;
    // The glyphs are rebuilt on each call while the batch stays. A sheet is loaded only while
    // batch_ is null, so a node keeps the sheet of the type it first loaded.
    if (batch_)
        batch_->removeAllChildrenWithCleanup(false);
    else
        LoadNumberSprite(type);
    // 0 stands for unset, so SetPadding(0) brings back the type's own padding.
    if (padding_ == 0) padding_ = GetNumberPaddingSize(type);
    std::vector<unsigned> list;
    GenerateNumList(number, separators, list);
    PrintNumber(type, list);
}

void NumberNode::SetNumberAnimation(NumberType type, float duration, unsigned from, unsigned to,
                                    bool separators) {
    // Written as a negation so that a NaN duration also shows the target at once.
    if (to == from || !(duration >= kShortestCount)) {
        SetNumber(type, to, separators);
        return;
    }
    unschedule(static_cast<engine::ScheduleSelector>(&NumberNode::UpdateNumberAnimation));
    animType_ = type;
    animDuration_ = duration;
    animFrom_ = from;
    animTo_ = to;
    animSeparators_ = separators;
    // In 64 bits, so that a count across 2^31 keeps its direction.
    animRate_ = static_cast<double>(static_cast<int64_t>(to) - static_cast<int64_t>(from)) / duration;
    animFrames_ = 0;
    // Counting from 0 to 200 in 0.5 s has a rate of 400 and 50 frames: frame 1 shows 4, frame 49
    // shows 196 and frame 50 the target. At 60 fps those frames last about 0.83 s.
    animLastFrame_ = countFrames(duration);
    SetNumber(type, from, separators);
    schedule(static_cast<engine::ScheduleSelector>(&NumberNode::UpdateNumberAnimation));
}

void NumberNode::UpdateNumberAnimation(float) {
    // Each frame advances a hundredth of the per-second rate, whatever the frame's length.
    ++animFrames_;
    const bool reached = animFrames_ >= animLastFrame_;
    if (reached) unschedule(static_cast<engine::ScheduleSelector>(&NumberNode::UpdateNumberAnimation));
    if (animType_ == NUMBER_TYPE_1 && scoreSound()) scoreSound()();
    // The last frame shows the target itself; before it the value stays short of the target.
    const double current =
        static_cast<double>(animFrom_) + animRate_ * static_cast<double>(animFrames_) / 100;
    // The cast cuts off the fraction. Before the last frame animFrames_ / 100 is below the
    // duration, so the value lies between start and target and fits an unsigned.
    SetNumber(animType_, reached ? animTo_ : static_cast<unsigned>(current), animSeparators_);
}

void NumberNode::SetPrefixImage(engine::Sprite* image, float) {
    replaceImage(prefix_, image);
}

void NumberNode::SetPostfixImage(engine::Sprite* image, float) {
    replaceImage(postfix_, image);
}

void NumberNode::replaceImage(engine::Sprite*& slot, engine::Sprite* image) {
    if (image) image->retain();  // the same image may be given again
    if (slot) slot->removeFromParentAndCleanup(true);
    slot = image;
    if (image) {
        image->setVisible(false);
        if (image->getParent()) image->removeFromParentAndCleanup(true);
        addChild(image);
        // The parent holds the image by now, so the temporary hold can go; slot is a plain pointer
        // that relies on the parent's hold.
        image->release();
    }
}

void NumberNode::LoadNumberSprite(NumberType type) {
    frameCache_ = engine::SpriteFrameCache::getInstance();
    frameCache_->addSpriteFramesWithFile(sheetPath(type, ".plist"));
    batch_ = engine::SpriteBatchNode::create(sheetPath(type, ".png"));
    if (batch_) addChild(batch_);
}

unsigned NumberNode::CalcLength(unsigned number) {
    if (number == 0) return 1;
    // The logarithm of 0 is not finite, hence the case above. 999 gives about 3.9996, cut to 3
    // digits, and 1000 gives 4.
    return static_cast<unsigned>(std::log10(static_cast<double>(number)) + 1);
}

void NumberNode::GenerateNumList(unsigned number, bool separators, std::vector<unsigned>& list) {
    const unsigned length = CalcLength(number);
    // Digits come out lowest first, which makes grouping by three a matter of the index, and the
    // reverse at the end restores reading order: 1234567 becomes 1 10 2 3 4 10 5 6 7, where 10 is
    // the separator glyph.
    for (unsigned i = 0; i < length; ++i) {
        if (separators && i > 0 && i % 3 == 0) list.push_back(kSeparatorGlyph);
        list.push_back(number % 10);
        number /= 10;
    }
    // Zeros are appended before the reverse so that they end up in front: 42 with a minimum of 4
    // becomes 0 0 4 2. Separators do not count towards the minimum, and none are put among the
    // added zeros.
    if (minimumDigits_ != 0 && length < minimumDigits_) list.insert(list.end(), minimumDigits_ - length, 0);
    std::reverse(list.begin(), list.end());
}

void NumberNode::PrintNumber(NumberType type, const std::vector<unsigned>& list) {
    // The print steps below must keep their order, since each starts at the cursor_ left by the
    // one before.
    cursor_ = 0;
    PrintPrefixImage();
    for (unsigned glyph : list) PutNumber(type, glyph);
    PrintPostfixImage();
    float width = static_cast<float>(cursor_);
    if (prefix_) width += prefix_->getContentSize().width;
    if (postfix_) width += postfix_->getContentSize().width;
    const float height = batch_ && batch_->getTexture() ? batch_->getTexture()->getContentSize().height : 0;
    setContentSize(engine::Size(width, height));
}

void NumberNode::PrintPrefixImage() {
    if (!prefix_) return;
    prefix_->setVisible(true);
    prefix_->setAnchorPoint(engine::Point(0, 0));
    prefix_->setPositionX(static_cast<float>(cursor_));
    cursor_ = static_cast<int32_t>(cursor_ + prefix_->getContentSize().width);
}

void NumberNode::PutNumber(NumberType type, unsigned glyph) {
    engine::Sprite* sprite = CreateNumberSprite(type, glyph);
    // A glyph without a sprite takes no room, because cursor_ moves only after this check.
    if (!sprite || !batch_) return;
    // Padding precedes each glyph, the first included: without a prefix, padding 2 and glyphs 10
    // wide put them at 2, 14 and 26. The cast below drops any fraction of a width.
    cursor_ += padding_;
    sprite->setPosition(engine::Point(static_cast<float>(cursor_), 0));
    cursor_ = static_cast<int32_t>(cursor_ + sprite->getContentSize().width);
    batch_->addChild(sprite);
}

void NumberNode::PrintPostfixImage() {
    if (!postfix_) return;
    cursor_ += padding_;
    postfix_->setVisible(true);
    postfix_->setAnchorPoint(engine::Point(0, 0));
    postfix_->setPositionX(static_cast<float>(cursor_));
    cursor_ = static_cast<int32_t>(cursor_ + postfix_->getContentSize().width);
}

engine::Sprite* NumberNode::CreateNumberSprite(NumberType type, unsigned glyph) {
    if (!frameCache_) return nullptr;
    const std::string name = std::string(GetNumberFileName(type)) + "_" + std::to_string(glyph) + ".png";
    // The name must match a frame of the loaded sheet: the type's file name, an underscore and the
    // glyph number, so the separator ends in _10.png.
    engine::SpriteFrame* frame = frameCache_->spriteFrameByName(name);
    if (!frame) return nullptr;
    engine::Sprite* sprite = engine::Sprite::createWithTexture(frame->getTexture(), frame->getRect());
    // Anchoring at the lower left makes cursor_ the glyph's left edge.
    if (sprite) sprite->setAnchorPoint(engine::Point(0, 0));
    return sprite;
}
