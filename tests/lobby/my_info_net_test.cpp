// The my-info screen against the fake game server: the start state from the player model, the
// one update the confirm button sends for what changed (none when nothing did), and the
// profile-picture popup's wrap-around and its OK.

#include <functional>

#include "LobbyHarness.h"
#include "engine/nodes/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "lobby/MyInfoLayer.h"
#include "lobby/MyInfoScene.h"
#include "lobby/ProfileChangePopup.h"
#include "protocol_zolt/packet.pb.h"
#include "support/game/NetHarness.h"
#include "widgets/CommonButton.h"
#include "widgets/NumberNode.h"

namespace zolt::test {
namespace {

constexpr int64_t kMe = 1000;

bi::Photo DefaultPhoto(int n) {
    bi::Photo photo;
    photo.set_photo_type(bi::kPhotoTypeDefault);
    photo.set_default_num(n);
    return photo;
}

class MyInfoTest : public NetHarness {
protected:
    void SetUp() override {
        NetHarness::SetUp();
        if (!useGeneratedResources()) GTEST_SKIP() << "no generated resource tree";
        PrepareLobbyModel();
        SetPlayer(kMe, 0, 0, 5, kStartTime, 7);
        SetFriendsRanking({{2001, 1, "Ann"}, {kMe, 5, "Me"}}, 2);
        SetWeeklyRanking({{kMe, 5, "Me"}, {2002, 3, "Bo"}});
    }
    void TearDown() override {
        ClearPlayerModel();
        NetHarness::TearDown();
    }

public:
    bi::UserInfo* user() { return UserInfo::instance()->user_info(); }
    // The screen as the scene manager opens it.
    MyInfoLayer* open() {
        engine::Scene* before = director()->getRunningScene();
        SceneManager::instance()->ChangeScene(SCENE_MY_INFO);
        if (!stepUntil(
                [&] { return director()->getRunningScene() != before && runningTag() == SCENE_MY_INFO; }))
            return nullptr;
        std::vector<MyInfoLayer*> found = findAll<MyInfoLayer>(director()->getRunningScene());
        return found.size() == 1 ? found[0] : nullptr;
    }
    void tapNode(engine::Node* node) {
        const engine::Rect r = worldRect(node);
        tapAndStep({r.getMidX(), r.getMidY()});
    }
    ProfileChangePopup* popup() {
        std::vector<ProfileChangePopup*> found = findAll<ProfileChangePopup>(director()->getRunningScene());
        return found.size() == 1 ? found[0] : nullptr;
    }
    ProfileChangePopup* openPopup(MyInfoLayer* layer) {
        tapNode(layer->profile_button());
        return popup();
    }
    // The popup's OK (the same picture as the screen's confirm button).
    bool tapPopupOk() {
        ProfileChangePopup* p = popup();
        std::vector<engine::Node*> ok =
            p ? findByImage(p, "common/menu_btn.png") : std::vector<engine::Node*>();
        for (engine::Node* n : ok)
            if (n->isVisible()) {
                tapNode(n);
                return true;
            }
        return false;
    }
};

TEST_F(MyInfoTest, TheScreenStartsFromThePlayerModel) {
    const std::string oddBytes = "\xff\xfe\xc3(";
    const struct {
        int gender;  // -1 none, 0 woman, 1 man
        std::string region;
        int birthYear;
        int man, woman;  // toggle indices: 0 ticked
        std::string regionText, yearText;
        bool grey;
    } cases[] = {
        {-1, "", 0, 1, 1, "Choose a region", "Choose a year", true},
        {1, "Hunan", 1985, 0, 1, "Hunan", "1985", false},
        {0, oddBytes, 2001, 1, 0, oddBytes, "2001", false},  // names of any bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gender);
        user()->clear_gender();
        if (c.gender >= 0) user()->set_gender(c.gender == 1);
        user()->set_region(c.region);
        user()->set_birth_year(c.birthYear);
        MyInfoLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getParent()->getTag(), SCENE_MY_INFO);
        EXPECT_EQ(layer->man_box()->getSelectedIndex(), static_cast<unsigned>(c.man));
        EXPECT_EQ(layer->woman_box()->getSelectedIndex(), static_cast<unsigned>(c.woman));
        EXPECT_EQ(layer->region_label()->getString(), c.regionText);
        EXPECT_EQ(layer->birth_year_label()->getString(), c.yearText);
        const engine::Color3B colour = c.grey ? engine::Color3B(119, 119, 119) : engine::Color3B(0, 0, 0);
        EXPECT_EQ(layer->region_label()->getColor(), colour);
        EXPECT_EQ(layer->birth_year_label()->getColor(), colour);
        EXPECT_EQ(findByText(layer, "1000").size(), 1u);
        std::vector<NumberNode*> level = findAll<NumberNode>(layer);
        ASSERT_EQ(level.size(), 1u);
        EXPECT_EQ(level[0]->currentNumber(), 7u);
        step(3);  // drawn without trouble
    }
}

TEST_F(MyInfoTest, TheProfileButtonShowsADefaultPictureOnly) {
    const struct {
        bi::Photo photo;
        std::string image;
    } cases[] = {{DefaultPhoto(4), "photo/5.png"},
                 {[] {
                      bi::Photo p;
                      p.set_photo_type(bi::kPhotoTypeUserProfile);
                      return p;
                  }(),
                  ""}};
    for (const auto& c : cases) {
        *user()->mutable_photo_profile() = c.photo;
        MyInfoLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        engine::Node* normal = layer->profile_button()->getNormalImage();
        EXPECT_EQ(normal ? imageOf(normal) : "", c.image);
        // The button still opens the popup.
        ASSERT_NE(openPopup(layer), nullptr);
    }
}

// Taps on the boxes (m man, w woman): one box ticked at a time, a tap on the ticked one keeps it.
TEST_F(MyInfoTest, GenderBoxesTickOneAtATime) {
    const struct {
        const char* taps;
        unsigned man, woman;
        bool isMan;
    } cases[] = {
        {"m", 0, 1, true}, {"w", 1, 0, false}, {"wm", 0, 1, true}, {"ww", 1, 0, false}, {"mwmm", 0, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taps);
        user()->clear_gender();
        MyInfoLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        for (const char* t = c.taps; *t; ++t) tapNode(*t == 'm' ? layer->man_box() : layer->woman_box());
        EXPECT_EQ(layer->man_box()->getSelectedIndex(), c.man);
        EXPECT_EQ(layer->woman_box()->getSelectedIndex(), c.woman);
        ASSERT_TRUE(user()->has_gender());
        EXPECT_EQ(user()->gender(), c.isMan);
    }
}

// Each case changes something on the screen (or nothing), then confirms.
TEST_F(MyInfoTest, ConfirmSendsWhatChangedAndReturnsToTheHub) {
    using Act = std::function<void(MyInfoTest*, MyInfoLayer*)>;
    const Act pickYear = [](MyInfoTest*, MyInfoLayer* l) {
        l->SetSelectValue(bi::kMyInfoSelectYearType, "1985");
    };
    const Act womanThenMan = [](MyInfoTest* t, MyInfoLayer* l) {
        t->tapNode(l->woman_box());
        t->tapNode(l->man_box());
    };
    const Act several = [](MyInfoTest* t, MyInfoLayer* l) {
        l->SetSelectValue(bi::kMyInfoSelectRegionType, "Hunan");
        l->SetSelectValue(bi::kMyInfoSelectYearType, "2003");
        t->tapNode(l->woman_box());
        ProfileChangePopup* p = t->openPopup(l);
        ASSERT_NE(p, nullptr);
        p->SetCurrentPosition(3);
        ASSERT_TRUE(t->tapPopupOk());
    };
    const struct {
        const char* name;
        Act act;
        bool sends;
        std::string expected;  // the update's fields after game_id and uid
    } cases[] = {
        {"nothing", nullptr, false, ""},
        {"birth year", pickYear, true, "birth_year: 1985\n"},
        {"woman then man", womanThenMan, true, "is_man: true\n"},
        // The popup's OK without a default picture chosen: the update goes, without a photo.
        {"empty photo", [](MyInfoTest*, MyInfoLayer* l) { l->ChangeUserProfile(bi::Photo()); }, true, ""},
        {"several", several, true,
         "birth_year: 2003\nregion_string: \"Hunan\"\nis_man: false\nuser_photo {\n  photo_type: "
         "kPhotoTypeDefault\n  default_num: 3\n}\n"},
    };
    size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MyInfoLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        if (c.act) c.act(this, layer);
        ASSERT_TRUE(tapImage("common/menu_btn.png"));
        // Back to the hub at once, whatever the server does.
        EXPECT_EQ(director()->getPendingScene() ? sceneTypeOf(director()->getPendingScene()) : runningTag(),
                  SCENE_RANKING);
        ASSERT_TRUE(stepUntilScene(SCENE_RANKING));
        if (c.sends) ++sent;
        ASSERT_TRUE(awaitReplies(pt::REQUEST_USER_INFO_UPDATE, sent));
        for (int i = 0; i < 30; ++i) step();
        ASSERT_EQ(requestsOf(pt::REQUEST_USER_INFO_UPDATE), sent);
        if (!c.sends) continue;
        bp::PmRequestUserInfoUpdate update;
        ASSERT_TRUE(server.requests().back().ParseBody(update));
        EXPECT_EQ(update.game_id(), bi::kLomariZolt);
        EXPECT_EQ(update.uid(), kMe);
        update.clear_game_id();
        update.clear_uid();
        update.clear_packet_type();
        update.clear_command();
        EXPECT_EQ(update.DebugString(), c.expected);
    }
    // The model took every change at once.
    EXPECT_EQ(user()->region(), "Hunan");
    EXPECT_EQ(user()->birth_year(), 2003);
    EXPECT_FALSE(user()->gender());
    EXPECT_EQ(user()->photo_profile().default_num(), 3);
    // No name or number of the player's in the client log.
    EXPECT_EQ(clientLog().find("Hunan"), std::string::npos);
}

