/*
 * Plays the overtaking scene and sends the pride messages. init makes background, button and two
 * empty cards, then chooses the opponent: a fixed row in the tutorial, otherwise the best entry of
 * the game's list of overtaken friends. Either way SetRankInfo fills the cards, starts the
 * animation and schedules SendWinningMessage, so the cards must exist before it runs. The
 * animation is a set of separate timed actions that fit together through the constants alone, so
 * changing one time shifts it against the others.
 */
#include "lobby/RankUpLayer.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "entry/TutorialLayer.h"
#include "lobby/LobbyPlace.h"
#include "lobby/ResultChain.h"
#include "net/RetainedRef.h"
#include "net/SendZoltPacket.h"
#include "play/GameLogic.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/Logger.h"
#include "shell/Photo.h"
#include "shell/RandomWrapper.h"
#include "shell/SceneManager.h"
#include "shell/SoundSystem.h"
#include "shell/TextManager.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "widgets/NumberNode.h"
#include "widgets/Place.h"

namespace {

const engine::Point kOrigin(0, 0);
const engine::Point kCentre(0.5f, 0.5f);
const engine::Point kBottomCentre(0.5f, 0);
const LobbyLook kBackground{"back_normal.jpg", kOrigin, kOrigin};
const LobbyLook kLight{"rank_up/light_bg.png", kCentre, {320, 480}};
const LobbyLook kCloud{"rank_up/cloud_bg.png", kCentre, {317, 484}};
const LobbyLook kTitle{"rank_up/rank_up_title.png", kBottomCentre, {298, 611}};
const ButtonLook kOkButton{{"common/btn_ok_result.png", {0, 0, 263, 87}, {274, 0, 268, 87}},
                           {kBottomCentre, {320, 20}}};
const char* const kCards = "rank_up/user_wrapper.png";
// One image holds both card backgrounds, one above the other, each 116 high.
const engine::Rect kMyCardCut(0, 0, 435, 116);
const engine::Rect kFriendCardCut(0, 116, 435, 116);
const engine::Point kMyCardAt(50, 485);
const engine::Point kFriendCardAt(123, 344);

const engine::Size kPhotoSize(86, 86);
const engine::Point kPhotoAt(90, 14);
const engine::Point kRankAt(40, 20);
const engine::Point kScoreAt(410, 13);
const engine::Point kNameAt(210, 69);
const float kNameSize = 35;

// Stations of the cards: kP1 is the upper place and kP2 the lower, kP3 and kP4 are where the
// player's card hops after the swap, and kP5, with y -900, lies far below the screen for the
// friend's fall.
const engine::Point kP1(50, 495);
const engine::Point kP2(123, 354);
const engine::Point kP3(80, 470);
const engine::Point kP4(100, 404);
const engine::Point kP5(121, -900);
const float kCloudAt = 0.2f;
const float kCloudSeconds = 0.1f;
const float kTitleAt = 0.5f;
const float kTitleSeconds = 0.8f;
// Both cards share their beginning: shown at 1.3 seconds, faded in by 1.4, still until 1.9,
// swapped by 2.2. The sound at 2.0 falls inside the swap.
const float kCardsAt = 1.3f;
const float kCardFadeSeconds = 0.1f;
const float kSwapWait = 0.5f;
const float kSwapSeconds = 0.3f;
const float kSwapHeight = 50;
// The player's card then waits until 2.5 and makes two hops of 0.2 each, ending at 2.9.
const float kSettleWait = 0.3f;
const float kSettleSeconds = 0.2f;
const float kSettleHeight1 = 80;
const float kSettleHeight2 = 40;
// The friend's card waits until 2.7 and falls until 4.2; its fade runs from 3.1 to 3.5, so it is
// gone before the fall ends.
const float kDropWait = 0.5f;
const float kDropSeconds = 1.5f;
const float kDropFadeAt = 3.1f;
const float kDropFadeSeconds = 0.4f;
const float kSoundAt = 2.0f;

const unsigned kPrideTypes = 4;

// A fixed opponent for one tutorial step: step is the key, name_text a text number, rank the
// player's rank (the friend's card shows one more), and first picks which overlay sequence starts.
struct TutorialOpponent {
    int step;
    const char* photo;
    int name_text;
    unsigned rank;
    unsigned my_score;
    unsigned score;
    bool first;
};
const TutorialOpponent kTutorialOpponents[] = {
    {8, "photo/17.png", 67, 5, 89382, 50000, true},
    {17, "photo/16.png", 66, 4, 135984, 100000, false},
    {23, "photo/15.png", 65, 3, 378152, 300000, false},
};
const float kTutorialPhotoScale = 0.5f;

engine::Sprite* MyPhoto() {
    const bi::UserInfo* user = UserInfo::instance()->user_info();
    if (!user || !user->has_photo_thumbnail()) return nullptr;
    return Photo::createSprite(user->photo_thumbnail(), kPhotoSize);
}

std::string MyName() {
    const bi::UserInfo* user = UserInfo::instance()->user_info();
    return user ? user->name() : "";
}

void FillCard(engine::Sprite* card, engine::Sprite* photo, unsigned rank, unsigned score,
              const std::string& name) {
    if (!card) return;
    PlaceNode(card, photo, Placement{kOrigin, kPhotoAt});
    PlaceNode(card, NumberNode::create(NUMBER_TYPE_7, rank, false), Placement{kOrigin, kRankAt});
    if (NumberNode* number = NumberNode::create(NUMBER_TYPE_8, score, true)) {
        number->setPosition(kScoreAt);
        card->addChild(number);
    }
    PlaceLabel(card,
               LabelLook{name.c_str(), "", kNameSize, Placement{kOrigin, kNameAt}, engine::Color3B(0, 0, 0)});
}

// One arc from the current place to the target; a negative height bends it downwards.
engine::FiniteTimeAction* Jump(float seconds, const engine::Point& to, float height) {
    return engine::JumpTo::create(seconds, to, height, 1);
}

}  // namespace

