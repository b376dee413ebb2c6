/*
 * Builds the results screen in two stages. init places the pictures, the OK button and the
 * player's plate from the UserInfo singleton; UpdateLastRankingInfoList, called later with the
 * received list, sorts it, computes the own rank, starts the timed entrance and builds the hidden
 * rows. Delayed calls on the layer then show the rank number and the rows, using what was prepared
 * by that time. The sorted entries are pointers into the caller's list, so that list must outlive
 * their use.
 */
#include "lobby/LastWeekLayer.h"

#include <algorithm>

#include "CreateDovraObject.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "lobby/LobbyPlace.h"
#include "protocol_zolt/info.pb.h"
#include "shell/Photo.h"
#include "shell/SceneManager.h"
#include "shell/UserInfo.h"
#include "widgets/CommonButton.h"
#include "widgets/EffectWrapper.h"
#include "widgets/ListView.h"
#include "widgets/ListViewItem.h"
#include "widgets/NumberNode.h"

namespace {

const engine::Point kOrigin(0, 0);
const engine::Point kCentre(0.5f, 0.5f);
const engine::Point kBottomCentre(0.5f, 0);
const engine::Point kBottomRight(1, 0);
const LobbyLook kBackground{"back_normal.jpg", kOrigin, {0, 0}};
const LobbyLook kLight{"level_up/light_bg.png", kCentre, {320, 670}};
const LobbyLook kCloud{"last_week/cloud.png", kCentre, {320, 670}};
const LobbyLook kRankMark{"last_week/rank_mark.png", kCentre, {330, 715}};
const LobbyLook kNamePlate{"last_week/main_name.png", kCentre, {320, 540}};
const LobbyLook kTitle{"last_week/title.png", kBottomCentre, {340, 790}};
const char* const kOkImage = "common/btn_result_ok.png";
const char* const kOkPressed = "common/btn_result_ok_selected.png";
const engine::Point kOkAt(320, 20);
const engine::Size kPhotoSize(86, 86);
const engine::Point kOwnPhotoAt(15, 15);
const engine::Point kOwnNameAt(120, 70);
const float kOwnNameSize = 30;
const engine::Point kOwnScoreAt(177, 19);
const engine::Point kRankNumberAt(102, 60);
const int kRankFrom = 99;
const engine::Size kListSize(571, 350);
const engine::Size kRowSize(571, 104);
const engine::Point kListAt(38, 120);
const char* const kRowBg = "last_week/rank_bg.png";
const engine::Point kRowNumberAt(40, 22);
const engine::Point kRowPhotoAt(80, 10);
const char* const kPhotoFrame = "ranking_scene/ui_photo_frame.png";
const engine::Point kRowNameAt(180, 65);
const float kRowNameSize = 25;
const engine::Point kRowScoreAt(450, 18);
// Indexed by row number minus one, so both tables need three entries to match the test in
// ListInit: row 1 takes gold, row 3 copper.
const char* const kPows[] = {"last_week/pow_gold.png", "last_week/pow_silver.png",
                             "last_week/pow_copper.png"};
const char* const kIcons[] = {"last_week/icon_gold.png", "last_week/icon_silver.png",
                              "last_week/icon_copper.png"};
const engine::Point kPowAt(205, 35);
const engine::Point kIconAt(568, 0);

// Negative scores show as 0, since a plain cast would wrap: -1 would turn into 4294967295 with a
// 32-bit unsigned.
unsigned Shown(int64_t value) {
    return value < 0 ? 0u : static_cast<unsigned>(value);
}

// Each call makes a separate delay, so the steps of StartAnimation all count from the same moment
// instead of waiting for one another.
engine::FiniteTimeAction* After(float seconds, engine::CallFunc* call) {
    return engine::Sequence::create(engine::DelayTime::create(seconds), call);
}

}  // namespace

LastWeekLayer* LastWeekLayer::create() {
    return engine::createDefault<LastWeekLayer>();
}

bool LastWeekLayer::init() {
    if (!Layer::init()) return false;
    BackgroundInit();
    ContentInit();
    return true;
}

void LastWeekLayer::BackgroundInit() {
    AddLobbySprite(this, kBackground);
}

