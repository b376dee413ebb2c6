#pragma once
// The rank-up after a game that overtook friends: the player's card jumps over the card of the
// best friend overtaken, and a moment later each overtaken friend gets a pride message, sent
// silently. OK returns to the ranking hub.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/nodes/Layer.h"

namespace bi {
class RankingInfo;
}
namespace engine {
class Sprite;
}
namespace bp {
class PmResponseSendPrideMessage;
}

class RankUpLayer : public engine::Layer {
public:
    static constexpr float kMessageDelay = 0.01f;

    static RankUpLayer* create();
    // The screen, the cards of the player and the best overtaken friend, or in the tutorial its
    // fixed opponent.
    bool init() override;
    void BackgroundInit();
    void ButtonInit();
    // Fills both cards (a null photo is left out), starts the animation and schedules the pride
    // messages.
    void SetRankInfo(unsigned rank, engine::Sprite* myPhoto, unsigned myScore, const std::string& myName,
                     engine::Sprite* friendPhoto, unsigned friendScore, const std::string& friendName);
    void StartAnimation();
    void StartEffectSound();
    // One pride message per overtaken friend but uid 0, silently; nothing in the tutorial or
    // with none to send.
    void SendWinningMessage();
    void OnPrideMessageResponse(bp::PmResponseSendPrideMessage& reply);
    void OKButtonClick(engine::Ref* sender);

    // The entry shown: the highest score, the later of equal ones; null for an empty list.
    static const bi::RankingInfo* BestLooser(const std::vector<bi::RankingInfo*>& list);

    engine::Sprite* my_card() const { return my_card_; }
    engine::Sprite* friend_card() const { return friend_card_; }

private:
    void ShowTutorialOpponent(int step);

    engine::Sprite* light_ = nullptr;        // child of this layer
    engine::Sprite* cloud_ = nullptr;        // child of this layer
    engine::Sprite* title_ = nullptr;        // child of this layer
    engine::Sprite* my_card_ = nullptr;      // child of this layer
    engine::Sprite* friend_card_ = nullptr;  // child of this layer
};
