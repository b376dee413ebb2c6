#pragma once
// The find-friend screen: three tabs along the top. The invitation list (shown first) offers the
// phone's contacts whose number no friend has, 20 a page, with a prefix search over the names;
// an invitation sends an SMS, reports it to the server and gives one heart at once, once a day
// per number. The find-by-ID tab adds a friend by uid; the recommendation tab only explains
// itself. The close button and the back key lead to the ranking hub.

#include <string>

#include "engine/nodes/Layer.h"
#include "foundation/Containers.h"

namespace engine {
class Menu;
class MenuItem;
class Sprite;
}  // namespace engine
class ContactsList;
class FindIdPopup;
class ListView;
class ListViewItem;
class SearchTextField;

// One candidate of the current page.
struct UserPhoneData {
    std::string number;
    std::string name;
};

class FindFriendLayer : public engine::Layer {
public:
    static constexpr int kPageSize = 20;
    // "invite_" + number: the time of the last invitation to that number.
    static constexpr const char* kInviteKeyPrefix = "invite_";
    static constexpr long long kInviteInterval = 86400;

    static FindFriendLayer* create();
    ~FindFriendLayer() override;
    bool init() override;

    // The tabs.
    void OpenInviteFriend(engine::Ref* sender);
    void OpenFindIdPopup(engine::Ref* sender);
    void OpenRecommend(engine::Ref* sender);
    // The page buttons: one page back or on.
    void PrevPage(engine::Ref* sender);
    void NextPage(engine::Ref* sender);
    // The close button: to the ranking hub.
    void BackButtonCallback(engine::Ref* sender);

    // The page clamped to 1..page count, the page buttons shown for it, its candidates listed.
    void ChangeCurrentPage(int page);
    // The page list: the candidates of the page (all of them while the filter is on).
    void GetFriendContactList(int page);
    // The list view's rows from the page list.
    void ConstructList();
    void ConstructInviteBox();
    // The friend numbers, the candidate count and the page count, once per screen.
    void InitData();
    void FillAlreadyMatchedFriend(bc::unordered_set<std::string>& numbers);
    static ContactsList* GetFullContact();
    // Runs after each edit of the search text: the filter is on while the text is not empty.
    void Filter();
    // Whether the text starts with the prefix, byte for byte.
    static bool CompareString(const std::string& prefix, const std::string& text);

    // A contact row's SMS button: asks whether to invite that contact.
    void InviteButtonCallback(engine::Ref* sender);
    // The question's Yes: refused within a day of the last invitation to the number, else the
    // SMS, the report to the server and one heart.
    void SmsSendFunc();

    // Opens the search field's keyboard for a touch inside the search area, whichever tab shows.
    void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;

    ListView* list() const { return list_; }
    SearchTextField* search_field() const { return search_field_; }
    FindIdPopup* id_popup() const { return id_popup_; }
    engine::Layer* list_layer() const { return list_layer_; }
    engine::Sprite* tab_mark() const { return tab_mark_; }
    engine::MenuItem* prev_button() const { return prev_button_; }
    engine::MenuItem* next_button() const { return next_button_; }
    const bc::vector<UserPhoneData*>& page_list() const { return page_list_; }
    const std::string& selected_number() const { return selected_number_; }
    int current_page() const { return current_page_; }
    int page_count() const { return page_count_; }
    int candidate_count() const { return candidate_count_; }
    bool filter_on() const { return filter_on_; }

private:
    void BuildBackground();
    void BuildTabs();
    void BuildLayers();
    void BuildInviteTab();
    void BuildCloseButton();
    void StartTutorial();
    void ClearPageList();
    void AddContactRow(const UserPhoneData& entry, int index);
    void AddFillerRows(int shown);

    engine::Layer* list_layer_ = nullptr;      // child of the layer
    FindIdPopup* id_popup_ = nullptr;          // child of the layer
    engine::Sprite* tab_mark_ = nullptr;       // child of the layer
    ListView* list_ = nullptr;                 // child of the list layer
    SearchTextField* search_field_ = nullptr;  // child of the list layer
    engine::Node* search_area_ = nullptr;      // child of the list layer
    engine::MenuItem* prev_button_ = nullptr;  // in the list layer's page menu
    engine::MenuItem* next_button_ = nullptr;  // in the list layer's page menu
    bc::vector<UserPhoneData*> page_list_;
    std::string selected_number_;
    bc::unordered_set<std::string> friend_numbers_;
    int page_count_ = 1;
    int candidate_count_ = 0;
    int current_page_ = 1;
    bool filter_on_ = false;
};