RankUpLayer* RankUpLayer::create() {
    return engine::createDefault<RankUpLayer>();
}

// Starting from 0 with >= lets a score of 0 be chosen: scores 0 and 0 give the second entry. Null
// entries are passed over, so a list of nothing else gives null.
const bi::RankingInfo* RankUpLayer::BestLooser(const std::vector<bi::RankingInfo*>& list) {
    const bi::RankingInfo* best = nullptr;
    int32_t best_score = 0;
    for (const bi::RankingInfo* entry : list) {
        if (entry && entry->score() >= best_score) {
            best = entry;
            best_score = entry->score();
        }
    }
    return best;
}

bool RankUpLayer::init() {
    if (!Layer::init()) return false;
    BackgroundInit();
    ButtonInit();
    SoundSystem::PlaySoundSceneRankup();
    my_card_ = MakeCard(kCards, kMyCardCut, kMyCardAt);
    if (my_card_) addChild(my_card_);
    friend_card_ = MakeCard(kCards, kFriendCardCut, kFriendCardAt);
    if (friend_card_) addChild(friend_card_);
    Tutorial* tutorial = Tutorial::instance();
    // The tutorial returns before GameLogic is read, so the real overtaken friends play no part in
    // it.
    if (tutorial->state()) {
        ShowTutorialOpponent(tutorial->step());
        return true;
    }
    GameLogic* game = GameLogic::instance();
    const bi::RankingInfo* best = BestLooser(game->looser_list());
    // With nobody overtaken SetRankInfo is not reached: no animation starts and no message is
    // scheduled.
    if (!best) return true;
    engine::Sprite* photo = best->has_photo() ? Photo::createSprite(best->photo(), kPhotoSize) : nullptr;
    SetRankInfo(static_cast<unsigned>(game->my_rank()), MyPhoto(), game->score(false), MyName(), photo,
                static_cast<unsigned>(best->score()), best->name());
    return true;
}

// The fixed opponent of the tutorial's rank-up steps; the real overtaken list is not shown.
void RankUpLayer::ShowTutorialOpponent(int step) {
    for (const TutorialOpponent& row : kTutorialOpponents) {
        // The steps in the table differ, so at most one row matches; a step without a row fills no
        // card and starts no animation.
        if (row.step != step) continue;
        engine::Sprite* photo = engine::Sprite::create(row.photo);
        if (photo) photo->setScale(kTutorialPhotoScale);
        const char* name = TextManager::instance()->GetText(static_cast<DefaultTextType>(row.name_text));
        SetRankInfo(row.rank, MyPhoto(), row.my_score, MyName(), photo, row.score, name ? name : "");
        if (TutorialLayer* overlay = AddTutorialOverlay(this)) {
            if (row.first)
                overlay->startRankupA();
            else
                overlay->startRankupB();
        }
    }
}

void RankUpLayer::BackgroundInit() {
    AddLobbySprite(this, kBackground);
    light_ = AddLobbySprite(this, kLight);
    cloud_ = AddLobbySprite(this, kCloud);
    title_ = AddLobbySprite(this, kTitle);
}

void RankUpLayer::ButtonInit() {
    PlaceButton(this, kOkButton, this, static_cast<engine::MenuSelector>(&RankUpLayer::OKButtonClick));
}

