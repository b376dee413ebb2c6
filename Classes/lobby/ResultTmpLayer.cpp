/*
 * Builds a text menu in a box from a table and turns a tap on an entry into a scene change. Each
 * entry carries its target scene as its node tag, so one callback serves the whole table. The
 * callback reads the tag back and passes it to the scene manager only if it is listed as openable.
 */
#include "lobby/ResultTmpLayer.h"

#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "lobby/LobbyPlace.h"
#include "shell/SceneManager.h"
#include "widgets/CommonBoxNode.h"

namespace {

const engine::Point kOrigin(0, 0);
const LobbyLook kBackground{"back_normal.jpg", kOrigin, kOrigin};
const engine::Size kBoxSize(618, 900);
const engine::Color3B kBlack(0, 0, 0);

struct Item {
    const char* text;
    SceneType scene;
    engine::Point at;
};
// Entries sit 100 apart, from y 200 down to -200. A scene added here must also be in kOpenable, or
// a tap on it does nothing.
const Item kItems[] = {
    {"Result Scene ", SCENE_RESULT_SCORE, {0, 200}},    {"Level UP Scene ", SCENE_LEVEL_UP, {0, 100}},
    {"Rank UP Scene ", SCENE_RANK_UP, {0, 0}},          {"Return Loading", SCENE_LOADING, {0, -100}},
    {"Return Game Ready", SCENE_GAME_READY, {0, -200}},
};
// The scenes a tag may open; any other tag does nothing.
const SceneType kOpenable[] = {SCENE_LOADING,      SCENE_RANKING,  SCENE_GAME_READY, SCENE_GAME,
                               SCENE_RESULT_SCORE, SCENE_LEVEL_UP, SCENE_RANK_UP};

}  // namespace

ResultTmpLayer* ResultTmpLayer::create() {
    return engine::createDefault<ResultTmpLayer>();
}

bool ResultTmpLayer::init() {
    if (!Layer::init()) return false;
    AddLobbySprite(this, kBackground);
    CommonBoxNode* box = CommonBoxNode::create(BOX_TYPE_DEFAULT, kBoxSize.width, kBoxSize.height);
    // A missing box or menu still counts as success: the layer opens with what was added so far.
    if (!box) return true;
    addChild(box);
    engine::Menu* menu = engine::Menu::create();
    if (!menu) return true;
    box->addChild(menu);
    for (const Item& item : kItems) {
        engine::MenuItemFont* entry = engine::MenuItemFont::create(
            item.text, this, static_cast<engine::MenuSelector>(&ResultTmpLayer::SceneButtonClicked));
        if (!entry) continue;
        entry->setColor(kBlack);
        entry->setTag(item.scene);
        entry->setPosition(item.at);
        menu->addChild(entry);
    }
    return true;
}

void ResultTmpLayer::SceneButtonClicked(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    for (SceneType scene : kOpenable) {
        if (item->getTag() == scene) {
            SceneManager::instance()->ChangeScene(scene);
            return;
        }
    }
}
