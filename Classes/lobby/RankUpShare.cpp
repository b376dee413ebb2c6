/*
 * Builds the screen that offers share messages for the entries of GameLogic's looser_list() and
 * turns the choices into one request. A row's tag is its index in that list, the same index keys
 * labels_, and the row's user object is its checkbox, so sending can walk the list view and find
 * everything again. The label's tag carries the number of the text it shows. Clicks on boxes and
 * change buttons alter just these nodes, and nothing is collected until the send button reads
 * them. Cancelling leads to SCENE_RANKING at once, sending only after a reply.
 */
#include "lobby/RankUpShare.h"

#include <memory>
#include <sstream>

#include "CreateDovraObject.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "lobby/LobbyPlace.h"
#include "net/RetainedRef.h"
#include "net/SendZoltPacket.h"
#include "play/GameLogic.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/FileOperation.h"
#include "shell/Photo.h"
#include "shell/RandomWrapper.h"
#include "shell/SceneManager.h"
#include "shell/UserInfo.h"
#include "widgets/ListView.h"
#include "widgets/ListViewItem.h"
#include "widgets/NumberNode.h"
#include "widgets/Place.h"

namespace {

const engine::Point kOrigin(0, 0);
const engine::Point kBottomCentre(0.5f, 0);
const LobbyLook kBackground{"back_normal.jpg", kOrigin, kOrigin};
const LobbyLook kTitle{"rank_up_share/rank_up_share_title.png", kBottomCentre, {320, 830}};
const LobbyLook kPlayerPanel{"rank_up_share/my_wrapper.png", {0.5f, 0.5f}, {320, 760}};
const engine::Point kRankAt(45, 30);
const engine::Point kScoreAt(450, 25);
const engine::Point kPhotoAt(84, 14);
const engine::Size kPhotoSize(86, 86);

const engine::Size kListSize(580, 520);
const engine::Point kListAt(52, 180);
const engine::Size kRowSize(571, 104);
const LobbyLook kRowFrame{"rank_up_share/looser_wrapper.png", kOrigin, kOrigin};
const engine::Point kRowPhotoAt(66, 8);
const unsigned kDefaultPhotos = 12;
const engine::Point kRowNameAt(180, 60);
const float kRowNameSize = 25;
const engine::Point kRowScoreAt(560, 45);
const LobbyLook kMessageFrame{"rank_up_share/message_wrapper.png", {0.5f, 0.5f}, {340, 25}};
const engine::Point kMessageAt(24, 22);
const float kMessageSize = 18;
const engine::Color3B kTextColour(124, 22, 22);
const engine::Point kRowCheckboxAt(35, 55);
const char* const kChangeImage = "rank_up_share/message_change.png";
const engine::Point kChangeAt(542, 22);

// The sheet holds both states side by side, each 53 by 65: x from 0 to 53 is the checked picture,
// 53 to 106 the unchecked one.
const char* const kCheckboxSheet = "common/checkbox_black.png";
const engine::Rect kCheckOn(0, 0, 53, 65);
const engine::Rect kCheckOff(53, 0, 53, 65);
const engine::Point kSelectAllAt(85, 140);
const LobbyLook kSelectAllTitle{"rank_up_share/select_all_title.png", {0, 0.5f}, {60, 25}};

const ButtonLook kCancelButton{{"common/btn_yes_gray.png", {5, 0, 222, 88}, {232, 0, 222, 88}},
                               {kBottomCentre, {185, 20}}};
const ButtonLook kSendButton{{"common/btn_result_share.png", {}, {}, "common/btn_result_share_selected.png"},
                             {kBottomCentre, {455, 20}}};

const char* const kShareTextFile = "text/rank_up_share_text.txt";
// The toggle index that counts as checked. It depends on MakeCheckbox passing the checked item
// first; swapping the two items there would invert which friends are sent.
const unsigned kIncluded = 0;

engine::MenuItem* CutItem(const engine::Rect& normal, const engine::Rect& pressed) {
    return MakeLobbyCutItem(kCheckboxSheet, normal, pressed, nullptr, nullptr);
}

// Gives null when no menu could be made. Callers then leave out the menu's items but keep the rest
// of the row or screen.
engine::Menu* AddMenuAtOrigin(engine::Node* parent) {
    engine::Menu* menu = AddLobbyMenu(parent);
    if (menu) menu->setAnchorPoint(kOrigin);
    return menu;
}

}  // namespace

RankUpShare* RankUpShare::create() {
    return engine::createDefault<RankUpShare>();
}

// Blank lines use up no slot, and reading stops once four texts are found. For example
// "A\r\n\r\nB\n" gives {"A", "B", "", ""}.
std::array<std::string, RankUpShare::kShareTextCount> RankUpShare::ParseShareTexts(const std::string& text) {
    std::array<std::string, kShareTextCount> texts;
    std::istringstream lines(text);
    std::string line;
    int n = 0;
    while (n < kShareTextCount && std::getline(lines, line)) {
        // getline drops only the '\n'. With Windows line ends each text would otherwise keep a
        // trailing '\r', and a blank line would pass for a text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) texts[static_cast<size_t>(n++)] = line;
    }
    return texts;
}

