/*
 * Keeps a first-in, first-out queue of popups and hands them out one at a time. RequestNoticeList
 * asks the server, the reply turns each suitable notice into a hidden popup in the queue, and the
 * caller's callback then runs. PopNextLayer makes the next popup visible and returns it; adding it
 * to a scene is left to the caller.
 */
#include "lobby/PopupManager.h"

#include <ctime>
#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/base/UserDefault.h"
#include "foundation/TimeUtil.h"
#include "lobby/ChainPopup.h"
#include "lobby/LastRankingNotice.h"
#include "net/RetainedRef.h"
#include "net/SendZoltPacket.h"
#include "protocol_zolt/info.pb.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/UserInfo.h"

PopupManager* PopupManager::instance() {
    static PopupManager manager;
    return &manager;
}

PopupManager::~PopupManager() {
    for (ChainPopup* popup : queue_) popup->release();
    queue_.clear();
    if (current_) current_->release();
    current_ = nullptr;
}

void PopupManager::AppendNextLayer(ChainPopup* popup) {
    if (!popup) return;
    // The queue owns one reference per entry, so a popup stays alive before it has a parent.
    popup->retain();
    queue_.push_back(popup);
}

// The reference moves with the pointer from the queue to current_, so no further retain is needed.
// The previous popup is released on the next call, and an empty queue returns null.
ChainPopup* PopupManager::PopNextLayer() {
    ChainPopup* previous = current_;
    current_ = nullptr;
    if (!queue_.empty()) {
        current_ = queue_.front();
        queue_.pop_front();
        current_->setVisible(true);
    }
    if (previous) previous->release();
    return current_;
}

void PopupManager::RequestNoticeList(engine::Layer*, engine::CallFunc* done) {
    bp::PmRequestNoticeList request;
    request.set_uid(UserInfo::instance()->uid());
    request.set_game_id(bi::kLomariZolt);
    // The reply closure holds the callback; it goes with the request object, run or not.
    const RetainedRef<engine::CallFunc> held(done);
    SendZoltPacket<bp::PmResponseNoticeList>(
        request,
        [this, held](bp::PmResponseNoticeList& response) { OnNoticeListResponse(response, held.get()); },
        true);
}

void PopupManager::OnNoticeListResponse(const bp::PmResponseNoticeList& response, engine::CallFunc* done) {
    std::tm now{};
    scl::GetLocalTime(now);
    // The marker a notice put away today carries; 0 (no marker) never matches.
    const int today = now.tm_yday + 1;
    for (const bi::NoticeLayer& entry : response.notice_layer_list().notice_layer_list()) {
        if (entry.has_notice_id() && engine::UserDefault::getInstance()->getIntegerForKey(
                                         LastRankingNotice::DayKey(entry.notice_id()), 0) == today)
            continue;
        if (entry.notice_layer_type() != bi::kNoticeDefault) continue;
        LastRankingNotice* notice = LastRankingNotice::create();
        if (!notice) continue;
        notice->set_content(entry.notice_data());
        notice->set_notice_id(entry.notice_id());
        notice->setVisible(false);
        // Content and id are stored before setContent is called, so they are in place when it
        // runs.
        notice->setContent();
        AppendNextLayer(notice);
    }
    // Runs even when no notice was queued, so the caller can carry on either way.
    if (done) done->execute();
}
