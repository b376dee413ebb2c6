#pragma once
// A node whose children are sprites of one texture; they draw in child order in one draw call.
#include <string>

#include "engine/nodes/Node.h"

namespace engine {

class Texture2D;

class SpriteBatchNode : public Node {
public:
    static SpriteBatchNode* create(const std::string& filename, unsigned capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned capacity = 29);
    ~SpriteBatchNode() override;
    virtual bool initWithTexture(Texture2D* texture, unsigned capacity);
    virtual bool initWithFile(const std::string& filename, unsigned capacity);

    Texture2D* getTexture() const { return texture_; }
    // Children must be sprites of the batch's texture; others are refused with a log line.
    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;

private:
    Texture2D* texture_ = nullptr;
};

}  // namespace engine
