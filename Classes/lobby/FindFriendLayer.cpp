/*
 * Builds the friend-invitation screen: a paged, searchable list of phone contacts who are not
 * friends yet, a find-ID panel behind a second tab, and an SMS invitation for a chosen contact.
 * InitData collects the friends' numbers and the page count, GetFriendContactList copies the
 * matching contacts into page_list_, and ConstructList turns these into rows. Each row's button
 * carries its index in page_list_, which InviteButtonCallback uses to find the number, so the
 * entries and the rows must be rebuilt together. The flag filter_on_ switches both steps from one
 * page to a search over all candidates.
 */
#include "lobby/FindFriendLayer.h"

#include "CreateDovraObject.h"
#include "engine/base/UserDefault.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "entry/TutorialLayer.h"
#include "foundation/TimeUtil.h"
#include "lobby/ContactHelperNode.h"
#include "lobby/FindIdPopup.h"
#include "lobby/LobbyPlace.h"
#include "lobby/SearchTextField.h"
#include "net/SendZoltPacket.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/Migration.h"
#include "shell/Platform.h"
#include "shell/RandomWrapper.h"
#include "shell/SceneManager.h"
#include "shell/SceneType.h"
#include "shell/TextManager.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "widgets/CommonButton.h"
#include "widgets/ListView.h"
#include "widgets/ListViewItem.h"
#include "widgets/Place.h"
#include "widgets/PopupTextOk.h"
#include "widgets/PopupTextYesNo.h"

