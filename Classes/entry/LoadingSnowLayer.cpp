/*
 * Fills the loading screen with falling dust driven by the rows of kDust, each giving an image, a
 * sprite count and a fall time. init makes one sprite batch per row, then LetItSnow adds the row's
 * drop helpers, up to 5 + 6 + 10 = 21 in all.
 */
#include "entry/LoadingSnowLayer.h"

#include "engine/render/SpriteBatchNode.h"
#include "entry/DropParticleHelperNode.h"

namespace {
struct DustRow {
    const char* image;
    int count;
    float fall_seconds;
};
const DustRow kDust[] = {
    {"loading/dust_big.png", 5, 7},
    {"loading/dust_normal.png", 6, 9},
    {"loading/dust_small.png", 10, 12},
};
}  // namespace

LoadingSnowLayer* LoadingSnowLayer::create() {
    return engine::createDefault<LoadingSnowLayer>();
}

bool LoadingSnowLayer::init() {
    if (!Layer::init()) return false;
    engine::SpriteBatchNode* batches[3] = {};
    for (int i = 0; i < 3; ++i) {
        batches[i] = engine::SpriteBatchNode::create(kDust[i].image);
        if (batches[i]) addChild(batches[i]);
    }
    // A batch that could not be created stays null and loses only its own row.
    for (int i = 0; i < 3; ++i)
        if (batches[i]) LetItSnow(batches[i], kDust[i].count, kDust[i].fall_seconds);
    return true;
}

// The helpers become children of this layer, not of the batch they are given.
void LoadingSnowLayer::LetItSnow(engine::SpriteBatchNode* batch, int count, float fall_seconds) {
    for (int i = 0; i < count; ++i)
        if (DropParticleHelperNode* node = DropParticleHelperNode::create(batch, fall_seconds))
            addChild(node);
}
