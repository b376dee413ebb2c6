#pragma once
// The question the hub asks before a heart goes to a friend: the friend's picture and name over
// the message image, Yes and No. Yes sends the heart (friends of uid 1000 and more), pays the
// player 8 juksoon and starts the friend's four-hour wait; No closes it.

#include <cstdint>
#include <string>

#include "widgets/PopUp.h"

namespace bp {
class PmResponseHeartSendv1;
}
namespace engine {
class Menu;
class Sprite;
}  // namespace engine
class RankingLayer;

class PopupSendHeart : public PopUp {
public:
    static constexpr int kReward = 8;
    static constexpr int64_t kFirstRealUid = 1000;

    static PopupSendHeart* create();
    bool init() override;
    virtual engine::Menu* CreateYesBtn();
    virtual engine::Menu* CreateNoBtn();
    // Runs SendLogic.
    virtual void YesButtonClick(engine::Ref* sender);
    // Removes the popup from its parent.
    virtual void NoButtonClick(engine::Ref* sender);

    void set_fuid(long long fuid) { fuid_ = fuid; }
    long long fuid() const { return fuid_; }
    void SetName(const std::string& name);
    void set_friend_type(int type) { friend_type_ = type; }
    int friend_type() const { return friend_type_; }
    // The picture made by the hub, placed on the box.
    void SetPhoto(engine::Sprite* photo);
    // The hub that opened the popup (not retained: it holds the popup).
    void SetRankingLayer(RankingLayer* layer) { ranking_layer_ = layer; }
    void set_occ_add_juksoon_pos(const engine::Point& point) { reward_from_ = point; }

    // Sends (uid 1000 and more) and pays, then starts the wait and closes the popup.
    void SendLogic();
    // The reply changes nothing.
    void OnHeartSendResponse(bp::PmResponseHeartSendv1& reply);

private:
    long long fuid_ = -1;
    int friend_type_ = 0;
    RankingLayer* ranking_layer_ = nullptr;
    engine::Point reward_from_;
};