void LastWeekLayer::ContentInit() {
    light_ = AddLobbySprite(this, kLight);
    cloud_ = AddLobbySprite(this, kCloud);
    rank_mark_ = AddLobbySprite(this, kRankMark);
    name_plate_ = AddLobbySprite(this, kNamePlate);
    title_ = AddLobbySprite(this, kTitle);
    if (engine::Menu* menu = AddLobbyMenu(this)) {
        CommonButton* ok = CommonButton::create(
            kOkImage, kOkPressed, this, static_cast<engine::MenuSelector>(&LastWeekLayer::OkButtonClick));
        if (ok) {
            ok->setAnchorPoint(kBottomCentre);
            ok->setPosition(kOkAt);
            menu->addChild(ok);
        }
    }
    if (!name_plate_) return;
    UserInfo* model = UserInfo::instance();
    // The thumbnail is tried first; no user info, no thumbnail or a failed sprite all leave photo
    // null and lead to the random default picture.
    engine::Sprite* photo = nullptr;
    if (model->user_info() && model->user_info()->has_photo_thumbnail())
        photo = Photo::createSprite(model->user_info()->photo_thumbnail(), kPhotoSize);
    if (!photo) photo = Photo::getRandomDefaultProfileSprite(kPhotoSize);
    if (photo) {
        photo->setAnchorPoint(kOrigin);
        photo->setPosition(kOwnPhotoAt);
        name_plate_->addChild(photo);
    }
    const std::string name = model->user_info() ? model->user_info()->name() : std::string();
    AddLobbyLabel(name_plate_, name, kOwnNameSize, kOrigin, kOwnNameAt);
    if (NumberNode* score = NumberNode::create(NUMBER_TYPE_8, Shown(model->last_week_game_score()), true)) {
        score->setAnchorPoint(kOrigin);
        score->setPosition(kOwnScoreAt);
        name_plate_->addChild(score);
    }
}

// Adds the own entry to the caller's list itself, then points entries_ at its elements. Meant for
// one call per layer, because each call appends another own entry while ListInit builds the rows
// only once.
void LastWeekLayer::UpdateLastRankingInfoList(bi::LastRankingInfoList* list) {
    if (!list) return;
    list_ = list;
    UserInfo* model = UserInfo::instance();
    const int32_t own = model->last_week_game_score();
    bi::LastRankingInfo* mine = list_->add_ranking_info_list();
    mine->set_uid(model->uid());
    mine->set_score(own);
    entries_.clear();
    for (const bi::LastRankingInfo& e : list_->ranking_info_list()) entries_.push_back(&e);
    // Highest score first. Equal scores keep the list's order, and as the own entry was appended
    // last it lands behind friends with the same score.
    std::stable_sort(
        entries_.begin(), entries_.end(),
        [](const bi::LastRankingInfo* a, const bi::LastRankingInfo* b) { return a->score() > b->score(); });
    // One more than the number of strictly higher scores, so ties share a rank: with 900, 700, 700
    // and 400 and an own score of 700, only 900 is higher and the rank is 2.
    own_rank_ = 1;
    for (const bi::LastRankingInfo* e : entries_)
        if (e->score() > own) ++own_rank_;
    StartAnimation();
    ListInit();
}

// Hides the pieces, then brings them in by time: cloud at 0.3 seconds, title at 1.0, plate and
// mark at 1.5, rank number at 1.7, list at 3.0. ListInit runs right after this method, so the list
// view is there when its turn comes.
void LastWeekLayer::StartAnimation() {
    for (engine::Node* node :
         {static_cast<engine::Node*>(rank_mark_), static_cast<engine::Node*>(name_plate_),
          static_cast<engine::Node*>(cloud_), static_cast<engine::Node*>(title_)})
        if (node) node->setVisible(false);
    if (light_) {
        light_->setVisible(true);
        // Half a turn in 4 seconds, repeated, gives a full turn every 8 seconds.
        light_->runAction(engine::RepeatForever::create(engine::RotateBy::create(4, 180)));
    }
    engine::Sprite* cloud = cloud_;
    engine::Sprite* title = title_;
    engine::Sprite* plate = name_plate_;
    engine::Sprite* mark = rank_mark_;
    runAction(After(0.3f, engine::CallFunc::create([cloud] {
                        if (auto* effect = EffectWrapper<engine::Node>::create(cloud, 0.2f))
                            effect->ScaleAndFadeIn();
                    })));
    runAction(After(1.0f, engine::CallFunc::create([title] {
                        if (auto* effect = EffectWrapper<engine::Node>::create(title, 1.0f))
                            effect->ScaleAndFadeInBBoing();
                    })));
    runAction(After(1.5f, engine::CallFunc::create([plate, mark] {
                        for (engine::Sprite* node : {plate, mark})
                            if (node) {
                                node->setVisible(true);
                                // Opacity drops to 0 as the node becomes visible, so the fade
                                // doesn't begin with a flash at full strength.
                                node->setOpacity(0);
                                node->runAction(engine::FadeIn::create(0.6f));
                            }
                    })));
    runAction(After(1.7f, ChildCall(this, &LastWeekLayer::SetRankNumber)));
    runAction(After(3.0f, ChildCall(this, &LastWeekLayer::ShowRankList)));
}

