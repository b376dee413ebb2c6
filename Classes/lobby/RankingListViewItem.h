#pragma once
// One row of a ranking list: rank, picture, name and score of an entry, and for every entry
// but the player's own a heart-send button or, after a send, the greyed button with the
// countdown to the next send. The row and its button carry the entry's 64-bit uid.

#include <cstdint>

#include "widgets/CommonButton.h"
#include "widgets/ListViewItem.h"

namespace engine {
class Menu;
class Sprite;
}  // namespace engine
class RankingListLayer;
class TimeCounter;

// The heart-send button of a row: carries the friend's uid.
class RankingSendButton : public CommonButton {
public:
    static RankingSendButton* create(int64_t uid, engine::Ref* target, engine::MenuSelector selector);
    bool initWithUid(int64_t uid, engine::Ref* target, engine::MenuSelector selector);
    int64_t uid() const { return uid_; }

private:
    int64_t uid_ = 0;
};

class RankingListViewItem : public ListViewItem {
public:
    explicit RankingListViewItem(const engine::Size& size) : ListViewItem(size) {}

    void SetRankingList(RankingListLayer* list) { list_ = list; }
    RankingListLayer* ranking_list() const { return list_; }
    void set_uid(int64_t uid) { uid_ = uid; }
    int64_t uid() const { return uid_; }

    // A new send-button menu becomes the row's user object and child; a greyed image and
    // countdown shown before go.
    void AppendHeartSendButton();
    // The greyed send image (one at a time).
    void AppendDisHeartSendImg();
    // The greyed image with a countdown of `seconds` in place of the button; a countdown shown
    // before is replaced.
    void ShowSendCountdown(int64_t seconds);

    RankingSendButton* send_button() const { return send_button_; }
    TimeCounter* countdown() const { return countdown_; }

private:
    RankingListLayer* list_ = nullptr;  // not retained: the list holds the row
    int64_t uid_ = 0;
    RankingSendButton* send_button_ = nullptr;  // child of the user-object menu
    engine::Sprite* greyed_ = nullptr;          // child of this row
    TimeCounter* countdown_ = nullptr;          // child of this row
};