// The texts live in a function static, so the returned reference, and the c_str() that AddRow
// takes from it, stay valid after the call.
const std::string& RankUpShare::GetRankUpShareText(int index) {
    static const std::array<std::string, kShareTextCount> texts = [] {
        unsigned long size = 0;
        // The unique_ptr owns the buffer and frees it with delete[]. The string is built from the
        // reported size, so the data needs no terminating zero; a null buffer gives four empty
        // texts.
        std::unique_ptr<char[]> data(FileOperation::readFile(kShareTextFile, &size, false));
        return ParseShareTexts(data ? std::string(data.get(), size) : std::string());
    }();
    // In C++ -1 % 4 is -1, so 4 is added and the remainder taken again: -1 selects slot 3 and 5
    // selects slot 1. No index can fall outside the array.
    const int i = ((index % kShareTextCount) + kShareTextCount) % kShareTextCount;
    return texts[static_cast<size_t>(i)];
}

bool RankUpShare::init() {
    if (!Layer::init()) return false;
    BackgroundInit();
    LooserListInit();
    ButtonInit();
    return true;
}

void RankUpShare::BackgroundInit() {
    AddLobbySprite(this, kBackground);
    AddLobbySprite(this, kTitle);
}

// The player's panel is filled in every case. With an empty looser_list() the method stops there
// and list_ stays null, which CheckboxClick and SendShareButtonClick both test for.
void RankUpShare::LooserListInit() {
    GameLogic* game = GameLogic::instance();
    if (engine::Sprite* panel = AddLobbySprite(this, kPlayerPanel)) {
        PlaceNode(panel, NumberNode::create(NUMBER_TYPE_21, static_cast<unsigned>(game->my_rank()), false),
                  Placement{kBottomCentre, kRankAt});
        PlaceNode(panel, NumberNode::create(NUMBER_TYPE_22, game->score(false), true),
                  Placement{engine::Point(1, 0), kScoreAt});
        const bi::UserInfo* user = UserInfo::instance()->user_info();
        engine::Sprite* photo = user && user->has_photo_thumbnail()
                                    ? Photo::createSprite(user->photo_thumbnail(), kPhotoSize)
                                    : Photo::getRandomDefaultProfileSprite(kPhotoSize);
        PlaceNode(panel, photo, Placement{kOrigin, kPhotoAt});
    }
    labels_.clear();
    const std::vector<bi::RankingInfo*>& loosers = game->looser_list();
    if (loosers.empty()) return;
    // AddRow attaches its row to list_ without testing it, so the list has to exist before the
    // loop starts.
    list_ = CreateDovraObject<ListView>(kListSize);
    if (!list_) return;
    PlaceNode(this, list_, Placement{kOrigin, kListAt});
    for (size_t i = 0; i < loosers.size(); ++i) AddRow(static_cast<int>(i));
    if (engine::Menu* menu = AddMenuAtOrigin(this)) {
        select_all_ = MakeCheckbox(kSelectAllTag);
        if (select_all_) {
            select_all_->setPosition(kSelectAllAt);
            menu->addChild(select_all_);
            AddLobbySprite(select_all_, kSelectAllTitle);
        }
    }
}

// A null entry gets no row, so a row's position in the list view can differ from its index in
// looser_list(). The tag, not the position, leads back to the entry.
void RankUpShare::AddRow(int index) {
    const bi::RankingInfo* entry = GameLogic::instance()->looser_list()[static_cast<size_t>(index)];
    ListViewItem* row = CreateDovraObject<ListViewItem>(kRowSize);
    if (!row || !entry) return;
    row->setTag(index);
    AddLobbySprite(row, kRowFrame);
    engine::Sprite* photo = entry->has_photo()
                                ? Photo::createSprite(entry->photo(), kPhotoSize)
                                : Photo::getDefaultProfileSprite(Rand(kDefaultPhotos), kPhotoSize);
    PlaceNode(row, photo, Placement{kOrigin, kRowPhotoAt});
    PlaceLabel(
        row, LabelLook{entry->name().c_str(), "", kRowNameSize, Placement{kOrigin, kRowNameAt}, kTextColour});
    PlaceNode(row, NumberNode::create(NUMBER_TYPE_22, static_cast<unsigned>(entry->score()), true),
              Placement{engine::Point(1, 0), kRowScoreAt});
    engine::Label* label = nullptr;
    if (engine::Sprite* frame = AddLobbySprite(row, kMessageFrame)) {
        label = PlaceLabel(frame, LabelLook{GetRankUpShareText(0).c_str(), "", kMessageSize,
                                            Placement{kOrigin, kMessageAt, 0, 0}, kTextColour});
        labels_[index] = label;
    }
    if (engine::Menu* menu = AddMenuAtOrigin(row)) {
        if (engine::MenuItemToggle* box = MakeCheckbox(index)) {
            box->setPosition(kRowCheckboxAt);
            menu->addChild(box);
            // The select-all and send handlers fetch the box through this user object. A row
            // without a box is still shown but is skipped by both.
            row->setUserObject(box);
        }
        // The change button is made only when there is a label to change. It carries that label as
        // its user object, so MessageChange needs no lookup by index.
        if (label) {
            engine::Sprite* image = engine::Sprite::create(kChangeImage);
            engine::MenuItem* change =
                image ? engine::MenuItemSprite::create(
                            image, nullptr, this,
                            static_cast<engine::MenuSelector>(&RankUpShare::MessageChange))
                      : nullptr;
            if (change) {
                change->setPosition(kChangeAt);
                change->setTag(index);
                change->setUserObject(label);
                menu->addChild(change);
            }
        }
    }
    list_->addChild(row);
}