TEST_F(MyInfoTest, BackKeyKeepsTheChangesInTheModelUnsent) {
    MyInfoLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    tapNode(layer->man_box());
    layer->SetSelectValue(bi::kMyInfoSelectRegionType, "Hunan");
    // The profile popup has no cancel; the back key still leaves the screen.
    ASSERT_NE(openPopup(layer), nullptr);
    pressBack();
    ASSERT_TRUE(stepUntilScene(SCENE_RANKING));
    for (int i = 0; i < 30; ++i) step();
    EXPECT_EQ(requestsOf(pt::REQUEST_USER_INFO_UPDATE), 0u);
    EXPECT_TRUE(user()->gender());
    EXPECT_EQ(user()->region(), "Hunan");
    // A new entry starts with nothing changed.
    layer = open();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(tapImage("common/menu_btn.png"));
    ASSERT_TRUE(stepUntilScene(SCENE_RANKING));
    for (int i = 0; i < 30; ++i) step();
    EXPECT_EQ(requestsOf(pt::REQUEST_USER_INFO_UPDATE), 0u);
}

TEST_F(MyInfoTest, ThePopupWrapsAroundTwelvePictures) {
    const struct {
        int start;          // the player's default picture; -1: a photo of another type
        int steps;          // + next, - previous
        int shown;          // the picture after the steps
        std::string image;  // the preview's picture; "" for none
    } cases[] = {
        {11, 1, 0, "photo/1.png"},
        {0, -1, 11, "photo/12.png"},
        {14, 0, 0, "photo/1.png"},
        {5, 13, 6, "photo/7.png"},
        {-1, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        if (c.start >= 0) {
            *user()->mutable_photo_profile() = DefaultPhoto(c.start);
        } else {
            user()->mutable_photo_profile()->Clear();
            user()->mutable_photo_profile()->set_photo_type(bi::kPhotoTypeUserThumbnail);
        }
        MyInfoLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        ProfileChangePopup* p = openPopup(layer);
        ASSERT_NE(p, nullptr);
        for (int i = 0; i < std::abs(c.steps); ++i)
            c.steps > 0 ? p->SetNextProfile(nullptr) : p->SetPrevProfile(nullptr);
        EXPECT_EQ(p->current_picture(), c.shown);
        EXPECT_EQ(imageOf(p->preview()), c.image);
        if (!c.image.empty()) {
            EXPECT_EQ(p->preview()->getContentSize(), engine::Size(86, 86));
            EXPECT_EQ(p->chosen_photo().default_num(), c.shown);
        }
    }
}

TEST_F(MyInfoTest, OkTakesThePictureIntoTheModelAndTheButton) {
    // Without a default picture and without choosing: an empty photo, shown as picture 0 and not
    // sent; the photo flag alone still sends the update.
    user()->mutable_photo_profile()->set_photo_type(bi::kPhotoTypeUserProfile);
    MyInfoLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(openPopup(layer), nullptr);
    ASSERT_TRUE(tapPopupOk());
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(user()->photo_profile().ByteSizeLong(), 0u);
    EXPECT_EQ(user()->photo_thumbnail().ByteSizeLong(), 0u);
    EXPECT_EQ(imageOf(layer->profile_button()->getNormalImage()), "photo/1.png");

    // A chosen picture goes into the player's own rows of both rankings.
    ProfileChangePopup* p = openPopup(layer);
    ASSERT_NE(p, nullptr);
    p->SetCurrentPosition(9);
    ASSERT_TRUE(tapPopupOk());
    EXPECT_EQ(imageOf(layer->profile_button()->getNormalImage()), "photo/10.png");
    EXPECT_EQ(UserInfo::instance()->FindMyRanking()->photo().default_num(), 9);
    EXPECT_EQ(UserInfo::instance()->FindMyRankingInWeeklyLeague()->photo().default_num(), 9);
    EXPECT_EQ(user()->photo_thumbnail().default_num(), 9);
}

}  // namespace
}  // namespace zolt::test