namespace {

const engine::Point kOrigin(0, 0);
const engine::Point kTopLeft(0, 1);
const engine::Point kCentre(0.5f, 0.5f);

// Background and tabs.
const LobbyLook kBackground{"back_normal.jpg", kOrigin, kOrigin};
const LobbyLook kBackUp{"invite_friend/back_up.png", kTopLeft, {0, 960}};
const LobbyLook kInviteTab{"invite_friend/btn_invite.png", kTopLeft, {0, 960}};
const LobbyLook kFindIdTab{"invite_friend/btn_findid.png", kTopLeft, {215, 960}};
const LobbyLook kRecommendTab{"invite_friend/btn_recommend.png", kTopLeft, {427, 960}};
const LobbyLook kTabMark{"invite_friend/btn_over.png", kTopLeft, {0, 960}};
const engine::Point kFindIdPopupAt(10, 560);

// The invitation tab.
const LobbyLook kSearchBack{"invite_friend/ui_search.png", kOrigin, {32, 750}};
const engine::Size kSearchAreaSize(407, 50);
const engine::Point kSearchAt(100, 770);
const float kSearchFontSize = 40;
const engine::Color3B kPlaceholderColour(166, 166, 166);
const int kSearchPlaceholderText = 33;
const LobbyLook kListFull{"invite_friend/list_full.png", kOrigin, {36, 135}};
const LobbyLook kListOver{"invite_friend/list_over.png", kOrigin, {36, 135}};
const engine::Size kListSize(572, 593);
const engine::Point kListAt(36, 135);
const char* const kPageSheet = "invite_friend/prev_button.png";
// The sheet holds two pieces side by side, each 97 wide: normal from x 0 and pressed from x 97.
// The next button uses the same pieces flipped.
const engine::Rect kPageNormal(0, 0, 97, 123);
const engine::Rect kPagePressed(97, 0, 97, 123);
const engine::Point kNextAt(490, 130);
const engine::Point kPrevAt(60, 130);
const LobbyLook kClose{"invite_friend/btn_close.png", kCentre, {320, 70}};

// Rows.
const engine::Size kRowSize(571, 104);
const engine::Size kFillerSize(572, 104);
const LobbyLook kInviteBoxBack{"invite_friend/list_back_normal.png", kOrigin, kOrigin};
const LobbyLook kInviteBoxSms{"invite_friend/btn_sms.png", kCentre, {100, 50}};
const LobbyLook kContactBack{"invite_friend/list_back.png", kOrigin, kOrigin};
const LobbyLook kContactSms{"invite_friend/btn_sms.png", kCentre, {504, 50}};
const LobbyLook kFiller{"find_friend/list_wrapper.png", kOrigin, kOrigin};
const float kInviteBoxFontSize = 35;
const engine::Color3B kInviteBoxColour(224, 0, 0);
const engine::Point kInviteBoxFirstAt(160, 54);
const engine::Point kInviteBoxSecondAt(180, 14);
const int kInviteBoxFirstText = 30;
const int kInviteBoxSecondText = 31;
const float kNameFontSize = 30;
const engine::Color3B kNameColour(84, 84, 84);
const engine::Point kNameAt(30, 54);
// Six rows of 104 make 624, enough to cover the list's height of 593.
const int kMinRows = 6;
const float kListDropDuration = 0.6f;
const float kListDrop = 250;

// Texts of the popups.
const int kRecommendText = 32;
const int kInviteQuestionText = 29;
const int kAlreadyInvitedText = 99;
const int kInvitedText = 90;
const int kFirstSmsText = 23;
const unsigned kSmsTextCount = 4;
// Popups go above the screen's other children, which are added without a z order.
const int kPopupZ = 100;

engine::Sprite* PageSprite(const engine::Rect& cut, bool mirrored) {
    engine::Sprite* sprite = engine::Sprite::create(kPageSheet, cut);
    if (sprite) sprite->setFlipX(mirrored);
    return sprite;
}

// A page button of the two pieces of the sheet; a missing sheet leaves it without images.
CommonButton* MakePageButton(bool mirrored, const engine::Point& at, engine::Ref* target,
                             engine::MenuSelector selector) {
    // The button starts without images, and each is set only if its piece could be cut, so the
    // paging code can still show and hide it.
    CommonButton* button = CommonButton::create(nullptr, nullptr, target, selector);
    if (!button) return nullptr;
    if (engine::Sprite* normal = PageSprite(kPageNormal, mirrored)) button->setNormalImage(normal);
    if (engine::Sprite* pressed = PageSprite(kPagePressed, mirrored)) button->setSelectedImage(pressed);
    button->setAnchorPoint(kTopLeft);
    button->setPosition(at);
    return button;
}

void AddLabel(engine::Node* parent, const char* text, float size, const engine::Point& at,
              const engine::Color3B& colour) {
    PlaceLabel(parent, LabelLook{text, nullptr, size, Placement{kOrigin, at}, colour});
}

void AddMenuWithItem(engine::Node* parent, engine::MenuItem* item) {
    // The item is tested before the menu is made, so a button that could not be created leaves no
    // empty menu behind.
    if (!item) return;
    if (engine::Menu* menu = AddLobbyMenu(parent)) menu->addChild(item);
}

}  // namespace

FindFriendLayer* FindFriendLayer::create() {
    return engine::createDefault<FindFriendLayer>();
}

FindFriendLayer::~FindFriendLayer() {
    // The entries of page_list_ are made with new and belong to this layer.
    ClearPageList();
}

bool FindFriendLayer::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    BuildBackground();
    BuildTabs();
    BuildLayers();
    BuildInviteTab();
    // The order of these steps matters. The list and the search field must exist before the first
    // page is built, and InitData must have set the page count and the friends' numbers before
    // ChangeCurrentPage uses them. The tutorial comes last, so its overlay lies over everything
    // added earlier.
    BuildCloseButton();
    ClearPageList();
    InitData();
    ChangeCurrentPage(1);
    StartTutorial();
    return true;
}

void FindFriendLayer::BuildBackground() {
    AddLobbySprite(this, kBackground);
    AddLobbySprite(this, kBackUp);
}

