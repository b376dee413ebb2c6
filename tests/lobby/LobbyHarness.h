#pragma once
// The lobby screens' fixture: the game harness on the generated resource tree and its text
// table, a player model emptied before each test, the tutorial finished and the out-of-hearts
// script shown, and "rank_sync" now (so the hub asks for no refresh unless a test says so).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/UserDefault.h"
#include "protocol_zolt/info.pb.h"
#include "shell/TextManager.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "support/game/GameHarness.h"
#include "support/game/NodeLookup.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/PopUp.h"
#include "widgets/PopupTextOk.h"
#include "widgets/PopupTextYesNo.h"

namespace zolt::test {

struct RankRow {
    int64_t uid;
    int32_t score;
    std::string name = "friend";
};

// The model's records and lists, emptied.
inline void ClearPlayerModel() {
    UserInfo* model = UserInfo::instance();
    model->set_user_info(nullptr);
    model->set_game_info(nullptr);
    model->UpdateRankingInfoList(nullptr);
    model->UpdateWeeklyRankingInfoList(nullptr);
    model->SetAnimalRankingInfoList(nullptr);
    model->UpdateHeartMessageList(new bi::HeartMessageList(), -1);
    model->set_event_url("");
    model->set_server_sync_time(0);
}

// Account and game records of a player.
inline void SetPlayer(int64_t uid, int32_t gold, int32_t juksoon, int32_t hearts, int64_t lastRefill,
                      int32_t level = 1, int32_t exp = 0) {
    auto* user = new bi::UserInfo();
    user->set_uid(uid);
    user->set_id("player");
    user->set_name("Player");
    user->set_phone_number("");
    user->set_cash(gold);
    UserInfo::instance()->set_user_info(user);
    auto* game = new bi::GameInfo();
    game->set_game_id(bi::kLomariZolt);
    game->set_level(level);
    game->set_exp(exp);
    game->set_money(juksoon);
    game->set_heart(hearts);
    game->set_last_energy_inc_time(lastRefill);
    game->set_weekly_league_id(1);
    game->set_last_login_time(lastRefill);
    UserInfo::instance()->set_game_info(game);
}

inline bi::RankingInfoList* RankingList(const std::vector<RankRow>& rows) {
    auto* list = new bi::RankingInfoList();
    for (const RankRow& r : rows) {
        bi::RankingInfo* e = list->add_ranking_info_list();
        e->set_uid(r.uid);
        e->set_score(r.score);
        e->set_name(r.name);
    }
    return list;
}

// The friends list as the model keeps it (the friend count its size), then exactly these rows.
inline void SetFriendsRanking(const std::vector<RankRow>& rows, int friendCount) {
    std::vector<RankRow> friends(static_cast<size_t>(friendCount), RankRow{0, 0});
    UserInfo::instance()->UpdateRankingInfoList(RankingList(friends));
    bi::RankingInfoList* list = UserInfo::instance()->ranking_info_list();
    list->clear_ranking_info_list();
    for (const RankRow& r : rows) {
        bi::RankingInfo* e = list->add_ranking_info_list();
        e->set_uid(r.uid);
        e->set_score(r.score);
        e->set_name(r.name);
    }
}

inline void SetWeeklyRanking(const std::vector<RankRow>& rows) {
    UserInfo::instance()->UpdateWeeklyRankingInfoList(new bi::RankingInfoList());
    bi::RankingInfoList* list = UserInfo::instance()->weekly_ranking_info_list();
    list->clear_ranking_info_list();
    for (const RankRow& r : rows) {
        bi::RankingInfo* e = list->add_ranking_info_list();
        e->set_uid(r.uid);
        e->set_score(r.score);
        e->set_name(r.name);
    }
}

// The texts of the resource root, an empty model, the tutorial finished and "rank_sync" now.
inline void PrepareLobbyModel() {
    TextManager::instance()->Init();
    ClearPlayerModel();
    Tutorial::instance()->loadTutorialState();
    Tutorial::instance()->saveState(4, 27);
    Tutorial::instance()->setEnergyRunOut();
    engine::UserDefault::getInstance()->setInteger64ForKey("rank_sync", GameHarness::kStartTime);
}

// Text popups (Yes/No for a question, else OK) of the table's texts, each added to the scene in
// turn: the text's label lies inside the box, 10 from either side.
struct PopupTextCase {
    int text;
    bool question;
};
inline void ExpectPopupTextsFit(engine::Scene* scene, const std::vector<PopupTextCase>& cases) {
    for (const PopupTextCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = TextManager::instance()->GetText(c.text);
        ASSERT_NE(text, "");
        PopUp* popup = c.question
                           ? static_cast<PopUp*>(PopupTextYesNo::create(text.c_str(), nullptr, nullptr))
                           : static_cast<PopUp*>(PopupTextOk::create(text.c_str(), nullptr));
        ASSERT_NE(popup, nullptr);
        scene->addChild(popup);
        std::vector<engine::Node*> labels = findByText(popup->box(), text);
        ASSERT_EQ(labels.size(), 1u);
        const engine::Rect label = worldRect(labels[0]);
        const engine::Rect box = worldRect(popup->box());
        EXPECT_GE(label.getMinX(), box.getMinX() + 10);
        EXPECT_LE(label.getMaxX(), box.getMaxX() - 10);
        popup->removeFromParent();
    }
}

class LobbyHarness : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        if (!useGeneratedResources()) GTEST_SKIP() << "no generated resource tree";
        PrepareLobbyModel();
    }
    void TearDown() override {
        ClearPlayerModel();
        GameHarness::TearDown();
        TextManager::instance()->Init();
    }

    // A running scene holding the node (made before the scene: kept through its first frame).
    template <class T>
    T* show(T* node) {
        if (node) node->retain();
        engine::Scene* scene = startScene();
        if (node) {
            scene->addChild(node);
            node->release();
        }
        step();
        return node;
    }
};

}  // namespace zolt::test
