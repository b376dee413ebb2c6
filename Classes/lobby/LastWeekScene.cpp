/*
 * Requests last week's scores as the scene opens and builds the layer only when a reply carries a
 * list.
 */
#include "lobby/LastWeekScene.h"

#include "lobby/LastWeekLayer.h"
#include "net/RetainedRef.h"
#include "net/SendZoltPacket.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/SceneType.h"
#include "shell/UserInfo.h"

LastWeekScene* LastWeekScene::create() {
    return engine::createDefault<LastWeekScene>();
}

// Defaulted here because the unique_ptr needs the complete LastRankingInfoList, which the header
// only declares.
LastWeekScene::~LastWeekScene() = default;

bool LastWeekScene::init() {
    if (!Scene::init()) return false;
    bp::PmRequestLastWeek request;
    request.set_game_id(bi::kLomariZolt);
    request.set_uid(UserInfo::instance()->uid());
    const RetainedRef<LastWeekScene> self(this);
    SendZoltPacket<bp::PmResponseLastWeek>(
        request, [self](bp::PmResponseLastWeek& reply) { self->OnLastWeekResponse(reply); }, false);
    return true;
}

void LastWeekScene::OnLastWeekResponse(bp::PmResponseLastWeek& reply) {
    // A second reply must not replace list_, because the layer keeps pointers into the first one.
    if (!reply.has_ranking_list() || layer_) return;
    // Releasing hands over ownership, so the list outlives the reply.
    list_.reset(reply.release_ranking_list());
    finishDataLoading();
}

void LastWeekScene::finishDataLoading() {
    layer_ = LastWeekLayer::create();
    if (!layer_) return;
    layer_->UpdateLastRankingInfoList(list_.get());
    setTag(SCENE_LAST_WEEK);
    addChild(layer_);
}
