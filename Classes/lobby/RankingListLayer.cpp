/*
 * Turns one of the model's ranking lists into rows of a scrolling list view. Construction copies
 * the entries, filters and sorts the copies, then builds one row per copy, so ranks follow from
 * the order of entries_. That vector is shared: its size also bounds the opening slide, and a send
 * tap hands it to the hub, which has to be set through SetRankingLayer before taps have an effect.
 * The last send time kept in UserDefault decides whether a friend's row starts with the send
 * button or with a countdown.
 */
#include "lobby/RankingListLayer.h"

#include <algorithm>
#include <string>

#include "CreateDovraObject.h"
#include "engine/base/UserDefault.h"
#include "engine/render/Sprite.h"
#include "foundation/TimeUtil.h"
#include "lobby/LobbyPlace.h"
#include "lobby/RankingLayer.h"
#include "lobby/RankingListViewItem.h"
#include "protocol_zolt/info.pb.h"
#include "shell/Photo.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "widgets/ListView.h"
#include "widgets/NumberNode.h"

namespace {

const engine::Size kListSize(550, 400);
const engine::Size kRowSize(550, 94);
const engine::Size kPhotoSize(86, 86);
const float kRowHeight = 94;
const engine::Point kOrigin(0, 0);
const char* const kLastSendKey = "last_send_time_";

const char* const kMedals[] = {"ranking_scene/sign_gold.png", "ranking_scene/sign_silver.png",
                               "ranking_scene/sign_copper.png"};
const char* const kFrames[] = {"ranking_scene/frame_gold.png", "ranking_scene/frame_silver.png",
                               "ranking_scene/frame_copper.png"};
const engine::Point kMedalAt(-4, 4);
const engine::Point kMedalFrameAt(66, 0);
const LobbyLook kPlainFrame{"ranking_scene/ui_photo_frame.png", kOrigin, {70, 4}};
const engine::Point kRankNumberAt(36, 45);
// Rank 99 still has full size; from 100 on the number is drawn at 0.7.
const int kScaledRankAbove = 99;
const float kScaledRank = 0.7f;
const engine::Point kPhotoAt(70, 4);
const engine::Point kNameAt(160, 55);
const float kNameSize = 25;
const engine::Point kScoreAt(440, 18);
const int kWeeklyFilterFrom = 5;
const float kSlideSeconds = 0.8f;
const float kSlideDrop = 500;

// One key per friend: uid 42 gives "last_send_time_42".
std::string LastSendKey(int64_t uid) {
    return kLastSendKey + std::to_string(uid);
}

// True only when the tutorial check returns false and the model's heart count is 0. Without game
// info it is false, so the list then slides as usual.
bool HeartRunOutDue() {
    const bi::GameInfo* game = UserInfo::instance()->game_info();
    return !Tutorial::instance()->checkEnergyRunOutTutorial() && game && game->heart() == 0;
}

}  // namespace

RankingListLayer* RankingListLayer::create() {
    return engine::createDefault<RankingListLayer>();
}

RankingListLayer::~RankingListLayer() {
    ClearEntries();
}

bool RankingListLayer::init() {
    return Layer::init();
}

void RankingListLayer::onExit() {
    ClearEntries();
    Layer::onExit();
}

// The vector owns its copies. Clearing it after the deletes lets onExit, the destructor and a
// rebuild each call this without deleting an entry twice.
void RankingListLayer::ClearEntries() {
    for (const bi::RankingInfo* entry : entries_) delete entry;
    entries_.clear();
}

void RankingListLayer::ConstructRankingListView(int listType) {
    ClearEntries();
    list_type_ = listType;
    UserInfo* model = UserInfo::instance();
    const int64_t me = model->uid();
    if (listType == 1) {
        const bi::RankingInfoList* list = model->ranking_info_list();
        if (list)
            for (const bi::RankingInfo& entry : list->ranking_info_list())
                entries_.push_back(new bi::RankingInfo(entry));
    } else if (listType == 2) {
        const bi::RankingInfoList* list = model->weekly_ranking_info_list();
        if (list) {
            // The size is taken from the model's list before filtering: with 4 entries every zero
            // score stays, with 5 or more they are dropped. The player's own entry stays even at
            // 0, so the list can still slide to it.
            const bool filter = list->ranking_info_list_size() >= kWeeklyFilterFrom;
            for (const bi::RankingInfo& entry : list->ranking_info_list()) {
                if (filter && entry.score() == 0 && entry.uid() != me) continue;
                entries_.push_back(new bi::RankingInfo(entry));
            }
        }
    }
    // Equal scores keep the model's order.
    std::stable_sort(
        entries_.begin(), entries_.end(),
        [](const bi::RankingInfo* a, const bi::RankingInfo* b) { return a->score() > b->score(); });
    // A list type other than 1 or 2 also ends here, since nothing was copied for it.
    if (entries_.empty()) return;

    list_view_ = CreateDovraObject<ListView>(kListSize);
    if (!list_view_) return;
    // BuildRow sets this when it meets the player's uid. It stays 0 when the player is not in the
    // list, and StartOffset turns 0 into the top position.
    own_rank_ = 0;
    const int64_t now = static_cast<int64_t>(scl::GetTime());
    int rank = 1;
    // Ranks are plain positions, so two equal scores still get different ranks, such as 4 and 5.
    for (const bi::RankingInfo* entry : entries_) BuildRow(*entry, rank++, now);
    addChild(list_view_);
    ResetListAnimataion();
}