void FindFriendLayer::BuildTabs() {
    if (engine::Menu* menu = AddLobbyMenu(this)) {
        // Each row pairs a tab's picture with its handler, so a new tab needs only one more row
        // here; a button that cannot be made is left out and the others stay.
        const struct {
            const LobbyLook* look;
            void (FindFriendLayer::*handler)(engine::Ref*);
        } tabs[] = {{&kInviteTab, &FindFriendLayer::OpenInviteFriend},
                    {&kFindIdTab, &FindFriendLayer::OpenFindIdPopup},
                    {&kRecommendTab, &FindFriendLayer::OpenRecommend}};
        for (const auto& tab : tabs)
            if (CommonButton* button =
                    MakeLobbyButton(*tab.look, this, static_cast<engine::MenuSelector>(tab.handler)))
                menu->addChild(button);
    }
    // The mark starts at (0, 960), the place of the invitation tab, which matches the panel that
    // is visible at first. It is added after the menu and so is drawn over the tabs.
    tab_mark_ = AddLobbySprite(this, kTabMark);
}

void FindFriendLayer::BuildLayers() {
    // The two panels share the screen and the tab handlers show one while hiding the other. The
    // list is visible at the start and the find-ID panel hidden.
    list_layer_ = engine::Layer::create();
    if (list_layer_) {
        list_layer_->setPosition(kOrigin);
        addChild(list_layer_);
    }
    id_popup_ = FindIdPopup::create();
    if (id_popup_) {
        id_popup_->setPosition(kFindIdPopupAt);
        addChild(id_popup_);
        id_popup_->setVisible(false);
    }
}

void FindFriendLayer::BuildInviteTab() {
    // Without the list layer the whole tab is left out; list_, the search field and the page
    // buttons are then not made here, which is why later methods test them.
    if (!list_layer_) return;
    AddLobbySprite(list_layer_, kSearchBack);
    // An invisible node of 407 x 50 marks where a touch opens the keyboard. It lies at the field's
    // own position but does not depend on how much text the field holds.
    search_area_ = engine::Node::create();
    if (search_area_) {
        search_area_->setContentSize(kSearchAreaSize);
        search_area_->setAnchorPoint(kOrigin);
        search_area_->setPosition(kSearchAt);
        list_layer_->addChild(search_area_);
    }
    search_field_ = SearchTextField::textFieldWithPlaceHolder("", "", kSearchFontSize);
    if (search_field_) {
        search_field_->setColorSpaceHolder(kPlaceholderColour);
        search_field_->setColor(engine::Color3B(0, 0, 0));
        search_field_->setAnchorPoint(kOrigin);
        search_field_->setPosition(kSearchAt);
        search_field_->makeCursor(kSearchFontSize);
        search_field_->setPlaceHolder(TextManager::instance()->GetText(kSearchPlaceholderText));
        list_layer_->addChild(search_field_);
    }
    AddLobbySprite(list_layer_, kListFull);
    list_ = CreateDovraObject<ListView>(kListSize);
    if (list_) {
        list_->setAnchorPoint(kOrigin);
        list_->setPosition(kListAt);
        list_layer_->addChild(list_);
    }
    // Added after the list, so this picture is drawn over the rows, while the full background
    // added before it lies beneath them.
    AddLobbySprite(list_layer_, kListOver);
    next_button_ =
        MakePageButton(true, kNextAt, this, static_cast<engine::MenuSelector>(&FindFriendLayer::NextPage));
    prev_button_ =
        MakePageButton(false, kPrevAt, this, static_cast<engine::MenuSelector>(&FindFriendLayer::PrevPage));
    if (prev_button_) prev_button_->setVisible(false);
    if (engine::Menu* menu = AddLobbyMenu(list_layer_)) {
        if (next_button_) menu->addChild(next_button_);
        if (prev_button_) menu->addChild(prev_button_);
    }
}

void FindFriendLayer::BuildCloseButton() {
    AddMenuWithItem(this,
                    MakeLobbyButton(kClose, this,
                                    static_cast<engine::MenuSelector>(&FindFriendLayer::BackButtonCallback)));
}