// Runs while the mark is still fading in (1.5 to 2.1 seconds). The number is created at 99 and
// then animated to own_rank_, which is set before the timers start; an existing number is left
// alone.
void LastWeekLayer::SetRankNumber() {
    if (!rank_mark_ || rank_number_) return;
    rank_number_ = NumberNode::create(NUMBER_TYPE_2, kRankFrom, false);
    if (!rank_number_) return;
    rank_number_->setAnchorPoint(kCentre);
    rank_number_->setPosition(kRankNumberAt);
    rank_mark_->addChild(rank_number_);
    rank_number_->SetNumberAnimation(NUMBER_TYPE_2, 0.5f, kRankFrom, Shown(own_rank_), false);
}

void LastWeekLayer::ShowRankList() {
    if (!list_view_) return;
    list_view_->setVisible(true);
    list_view_->StartAnimation(0.8f, 500, 0);
}

// Joins the sorted scores with the friends' records by uid: the score comes from last week's
// entry, the name and photo from the friend's record. The view stays hidden until ShowRankList.
void LastWeekLayer::ListInit() {
    if (list_view_) return;
    list_view_ = CreateDovraObject<ListView>(kListSize);
    if (!list_view_) return;
    row_uids_.clear();
    int number = 1;
    const bi::RankingInfoList* friends = UserInfo::instance()->ranking_info_list();
    for (const bi::LastRankingInfo* e : entries_) {
        const bi::RankingInfo* found = nullptr;
        if (friends)
            for (const bi::RankingInfo& f : friends->ranking_info_list())
                if (f.uid() == e->uid()) {
                    found = &f;
                    break;
                }
        // An entry without a matching record, the own one included, gets no row and uses up no
        // number: if the second of three has none, the rows are numbered 1 and 2. Row numbers can
        // therefore differ from own_rank_, which counts all entries.
        if (!found) continue;
        ListViewItem* row = CreateDovraObject<ListViewItem>(kRowSize);
        if (!row) continue;
        AddLobbySprite(row, LobbyLook{kRowBg, kOrigin, {0, 0}});
        if (NumberNode* n = NumberNode::create(NUMBER_TYPE_11, static_cast<unsigned>(number), false)) {
            n->setAnchorPoint(kBottomCentre);
            n->setPosition(kRowNumberAt);
            row->addChild(n);
        }
        engine::Sprite* photo =
            found->has_photo() ? Photo::createSprite(found->photo(), kPhotoSize) : nullptr;
        if (!photo) photo = Photo::getRandomDefaultProfileSprite(kPhotoSize);
        if (photo) {
            photo->setAnchorPoint(kOrigin);
            photo->setPosition(kRowPhotoAt);
            row->addChild(photo);
        }
        AddLobbySprite(row, LobbyLook{kPhotoFrame, kOrigin, kRowPhotoAt});
        AddLobbyLabel(row, found->name(), kRowNameSize, kOrigin, kRowNameAt);
        if (NumberNode* score = NumberNode::create(NUMBER_TYPE_12, Shown(e->score()), true)) {
            score->setAnchorPoint(kBottomRight);
            score->setPosition(kRowScoreAt);
            row->addChild(score);
        }
        if (number <= 3) {
            AddLobbySprite(row, LobbyLook{kPows[number - 1], kCentre, kPowAt});
            AddLobbySprite(row, LobbyLook{kIcons[number - 1], kBottomRight, kIconAt});
        }
        list_view_->addChild(row);
        // The uid and the number advance together only once the row is in the list, so
        // row_uids_[i] belongs to the row numbered i + 1.
        row_uids_.push_back(e->uid());
        ++number;
    }
    list_view_->setPosition(kListAt);
    list_view_->setVisible(false);
    addChild(list_view_);
}

void LastWeekLayer::OkButtonClick(engine::Ref*) {
    SceneManager::instance()->ChangeScene(SCENE_RANKING);
}