// Each state shows the other state's picture while pressed. All boxes share CheckboxClick, and the
// tag tells them apart: rows use 0 and up, select-all uses -1. The result is null if either
// picture item is missing.
engine::MenuItemToggle* RankUpShare::MakeCheckbox(int tag) {
    engine::MenuItem* on = CutItem(kCheckOn, kCheckOff);
    engine::MenuItem* off = CutItem(kCheckOff, kCheckOn);
    if (!on || !off) return nullptr;
    engine::MenuItemToggle* box = engine::MenuItemToggle::createWithTarget(
        this, static_cast<engine::MenuSelector>(&RankUpShare::CheckboxClick), on, off);
    if (box) box->setTag(tag);
    return box;
}

void RankUpShare::CheckboxClick(engine::Ref* sender) {
    auto* box = dynamic_cast<engine::MenuItemToggle*>(sender);
    if (!box || box->getTag() != kSelectAllTag || !list_) return;
    // The select-all state is copied to the rows instead of flipping each one, so rows that were
    // set by hand before end up equal to the rest.
    for (ListViewItem* row : list_->get_item_vector())
        if (auto* rowBox = dynamic_cast<engine::MenuItemToggle*>(row->getUserObject()))
            rowBox->setSelectedIndex(box->getSelectedIndex());
}

// The label's tag must move together with its string, because the send button reports the tag as
// the message type. Repeated clicks go 0, 1, 2, 3 and back to 0.
void RankUpShare::MessageChange(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    auto* label = item ? dynamic_cast<engine::Label*>(item->getUserObject()) : nullptr;
    if (!label) return;
    int next = label->getTag() + 1;
    if (next >= kShareTextCount) next = 0;
    label->setString(GetRankUpShareText(next));
    label->setTag(next);
}

void RankUpShare::SendShareButtonClick(engine::Ref*) {
    UserInfo* model = UserInfo::instance();
    bp::PmRequestSendPrideMessage request;
    request.set_uid(model->uid());
    request.set_game_id(bi::kLomariZolt);
    request.set_score(model->game_score());
    const std::vector<bi::RankingInfo*>& loosers = GameLogic::instance()->looser_list();
    if (list_) {
        for (ListViewItem* row : list_->get_item_vector()) {
            auto* box = dynamic_cast<engine::MenuItemToggle*>(row->getUserObject());
            const int index = row->getTag();
            const auto label = labels_.find(index);
            // looser_list() is fetched again when sending, so the row's tag is tested against its
            // present size and for a null entry before it is used as an index.
            if (!box || box->getSelectedIndex() != kIncluded || index < 0 ||
                static_cast<size_t>(index) >= loosers.size() || label == labels_.end() || !loosers[index])
                continue;
            // The two repeated fields are matched by position: entry n of the type list belongs to
            // friend n. They have to be appended together, after all the checks.
            request.add_friend_uid_list(loosers[static_cast<size_t>(index)]->uid());
            request.add_type_list(label->second->getTag());
        }
    }
    if (request.friend_uid_list_size() == 0) return;
    // The callback captures self by value, so the reference to this layer lasts as long as the
    // callback does.
    const RetainedRef<RankUpShare> self(this);
    SendZoltPacket<bp::PmResponseSendPrideMessage>(
        request, [self](bp::PmResponseSendPrideMessage& reply) { self->OnSendResponse(reply); }, false);
}

// The reply's fields aren't read; its arrival alone triggers the scene change.
void RankUpShare::OnSendResponse(bp::PmResponseSendPrideMessage&) {
    SceneManager::instance()->ChangeScene(SCENE_RANKING);
}

void RankUpShare::ButtonInit() {
    PlaceButton(this, kCancelButton, this,
                static_cast<engine::MenuSelector>(&RankUpShare::CancelButtonClick));
    PlaceButton(this, kSendButton, this,
                static_cast<engine::MenuSelector>(&RankUpShare::SendShareButtonClick));
}

void RankUpShare::CancelButtonClick(engine::Ref*) {
    SceneManager::instance()->ChangeScene(SCENE_RANKING);
}
