/*
 * Holds one texture and admits as direct children only sprites that use it. The texture is set at
 * init and retained until it is replaced or the node dies; addChild compares each newcomer with
 * it.
 */
#include "engine/render/SpriteBatchNode.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, unsigned capacity) {
    auto* b = new SpriteBatchNode();
    if (!b->initWithFile(filename, capacity)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned capacity) {
    auto* b = new SpriteBatchNode();
    if (!b->initWithTexture(texture, capacity)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

SpriteBatchNode::~SpriteBatchNode() {
    if (texture_) texture_->release();
}

// The capacity is ignored. A null texture fails the init, which is also how initWithFile reports
// an image that could not be loaded.
bool SpriteBatchNode::initWithTexture(Texture2D* texture, unsigned) {
    if (!texture || !Node::init()) return false;
    texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    return true;
}

bool SpriteBatchNode::initWithFile(const std::string& filename, unsigned capacity) {
    return initWithTexture(TextureCache::getInstance()->addImage(filename), capacity);
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    // Gives null for a null child as well as for other node types, so both are refused; a refused
    // child is not passed on to Node.
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        log("a sprite batch node takes only sprites");
        return;
    }
    if (sprite->getTexture() != texture_) {
        log("a sprite batch node takes only sprites of its texture");
        return;
    }
    Node::addChild(child, zOrder, tag);
}

}  // namespace engine
