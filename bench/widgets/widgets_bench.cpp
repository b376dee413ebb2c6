// One frame of a drag over a 50-row list on the headless GL context (Mesa): each row a textured
// sprite, a label and a menu with one image button, as the ranking rows are built. Each
// iteration moves the finger by 8 points (to and fro, so the list keeps scrolling inside its
// content), which drags the list and classifies its rows, and draws the frame. The counter
// draw_calls is the director's count for one such frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "DovraLib/src/CreateDovraObject.h"
#include "engine/base/Director.h"
#include "engine/input/InputQueue.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/render/GLView.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Label.h"
#include "support/HeadlessFrame.h"
#include "widgets/ListView.h"
#include "widgets/ListViewItem.h"

namespace {

constexpr int kRows = 50;
constexpr float kRowWidth = 550;
constexpr float kRowHeight = 94;

engine::Texture2D* MakeTexture(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px(64 * 64 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    auto* tex = new engine::Texture2D();
    tex->initWithData(px.data(), engine::PixelFormat::RGBA8888, 64, 64, engine::Size(64, 64));
    return tex;
}

void BM_ListViewDragFrame50Rows(benchmark::State& state) {
    if (!zolt::bench::StartHeadlessFrame(state)) return;
    engine::Director* d = engine::Director::getInstance();

    engine::Texture2D* picture = MakeTexture(200, 120, 40);
    engine::Texture2D* button = MakeTexture(40, 160, 220);
    engine::Scene* scene = engine::Scene::create();
    d->runWithScene(scene);
    ListView* list = CreateDovraObject<ListView>(engine::Size(kRowWidth, 400));
    list->setPosition(engine::Point(45, 134));
    scene->addChild(list);
    for (int i = 0; i < kRows; ++i) {
        ListViewItem* row = CreateDovraObject<ListViewItem>(engine::Size(kRowWidth, kRowHeight));
        engine::Sprite* photo = engine::Sprite::createWithTexture(picture);
        photo->setAnchorPoint(engine::Point(0, 0));
        photo->setPosition(engine::Point(10, 15));
        row->addChild(photo);
        engine::Label* name = engine::Label::create("Friend " + std::to_string(i + 1), "", 25);
        name->setAnchorPoint(engine::Point(0, 0));
        name->setPosition(engine::Point(100, 50));
        row->addChild(name);
        engine::MenuItemSprite* item = engine::MenuItemSprite::create(
            engine::Sprite::createWithTexture(button), engine::Sprite::createWithTexture(button));
        item->setAnchorPoint(engine::Point(0, 0));
        item->setPosition(engine::Point(460, 15));
        engine::Menu* menu = engine::Menu::create(item, nullptr);
        menu->setPosition(engine::Point(0, 0));
        row->addChild(menu);
        list->addChild(row);
    }
    d->stepFrame(0);
    d->stepFrame(1.0f / 64);
    // The finger lies on the rows, beside their buttons; it goes up 8 points a frame for 40
    // frames, then down again.
    engine::InputQueue* input = d->getInputQueue();
    engine::Point finger(200, 300);
    input->touchBegan(0, finger);
    d->stepFrame(1.0f / 64);
    int frame = 0;
    for (auto _ : state) {
        finger.y += (frame++ / 40) % 2 == 0 ? 8 : -8;
        input->touchMoved(0, finger);
        zolt::bench::DrawFrame(1.0f / 64);
    }
    state.counters["draw_calls"] = d->getDrawCalls();
    state.counters["scrolled"] = list->base_node()->getPositionY() - list->TopPosition();
    input->touchEnded(0, finger);
    d->stepFrame(1.0f / 64);
    d->reset();
    picture->release();
    button->release();
}

}  // namespace

BENCHMARK(BM_ListViewDragFrame50Rows)->Unit(benchmark::kMillisecond);