void FindFriendLayer::StartTutorial() {
    const bi::GameInfo* game = UserInfo::instance()->game_info();
    // The overlay appears only when the tutorial check returns false, a game record exists and its
    // heart count is exactly 0.
    if (Tutorial::instance()->checkEnergyRunOutTutorial() || !game || game->heart() != 0) return;
    if (TutorialLayer* overlay = TutorialLayer::create()) {
        addChild(overlay);
        overlay->progressHeartRunOut();
    }
}

// --- tabs -----------------------------------------------------------------------------------

void FindFriendLayer::OpenInviteFriend(engine::Ref*) {
    if (list_layer_) list_layer_->setVisible(true);
    if (id_popup_) {
        id_popup_->setVisible(false);
        // The find-ID field gives up the keyboard when its panel is hidden; otherwise typing would
        // go on into a field that can no longer be seen.
        if (id_popup_->id_field()) id_popup_->id_field()->detachWithIME();
    }
    if (tab_mark_) tab_mark_->setPosition(kInviteTab.position);
}

void FindFriendLayer::OpenFindIdPopup(engine::Ref*) {
    if (list_layer_) list_layer_->setVisible(false);
    if (id_popup_) {
        id_popup_->setVisible(true);
        if (id_popup_->id_field()) id_popup_->id_field()->attachWithIME();
    }
    if (tab_mark_) tab_mark_->setPosition(kFindIdTab.position);
}

void FindFriendLayer::OpenRecommend(engine::Ref*) {
    // This tab only shows a message: the visible panel and the tab mark stay as they were.
    if (PopupTextOk* popup = PopupTextOk::create(TextManager::instance()->GetText(kRecommendText), nullptr))
        addChild(popup, kPopupZ);
}

void FindFriendLayer::BackButtonCallback(engine::Ref*) {
    SceneManager::instance()->ChangeScene(SCENE_RANKING);
}

// --- list -----------------------------------------------------------------------------------

ContactsList* FindFriendLayer::GetFullContact() {
    // The list belongs to the helper and is null until the cache or the crawl has made it, so
    // callers test it and must not delete it.
    return ContactHelperNode::instance()->contact_list();
}

void FindFriendLayer::FillAlreadyMatchedFriend(bc::unordered_set<std::string>& numbers) {
    const bi::RankingInfoList* friends = UserInfo::instance()->ranking_info_list();
    if (!friends) return;
    for (const bi::RankingInfo& entry : friends->ranking_info_list())
        if (entry.has_number()) numbers.insert(entry.number());
}

void FindFriendLayer::InitData() {
    FillAlreadyMatchedFriend(friend_numbers_);
    candidate_count_ = 0;
    if (const ContactsList* contacts = GetFullContact())
        for (const Contact* c : contacts->getListVector())
            if (c && friend_numbers_.count(c->number) == 0) ++candidate_count_;
    // Rounds up to whole pages: if kPageSize were 50, 100 candidates would give 149 / 50 = 2 pages
    // and 101 would give 150 / 50 = 3.
    page_count_ = (candidate_count_ + kPageSize - 1) / kPageSize;
    // With no candidates there is still one page, so ChangeCurrentPage can clamp to a valid number
    // and show the invite box and filler rows.
    if (page_count_ == 0) page_count_ = 1;
}

void FindFriendLayer::ClearPageList() {
    for (UserPhoneData* entry : page_list_) delete entry;
    page_list_.clear();
}

void FindFriendLayer::GetFriendContactList(int page) {
    ClearPageList();
    const ContactsList* contacts = GetFullContact();
    if (!contacts) return;
    // Positions count from 0 and pages from 1. If kPageSize were 50, page 2 would take positions
    // 50 to 99, both ends included.
    const int first = kPageSize * (page - 1);
    const int last = kPageSize * page - 1;
    int position = 0;
    for (const Contact* c : contacts->getListVector()) {
        // Skipped contacts do not advance position. InitData leaves out the same ones when it
        // counts, so the pages hold exactly the counted candidates without gaps.
        if (!c || friend_numbers_.count(c->number) != 0) continue;
        // While a search is on, the page is ignored and all candidates are taken; ConstructList
        // then picks those that match the typed text.
        if (filter_on_ || (position >= first && position <= last))
            page_list_.push_back(new UserPhoneData{c->number, c->name});
        ++position;
    }
}

