/*
 * Drives whole games in a test: it puts the player, items and seed into the game's singletons,
 * changes to the game scene and then advances it one frame at a time. The stepping helpers and
 * playToEnd all go through frame(), which steps the engine and then notes the state, new pops and
 * a trace line under one frame index. startPlay must come before them, since it restarts the
 * record and clears those notes. Because the singletons outlive the fixture, TearDown clears what
 * a test left in them.
 */
#include "support/game/PlayHarness.h"

#include <memory>

#include "play/GameLayer.h"
#include "play/GameLogic.h"
#include "play/GameScene.h"
#include "play/JewelTableLayer.h"
#include "protocol_zolt/info.pb.h"
#include "shell/RandomWrapper.h"
#include "shell/SoundSystem.h"
#include "shell/TextManager.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "support/game/GameLogicProbe.h"
#include "support/game/NodeLookup.h"

namespace zolt::test {

void PlayHarness::SetUp() {
    NetHarness::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here before going on.
    if (HasFatalFailure()) return;
    if (!useGeneratedResources()) GTEST_SKIP() << "generated resources not built";
    TextManager::instance()->Init();
    GameLogicProbe::Reset();
    Tutorial::instance()->saveState(4, 27);
    SoundSystem::setBGMEnabled(true);
    SoundSystem::setEffectEnabled(true);
    setPlayer(Player{});
}

void PlayHarness::TearDown() {
    // GameLogic outlives the test, so an observer left in place would carry over into the next
    // one.
    GameLogic::instance()->SetPopObserver(nullptr);
    NetHarness::TearDown();
    GameLogicProbe::Reset();
    UserInfo::instance()->SetRankingListsAsTheyStand(nullptr, nullptr);
    UserInfo::instance()->set_game_info(nullptr);
    TextManager::instance()->Init();  // the texts go with the test's resource tree
}

// Rows are added in the given order, with no sorting and no check for duplicate uids. The caller
// gets a plain heap pointer.
bi::RankingInfoList* PlayHarness::MakeList(const std::vector<Row>& rows) {
    auto* list = new bi::RankingInfoList();
    for (const Row& row : rows) {
        bi::RankingInfo* entry = list->add_ranking_info_list();
        entry->set_uid(row.uid);
        entry->set_name(row.name);
        entry->set_score(row.score);
    }
    return list;
}

void PlayHarness::setPlayer(const Player& player) {
    setPlayerUid(kUid);
    auto* info = new bi::GameInfo();
    info->set_level(player.level);
    info->set_heart(player.hearts);
    info->set_money(player.money);
    info->set_last_energy_inc_time(static_cast<int64_t>(kStartTime));
    UserInfo* user = UserInfo::instance();
    user->set_game_info(info);
    user->set_game_score(player.best);
    // No lists and empty lists are different cases: false sets null pointers, while empty vectors
    // set two lists without entries.
    if (player.lists)
        user->SetRankingListsAsTheyStand(MakeList(player.friends), MakeList(player.weekly));
    else
        user->SetRankingListsAsTheyStand(nullptr, nullptr);
}

void PlayHarness::startPlay(uint32_t option, unsigned seed, float dt, uint32_t price) {
    GameOption items;
    items.SetItem(option);
    GameLogic::instance()->SetGameOption(items);
    GameLogic::instance()->SetTotalItemPrice(price);
    // Seed, items and price are set before the scene change, so the new game finds them already in
    // place.
    RandomWrapper::instance()->Seed(seed);
    record.Start(seed);
    trace_.clear();
    stateFrames_.clear();
    popFrames_.clear();
    // Counting starts afresh, so a second game in the same test gets its own frame 0.
    runningFrame_ = -1;
    player_ = autoplay::LargestGroupPlayer();
    SceneManager::instance()->ChangeScene(SCENE_GAME);
    frame(dt);
}

GameLogic* PlayHarness::logic() const {
    return GameLogic::instance();
}

GameLayer* PlayHarness::gameLayer() const {
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    return scene ? scene->game_layer() : nullptr;
}

void PlayHarness::frame(float dt) {
    // The count before the step marks where this frame's pops begin in the record.
    const size_t pops = record.pops().size();
    step(1, dt);
    GameLogic* g = logic();
    const int state = g->game_state();
    if (runningFrame_ < 0 && state == GAME_STATE_RUNNING) runningFrame_ = 0;
    // Frames before the game runs get -1. The first frame seen in the running state gets 0 and
    // leaves the counter at 1 for the next.
    const int index = runningFrame_ < 0 ? -1 : runningFrame_++;
    for (size_t i = pops; i < record.pops().size(); ++i) popFrames_.push_back(index);
    // Only changes of state are kept, so a state that is entered again adds a second entry.
    if (stateFrames_.empty() || stateFrames_.back().first != state) stateFrames_.emplace_back(state, index);
    trace_.push_back(std::to_string(index) + " state " + std::to_string(state) + " time " +
                     std::to_string(g->current_time()) + " raw " + std::to_string(g->score(true)) +
                     " combo " + std::to_string(g->current_combo()) + " fever " +
                     std::to_string(g->is_fever()) + " gauge " + std::to_string(g->gauge()));
}

bool PlayHarness::stepUntilFrames(const std::function<bool()>& done, int maxFrames, float dt) {
    // done() is asked before each frame, so a condition that already holds costs no frame. The
    // call after the loop lets the last allowed frame still count.
    for (int i = 0; i < maxFrames && !done(); ++i) frame(dt);
    return done();
}

bool PlayHarness::stepToState(int state, int maxFrames, float dt) {
    return stepUntilFrames([&] { return logic()->game_state() == state; }, maxFrames, dt);
}

bool PlayHarness::stepToTime(int ms, int maxFrames, float dt) {
    return stepUntilFrames([&] { return logic()->current_time() >= ms; }, maxFrames, dt);
}

void PlayHarness::tapCell(int x, int y) {
    // Cell (2, 3) is tapped at (230, 462).
    input().tap(engine::Point(50 + 90 * x, 192 + 90 * y));
}

bool PlayHarness::press(const char* image) {
    return tapImage(image);
}

PlayHarness::Tapper PlayHarness::largestGroup() {
    return [this](int) -> std::optional<autoplay::Cell> {
        // The board is fetched anew on each call, and without one the frame passes with no tap.
        JewelTableLayer* board = logic()->jewel_table_layer();
        if (!board) return std::nullopt;
        return player_.NextTap(*logic(), *board);
    };
}

PlayHarness::Tapper PlayHarness::scripted(std::vector<std::pair<int, autoplay::Cell>> taps) {
    // The position is shared, so copies of the returned function go on through one script instead
    // of each starting over.
    auto next = std::make_shared<size_t>(0);
    return [this, taps, next](int) -> std::optional<autoplay::Cell> {
        // Only the front entry is looked at, so times must ascend. Two taps due at 1000 go out in
        // two successive calls.
        if (*next >= taps.size() || logic()->current_time() < taps[*next].first) return std::nullopt;
        return taps[(*next)++].second;
    };
}

bool PlayHarness::playToEnd(const Tapper& tapper, float dt, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (logic()->game_state() == GAME_STATE_ENDED || !gameLayer()) break;
        // The tap is queued before the frame that delivers it.
        if (std::optional<autoplay::Cell> cell = tapper(i)) tapCell(cell->x, cell->y);
        frame(dt);
    }
    // The record is closed on every way out of the loop, also when the frame limit is reached or
    // the scene has left.
    record.Finish();
    return logic()->game_state() == GAME_STATE_ENDED;
}

int PlayHarness::stateFrame(int state) const {
    // The first entry wins, so a state entered twice reports its earlier frame. -1 means either
    // never seen or seen before the game ran.
    for (const auto& [s, f] : stateFrames_)
        if (s == state) return f;
    return -1;
}

std::string PlayHarness::trace() const {
    std::string out;
    for (const std::string& line : trace_) out += line + "\n";
    return out;
}

}  // namespace zolt::test

namespace zolt::test {

bool PlayHarness::awaitRequests(uint16_t command, size_t count) {
    return server.RunUntil([&] { return requestsOf(command) >= count; });
}

}  // namespace zolt::test
