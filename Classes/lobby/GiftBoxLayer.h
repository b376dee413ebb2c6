#pragma once
// The gift box of the hub: one row per received heart whose sender is a known friend, each with a
// button that takes the heart. Opening asks the server for the current list; closing runs the
// hub's heart update and shows its centre view again.

#include <string>

#include "foundation/Containers.h"
#include "widgets/PopUp.h"

namespace bp {
class PmResponseEnergyMessageList;
class PmResponseMessageUse;
}  // namespace bp
namespace bi {
class RankingInfo;
}
namespace engine {
class CallFunc;
class Sprite;
}  // namespace engine
class ListView;

class GiftBoxLayer : public PopUp {
public:
    static constexpr int kTalkType = 100;

    static GiftBoxLayer* create();
    ~GiftBoxLayer() override;
    bool init() override;

    // The view hidden while the box is open (not retained).
    void SetCenterView(engine::Node* view) { center_view_ = view; }
    // Retained; run when the box closes.
    void SetHeartUpdateFunc(engine::CallFunc* callback);
    // Hides the centre view and asks for the current heart messages (silently).
    void OpenPopup();
    // The close button: runs the heart update, shows the centre view and removes the box.
    void PopupClose(engine::Ref* sender);
    void ClosePopup() { PopupClose(nullptr); }
    // A take button: asks the server to use the message of its row.
    void GetButtonCallBack(engine::Ref* sender);

    void ListConstruction();
    void ConstructHeartMessageList();
    void InnerUIUpper();
    void BaseUI();
    void CreateCloseBtn();
    // Removes the row at list position `position` (rows below move up).
    void RemoveListView(int position);
    // The list position of the row built for model message `index`; 0 when none has it.
    int GetListOrder(int index) const;
    static std::string MessageByType(unsigned int type);
    static bi::RankingInfo* findUserInfoByFriend(long long uid);

    void OnEnergyMessageListResponse(bp::PmResponseEnergyMessageList& reply);
    // `position` is the list position of the tapped row when it was sent.
    void OnMessageUseResponse(bp::PmResponseMessageUse& reply, int position);

    ListView* list_view() const { return list_view_; }

private:
    engine::Node* center_view_ = nullptr;
    engine::CallFunc* heart_update_ = nullptr;
    ListView* list_view_ = nullptr;
    engine::Sprite* list_overlay_ = nullptr;
    // For each row, by list position, the current index of its message in the player model.
    // Rows are only built for messages with a known sender, so list positions and model indices
    // differ; the server's list follows the model's order.
    bc::vector<int> row_messages_;
    bool closed_ = false;
};