void RankingListLayer::BuildRow(const bi::RankingInfo& entry, int rank, int64_t now) {
    RankingListViewItem* row = CreateDovraObject<RankingListViewItem>(kRowSize);
    if (!row) return;
    // The list and the uid have to be set before a send button is appended, because the button
    // copies both. The row has to be in the list view before ChangeHeartButtonToTimer below, which
    // finds rows by uid among the view's items.
    row->SetRankingList(this);
    row->set_uid(entry.uid());
    list_view_->addChild(row);

    const bool mine = entry.uid() == UserInfo::instance()->uid();
    // The first place outranks the own-row look: a player at rank 1 gets the gold background.
    const char* back = rank == 1
                           ? "ranking_scene/ui_list_gold.png"
                           : (mine ? "ranking_scene/ui_list_back_me.png" : "ranking_scene/ui_list_back.png");
    AddLobbySprite(row, LobbyLook{back, kOrigin, kOrigin});

    if (mine) {
        own_rank_ = rank;
    } else {
        const int64_t sent =
            engine::UserDefault::getInstance()->getInteger64ForKey(LastSendKey(entry.uid()), 0);
        // A heart sent at 1000 and read at 5000 leaves 1000 + 14400 - 5000 = 10400 seconds. With
        // no stored time, sent is 0 and the button appears; it also appears at exactly 14400
        // seconds after the send.
        if (now < sent + kSendWaitSeconds)
            ChangeHeartButtonToTimer(entry.uid(), sent + kSendWaitSeconds - now);
        else
            row->AppendHeartSendButton();
    }

    if (rank <= 3) {
        AddLobbySprite(row, LobbyLook{kMedals[rank - 1], kOrigin, kMedalAt});
    } else if (NumberNode* number = NumberNode::create(NUMBER_TYPE_11, static_cast<unsigned>(rank), false)) {
        number->setAnchorPoint(engine::Point(0.5f, 0.5f));
        number->setPosition(kRankNumberAt);
        if (rank > kScaledRankAbove) number->setScale(kScaledRank);
        row->addChild(number);
    }

    engine::Sprite* photo = entry.has_photo() ? Photo::createSprite(entry.photo(), kPhotoSize) : nullptr;
    // Covers both an entry without a photo and a photo sprite that could not be made.
    if (!photo) photo = Photo::getRandomDefaultProfileSprite(kPhotoSize);
    PlaceLobbyNode(row, photo, LobbyLook{nullptr, kOrigin, kPhotoAt});

    if (rank <= 3)
        AddLobbySprite(row, LobbyLook{kFrames[rank - 1], kOrigin, kMedalFrameAt});
    else
        AddLobbySprite(row, kPlainFrame);

    AddLobbyLabel(row, entry.name(), kNameSize, kOrigin, kNameAt);

    // A negative score shows as 0; cast directly, -1 would become 4294967295.
    const unsigned score = entry.score() > 0 ? static_cast<unsigned>(entry.score()) : 0;
    if (NumberNode* number = NumberNode::create(rank == 1 ? NUMBER_TYPE_26 : NUMBER_TYPE_12, score, true)) {
        number->setAnchorPoint(engine::Point(1, 0));
        number->setPosition(kScoreAt);
        row->addChild(number);
    }
}

void RankingListLayer::SendHeartButton(engine::Ref* sender) {
    if (ranking_layer_) ranking_layer_->SendHeartButton(sender, entries_, list_type_);
}

// Runs through all items without stopping at the first match. A uid that is not in this list
// changes nothing, so a caller need not know which list holds the friend.
void RankingListLayer::ChangeHeartButtonToTimer(long long uid, long long seconds) {
    if (!list_view_) return;
    for (ListViewItem* item : list_view_->get_item_vector()) {
        auto* row = dynamic_cast<RankingListViewItem*>(item);
        if (row && row->uid() == uid) row->ShowSendCountdown(seconds);
    }
}

// Ranks 0 to 2 start at the top. With more than two rows below the own one, the offset follows the
// rank: rank 5 of 10 gives 2 * 94 + 50 = 238. Near the end it depends on the count alone: ranks 8
// to 10 of 10 all give 7 * 94 - 20 = 638.
int RankingListLayer::StartOffset(int ownRank, int count) {
    if (ownRank <= 2) return 0;
    if (count - ownRank > 2) return static_cast<int>(static_cast<float>(ownRank - 3) * kRowHeight + 50);
    return static_cast<int>(static_cast<float>(count - 3) * kRowHeight - 20);
}

void RankingListLayer::ResetListAnimataion() {
    if (!list_view_) return;
    // With no hearts left and the tutorial check false, the list starts at the top whatever the
    // own rank is.
    const int offset = HeartRunOutDue() ? 0 : StartOffset(own_rank_, static_cast<int>(entries_.size()));
    list_view_->StartAnimation(kSlideSeconds, kSlideDrop, static_cast<float>(offset));
}
