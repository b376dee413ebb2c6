#pragma once
// A textured quad cut from a texture rectangle (image pixels, origin top left), tinted by its
// colour and opacity; without a texture it draws its rectangle in its colour.
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Types.h"
#include "engine/nodes/ColorOpacity.h"
#include "engine/nodes/Node.h"

namespace engine {

class Texture2D;
class SpriteFrame;

class Sprite : public Node, public ColorOpacity {
public:
    static Sprite* create();
    // Null when the file cannot be read or decoded.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite();
    ~Sprite() override;
    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    // The whole texture, white, opacity 255.
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    // Keeps rectangle and size; a sprite without texture and rectangle takes the whole texture.
    // The blend function follows the texture's premultiplication.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    // Sets rectangle, quad and content size.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // Texture, rectangle, rotation and offset of a frame; null shows nothing.
    virtual void setDisplayFrame(SpriteFrame* frame);
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }
    // Local-space corners; subclasses may write the corner colours.
    V3F_C4B_T2F_Quad& getQuad() { return quad_; }
    // The texture's path, or "" (introspection).
    std::string getTexturePath() const;

    // ColorOpacity
    void setColor(const Color3B& color) override;
    const Color3B& getColor() const override { return color_; }
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const override { return opacity_; }
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return opacityModifyRGB_; }

    void draw() override;

protected:
    void updateQuadGeometry();
    virtual void updateColor();
    // Transforms a local quad by the current model-view matrix and queues it for drawing.
    void drawQuad(const V3F_C4B_T2F_Quad& quad);
    // Logs the outside-rectangle notice when the rectangle reaches past the texture's pixels,
    // once per texture path and rectangle.
    void checkRectInsideTexture();

    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rectRotated_ = false;
    bool hasRect_ = false;
    Point offsetPosition_;               // the quad's lower-left corner in the content rectangle
    SpriteFrame* frameShown_ = nullptr;  // not retained: identity only
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blendFunc_{0x0302, 0x0303};
    Color3B color_;
    uint8_t opacity_ = 255;
    bool opacityModifyRGB_ = false;
    V3F_C4B_T2F_Quad quad_;

private:
    // The rectangles already reported outside their texture, by texture path.
    std::vector<std::pair<std::string, Rect>> outsideRectsReported_;
    // Set while a frame's texture goes in ahead of its rectangle, so the old rectangle is not
    // checked against the new texture.
    bool frameChanging_ = false;
};

}  // namespace engine