void FindFriendLayer::ChangeCurrentPage(int page) {
    // Numbers outside the range go to the nearest page, so PrevPage and NextPage can pass 0 or one
    // past the last without a check of their own.
    if (page < 1) page = 1;
    if (page > page_count_) page = page_count_;
    // Both buttons are shown first and then hidden at the ends, so leaving page 1 or the last page
    // brings its button back. With a single page both end up hidden.
    for (engine::MenuItem* button : {prev_button_, next_button_})
        if (button) button->setVisible(true);
    if (page == 1 && prev_button_) prev_button_->setVisible(false);
    if (page == page_count_ && next_button_) next_button_->setVisible(false);
    current_page_ = page;
    GetFriendContactList(page);
    ConstructList();
}

void FindFriendLayer::PrevPage(engine::Ref*) {
    ChangeCurrentPage(current_page_ - 1);
}

void FindFriendLayer::NextPage(engine::Ref*) {
    ChangeCurrentPage(current_page_ + 1);
}

bool FindFriendLayer::CompareString(const std::string& prefix, const std::string& text) {
    // Compares bytes from the start of the name, so case matters and text in the middle is not
    // found. An empty prefix matches every name, and a name shorter than the prefix matches none.
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

void FindFriendLayer::ConstructList() {
    if (!list_) return;
    list_->Clear();
    // The invite box heads the list only outside a search. It is not counted in shown, so it comes
    // on top of the six rows that the fillers make up.
    if (!filter_on_) ConstructInviteBox();
    const std::string prefix = search_field_ ? search_field_->getString() : std::string();
    int shown = 0;
    for (size_t i = 0; i < page_list_.size(); ++i) {
        const UserPhoneData& entry = *page_list_[i];
        if (filter_on_ && !CompareString(prefix, entry.name)) continue;
        // The index in page_list_ is passed, not the row's place on screen: if a search shows only
        // entries 3 and 7, their buttons carry 3 and 7.
        AddContactRow(entry, static_cast<int>(i));
        ++shown;
    }
    AddFillerRows(shown);
    // The drop animation is left out during a search, so the rows do not fall again each time the
    // results are rebuilt.
    if (!filter_on_) list_->StartAnimation(kListDropDuration, kListDrop, 0);
}

void FindFriendLayer::ConstructInviteBox() {
    ListViewItem* row = CreateDovraObject<ListViewItem>(kRowSize);
    if (!row) return;
    AddLobbySprite(row, kInviteBoxBack);
    // In this row the SMS picture is a plain sprite without a handler; the contact rows have a
    // real button in its place.
    AddLobbySprite(row, kInviteBoxSms);
    TextManager* texts = TextManager::instance();
    AddLabel(row, texts->GetText(kInviteBoxFirstText), kInviteBoxFontSize, kInviteBoxFirstAt,
             kInviteBoxColour);
    AddLabel(row, texts->GetText(kInviteBoxSecondText), kInviteBoxFontSize, kInviteBoxSecondAt,
             kInviteBoxColour);
    list_->addChild(row);
}

void FindFriendLayer::AddContactRow(const UserPhoneData& entry, int index) {
    ListViewItem* row = CreateDovraObject<ListViewItem>(kRowSize);
    if (!row) return;
    AddLobbySprite(row, kContactBack);
    // Address-book names may be any bytes; the label draws them as they are.
    AddLabel(row, entry.name.c_str(), kNameFontSize, kNameAt, kNameColour);
    if (CommonButton* sms = MakeLobbyButton(
            kContactSms, this, static_cast<engine::MenuSelector>(&FindFriendLayer::InviteButtonCallback))) {
        sms->setTag(index);
        AddMenuWithItem(row, sms);
    }
    list_->addChild(row);
}

void FindFriendLayer::AddFillerRows(int shown) {
    // Two contacts get four fillers, five get one, and six or more get none.
    if (shown > kMinRows - 1) return;
    for (int i = shown; i < kMinRows; ++i) {
        ListViewItem* row = CreateDovraObject<ListViewItem>(kFillerSize);
        if (!row) continue;
        AddLobbySprite(row, kFiller);
        list_->addChild(row);
    }
}

void FindFriendLayer::Filter() {
    // The flag must be set before the next two calls, since both read it. An empty field turns the
    // search off and brings back the first page with the invite box.
    filter_on_ = search_field_ && !search_field_->getString().empty();
    GetFriendContactList(1);
    ConstructList();
}

// --- invitation -----------------------------------------------------------------------------

void FindFriendLayer::InviteButtonCallback(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int index = button->getTag();
    // A tag outside the current entries is ignored, so a button that does not match the list
    // cannot read past its end.
    if (index < 0 || static_cast<size_t>(index) >= page_list_.size()) return;
    // The number is copied because the question is answered later, and the entry it came from is
    // deleted whenever the list is rebuilt.
    selected_number_ = page_list_[static_cast<size_t>(index)]->number;
    if (PopupTextYesNo* popup =
            PopupTextYesNo::create(TextManager::instance()->GetText(kInviteQuestionText),
                                   ChildCall(this, &FindFriendLayer::SmsSendFunc), nullptr))
        addChild(popup, kPopupZ);
}

void FindFriendLayer::SmsSendFunc() {
    TextManager* texts = TextManager::instance();
    const long long now = static_cast<long long>(scl::GetTime());
    const std::string key = std::string(kInviteKeyPrefix) + selected_number_;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const long long last = store->getInteger64ForKey(key, 0);
    // Each number has its own stored time, and 0 means it was never invited. A clock set back
    // makes the difference negative, which also counts as too soon.
    if (last != 0 && now - last < kInviteInterval) {
        if (PopupTextOk* popup = PopupTextOk::create(texts->GetText(kAlreadyInvitedText), nullptr))
            addChild(popup, kPopupZ);
        return;
    }
    // The time is stored and flushed before the message goes out, so a restart right afterwards
    // still finds this invitation recorded.
    store->setInteger64ForKey(key, now);
    store->flush();

    // The texts have consecutive ids from 23, so a random value of 2 picks text 25; the download
    // address follows it directly.
    const std::string message =
        std::string(texts->GetText(kFirstSmsText + static_cast<int>(Rand(kSmsTextCount)))) +
        Migration::instance()->GetUpdateApkURL();
    Platform::SendSms(selected_number_, message);

    UserInfo* model = UserInfo::instance();
    bp::PmRequestInviteSend request;
    request.set_uid(model->uid());
    request.set_game_id(bi::kLomariZolt);
    request.set_phonenumber(selected_number_);
    // The reply is ignored, and the steps below run without waiting for it.
    SendZoltPacket<bp::PmResponseInviteSend>(
        request, [](bp::PmResponseInviteSend&) {}, true);

    // The reward is credited here; the server books the same heart.
    model->update_heart_state();
    // The heart state is updated before the count is read, so the extra heart is added to the
    // refreshed value: a count of 4 passes 5.
    if (bi::GameInfo* game = model->game_info()) model->IncreaseHeart(game->heart() + 1);
    if (PopupTextOk* popup = PopupTextOk::create(texts->GetText(kInvitedText), nullptr))
        addChild(popup, kPopupZ);
}

// --- touches --------------------------------------------------------------------------------

void FindFriendLayer::touchesBegan(const engine::TouchSet& touches, engine::Event*) {
    if (touches.empty() || !search_area_ || !search_field_ || !search_area_->getParent()) return;
    engine::Touch* touch = touches.front();
    // The bounding box is given in the parent's coordinates, so the touch is converted to the
    // parent's space and not to the area's own. Only the first touch is looked at, and one outside
    // the area leaves the keyboard as it is.
    if (search_area_->boundingBox().containsPoint(search_area_->getParent()->convertTouchToNodeSpace(touch)))
        search_field_->attachWithIME();
}
