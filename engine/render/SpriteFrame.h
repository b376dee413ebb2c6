#pragma once
// Sprite frames (a texture rectangle with rotation, offset and original size), the shared frame
// cache filled from frame-list files, and animations (frames with a delay).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // Rectangles are image pixels, origin top left; an unrotated, untrimmed frame.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    // rect is the frame's size as drawn; rotated frames lie turned 90 degrees clockwise in the
    // image. offset moves the trimmed frame from the original's centre (y up).
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Point& offset, const Size& originalSize);
    ~SpriteFrame() override;

    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                         const Size& originalSize);

    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Point& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

private:
    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Point offset_;
    Size originalSize_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Reads a frame list; its texture is the image at the same path with ".png". A second load of
    // the same file changes nothing. False (logged) for a missing or malformed list or texture.
    bool addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null for an unknown name.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void removeSpriteFrames();
    size_t size() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    std::map<std::string, SpriteFrame*> frames_;
    std::set<std::string> loadedFiles_;
};

class Animation : public Ref {
public:
    // Null entries are empty frames, which draw nothing.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    static Animation* create();
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame);
    // A frame of the whole image of a file; an unreadable file adds an empty frame.
    void addSpriteFrameWithFileName(const std::string& filename);
    const std::vector<SpriteFrame*>& getFrames() const { return frames_; }
    void setDelayPerUnit(float delay) { delay_ = delay; }
    float getDelayPerUnit() const { return delay_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    // frames x delay x loops
    float getDuration() const;
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

private:
    std::vector<SpriteFrame*> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