void RankUpLayer::SetRankInfo(unsigned rank, engine::Sprite* myPhoto, unsigned myScore,
                              const std::string& myName, engine::Sprite* friendPhoto, unsigned friendScore,
                              const std::string& friendName) {
    FillCard(my_card_, myPhoto, rank, myScore, myName);
    // The friend is shown directly behind the player: rank 5 puts 6 on the friend's card.
    FillCard(friend_card_, friendPhoto, rank + 1, friendScore, friendName);
    StartAnimation();
    // The delay moves the sending out of init, which has not finished when it calls this.
    runAction(engine::Sequence::create(engine::DelayTime::create(kMessageDelay),
                                       ChildCall(this, &RankUpLayer::SendWinningMessage), nullptr));
}

void RankUpLayer::StartAnimation() {
    // Hidden until their time comes; the cards' sequences bring them back with Show.
    for (engine::Node* node : {static_cast<engine::Node*>(my_card_), static_cast<engine::Node*>(friend_card_),
                               static_cast<engine::Node*>(cloud_), static_cast<engine::Node*>(title_)})
        if (node) node->setVisible(false);
    TurnLightForever(light_);
    // The callbacks capture plain pointers. The sprites are children of this layer, on which
    // RunAfter is started, and must not be removed from it before the callbacks have run.
    engine::Node* cloud = cloud_;
    engine::Node* title = title_;
    RunAfter(this, kCloudAt, [cloud] {
        if (cloud) ScaleAndFadeIn(cloud, kCloudSeconds);
    });
    RunAfter(this, kTitleAt, [title] {
        if (title) ScaleAndFadeInBBoing(title, kTitleSeconds);
    });
    if (my_card_) {
        // Each card begins in the other's place: the player starts low at kP2 and jumps to kP1,
        // while the friend goes the opposite way. This replaces the position given to MakeCard.
        my_card_->setPosition(kP2);
        my_card_->runAction(engine::Sequence::create(
            engine::DelayTime::create(kCardsAt), engine::Show::create(),
            engine::FadeIn::create(kCardFadeSeconds), engine::DelayTime::create(kSwapWait),
            Jump(kSwapSeconds, kP1, kSwapHeight), engine::DelayTime::create(kSettleWait),
            Jump(kSettleSeconds, kP3, kSettleHeight1), Jump(kSettleSeconds, kP4, kSettleHeight2), nullptr));
    }
    if (friend_card_) {
        friend_card_->setPosition(kP1);
        // Its arc bends down by 50 while the player's rises by 50, so the cards pass on different
        // sides.
        friend_card_->runAction(engine::Sequence::create(
            engine::DelayTime::create(kCardsAt), engine::Show::create(),
            engine::FadeIn::create(kCardFadeSeconds), engine::DelayTime::create(kSwapWait),
            Jump(kSwapSeconds, kP2, -kSwapHeight), engine::DelayTime::create(kDropWait),
            Jump(kDropSeconds, kP5, 0), nullptr));
        // A second sequence running beside the first, because the fade has to overlap the fall;
        // within one sequence it would wait for the fall to end.
        friend_card_->runAction(engine::Sequence::create(engine::DelayTime::create(kDropFadeAt),
                                                         engine::FadeOut::create(kDropFadeSeconds), nullptr));
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kSoundAt),
                                       ChildCall(this, &RankUpLayer::StartEffectSound), nullptr));
}

void RankUpLayer::StartEffectSound() {
    SoundSystem::PlaySoundEffectRankup();
}

void RankUpLayer::SendWinningMessage() {
    // The tutorial's opponent is no player; the first run sends nothing.
    if (Tutorial::instance()->state()) return;
    UserInfo* model = UserInfo::instance();
    bp::PmRequestSendPrideMessage request;
    request.set_uid(model->uid());
    request.set_game_id(bi::kLomariZolt);
    request.set_score(model->game_score());
    for (const bi::RankingInfo* entry : GameLogic::instance()->looser_list()) {
        // Skipped before either list grows: uids and types are added in pairs, so entry i of one
        // list belongs with entry i of the other.
        if (!entry || entry->uid() == 0) continue;
        request.add_friend_uid_list(entry->uid());
        request.add_type_list(static_cast<int32_t>(Rand(kPrideTypes)));
    }
    if (request.friend_uid_list_size() == 0) return;
    // Keeps the layer alive until the reply, since OK may change the scene first.
    const RetainedRef<RankUpLayer> self(this);
    SendZoltPacket<bp::PmResponseSendPrideMessage>(
        request, [self](bp::PmResponseSendPrideMessage& reply) { self->OnPrideMessageResponse(reply); },
        true);
}

void RankUpLayer::OnPrideMessageResponse(bp::PmResponseSendPrideMessage&) {}

void RankUpLayer::OKButtonClick(engine::Ref*) {
    SceneManager::instance()->ChangeScene(SCENE_RANKING);
}
