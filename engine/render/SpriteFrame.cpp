/*
 * Describes parts of textures as frames, keeps them by name and strings them into animations. The
 * cache reads a frame list, loads the image lying beside it and creates one frame per entry;
 * sprites then look frames up by name. Ownership is by reference count: a frame retains its
 * texture, and the cache and each animation retain their frames, so a frame used by an animation
 * outlives the emptying of the cache.
 */
#include "engine/render/SpriteFrame.h"

#include <cstdio>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/render/FrameListParser.h"
#include "engine/render/ResourceFile.h"
#include "engine/render/TextureCache.h"

namespace engine {

// --- SpriteFrame ---------------------------------------------------------------------------------

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Point(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Point& offset, const Size& originalSize) {
    auto* f = new SpriteFrame();
    if (!f->initWithTexture(texture, rect, rotated, offset, originalSize)) {
        delete f;
        return nullptr;
    }
    f->autorelease();
    return f;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                                  const Size& originalSize) {
    if (!texture) return false;
    // Retained before the old texture is released, so setting the same one again does not free it.
    texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

// --- SpriteFrameCache ----------------------------------------------------------------------------

namespace {
SpriteFrameCache* g_frameCache = nullptr;
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!g_frameCache) {
        g_frameCache = new SpriteFrameCache();
        // A reset empties the cache but keeps the object, so pointers to the cache stay valid. The
        // null test covers a reset that comes after destroyInstance.
        Director::getInstance()->addResetHook([] {
            if (g_frameCache) g_frameCache->removeSpriteFrames();
        });
    }
    return g_frameCache;
}

void SpriteFrameCache::destroyInstance() {
    delete g_frameCache;
    g_frameCache = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() {
    removeSpriteFrames();
}

// Loads a list once per resolved path; a repeated call returns true without reading. The path is
// recorded only at the end, so a list that failed can be tried again.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    const std::string full = resourceFullPath(plist);
    if (loadedFiles_.count(full)) return true;
    std::vector<uint8_t> bytes;
    if (!readResourceFile(full, bytes)) return false;
    FrameList list;
    std::string err;
    if (!parseFrameList(reinterpret_cast<const char*>(bytes.data()), bytes.size(), list, err)) {
        log("frame list %s: %s", full.c_str(), err.c_str());
        return false;
    }
    std::string texturePath = full;
    const size_t slash = texturePath.find_last_of('/');
    const size_t dot = texturePath.find_last_of('.');
    // Only a dot after the last slash starts an extension: "ui/hero.plist" becomes "ui/hero.png",
    // while "ui.v2/hero" keeps its folder name and becomes "ui.v2/hero.png".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) texturePath.erase(dot);
    texturePath += ".png";
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
        log("frame list %s: texture %s missing", full.c_str(), texturePath.c_str());
        return false;
    }
    for (const FrameListEntry& e : list.frames) {
        // A name already present keeps its frame, so the first list loaded wins; addSpriteFrame
        // replaces instead.
        if (frames_.count(e.name)) continue;
        auto* f = new SpriteFrame();
        f->initWithTexture(texture, Rect(e.x, e.y, e.width, e.height), e.rotated, Point(e.offsetX, e.offsetY),
                           Size(e.originalWidth, e.originalHeight));
        // The map takes over the reference from new, hence no retain and no autorelease here.
        frames_[e.name] = f;
    }
    loadedFiles_.insert(full);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retained first, so adding a frame again under its own name does not free it.
    frame->retain();
    auto it = frames_.find(name);
    if (it != frames_.end()) it->second->release();
    frames_[name] = frame;
}

// The caller gets no reference of its own and must retain the frame to keep it beyond
// removeSpriteFrames or a replacement.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrames() {
    std::map<std::string, SpriteFrame*> old;
    // The map is emptied before the releases, so nothing run by them can find a frame that is
    // going away.
    old.swap(frames_);
    for (auto& kv : old) kv.second->release();
    // Without this, addSpriteFramesWithFile would take the lists for loaded and never bring the
    // frames back.
    loadedFiles_.clear();
}

// --- Animation -----------------------------------------------------------------------------------

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    auto* a = new Animation();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->delay_ = delayPerUnit;
    a->loops_ = loops;
    a->autorelease();
    return a;
}

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

Animation::~Animation() {
    for (SpriteFrame* f : frames_) {
        if (f) f->release();
    }
}

// Null is accepted and keeps its place as a step without a picture, so code that walks the frames
// must expect it.
void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frame->retain();
    frames_.push_back(frame);
}

void Animation::addSpriteFrameWithFileName(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    SpriteFrame* frame = nullptr;
    if (texture) {
        const Rect r(0, 0, static_cast<float>(texture->getPixelsWide()),
                     static_cast<float>(texture->getPixelsHigh()));
        frame = SpriteFrame::createWithTexture(texture, r);
    }
    // An image that fails to load adds a null step, so the number of steps and the duration stay
    // the same.
    addSpriteFrame(frame);
}

// Three frames at 0.1 played twice last 0.6. Null steps count, and no frames or zero loops give 0.
float Animation::getDuration() const {
    return static_cast<float>(frames_.size()) * delay_ * static_cast<float>(loops_);
}

}  // namespace engine
