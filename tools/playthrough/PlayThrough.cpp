#include "playthrough/PlayThrough.h"

#include <cxxabi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <typeinfo>
#include <vector>

#include "autoplay/GameRecord.h"
#include "autoplay/LargestGroupPlayer.h"
#include "engine/base/Director.h"
#include "engine/base/FailureNotices.h"
#include "engine/base/Log.h"
#include "engine/base/MessageBox.h"
#include "engine/host/HostBridge.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/render/GLView.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "entry/LogoLayer.h"
#include "entry/TutorialLayer.h"
#include "entry/WelcomeLayer.h"
#include "lobby/ChainPopup.h"
#include "network/MobileNetworkRequest.h"
#include "play/GameLogic.h"
#include "play/GameLogicState.h"
#include "play/JewelTableLayer.h"
#include "playthrough/NodeFinder.h"
#include "shell/SceneManager.h"
#include "shell/Tutorial.h"
#include "widgets/CheckBoxToggle.h"
#include "widgets/CommonTextField.h"
#include "widgets/PopUp.h"

namespace playthrough {

namespace {

using engine::hostdriver::Status;

// Bounds, in frames of the host's default 1/64 s. A screen's wait ends when both its frames and
// the same time on the steady clock have passed: frames may run faster than replies come.
constexpr int kFramesPerSecond = 64;
constexpr int kSettleFrames = kFramesPerSecond * 3 / 2;  // a new screen's entrance before its shot
constexpr int kActionGap = kFramesPerSecond / 3;         // between two taps outside the game
constexpr int kPopupQuiet = kFramesPerSecond * 3 / 2;    // no popup for this long before moving on
constexpr int kOverlayPatience = kFramesPerSecond * 4;   // an overlay button tapped though not ready
constexpr int kScreenLimit = kFramesPerSecond * 60;      // one screen, waits included
constexpr int kGameLimit = kFramesPerSecond * 240;       // a game scene, ending and results included
constexpr int kRunLimit = kFramesPerSecond * 60 * 30;    // the whole play-through
constexpr int kFeverShotDelay = kFramesPerSecond / 2;
constexpr int kIdleFrames = kFramesPerSecond / 4;  // no request alive before the run passes
constexpr int kRetryGap = kFramesPerSecond * 2;    // before a screen's button is tapped again

const char kPlayerNickname[] = "Neo";

// The button that moves each screen on, by the image it was made from.
struct MoveOn {
    int scene;
    const char* image;
    const char* step;
};
const MoveOn kMoveOn[] = {
    {SCENE_LOADING, "loading_text_2.png", "the start text"},
    {SCENE_RANKING, "common/btn_start.png", "the game-ready button"},
    {SCENE_GAME_READY, "common/btn_start.png", "the start button"},
    // After the game the result chain ends on game preparation (or the hub): its back button.
    {-SCENE_GAME_READY, "common/btn_close.png", "the back button to the hub"},
    {SCENE_RESULT_SCORE, "common/btn_result_ok.png", "the result's OK"},
    {SCENE_LEVEL_UP, "common/btn_ok_result.png", "the level-up's OK"},
    {SCENE_HIGH_SCORE, "common/btn_ok_result.png", "the high score's OK"},
    {SCENE_RANK_UP, "common/btn_ok_result.png", "the rank-up's OK"},
    {SCENE_RANK_UP_SHARE, "common/btn_yes_gray.png", "the share's cancel"},
    {SCENE_LAST_WEEK, "common/btn_result_ok.png", "last week's OK"},
    {SCENE_SIGNUP, "welcome/btn_ok.png", "the sign-up's OK"},
};

// A popup's confirming button, by image: the first found in this order wins, else the first
// button of the popup.
const char* const kConfirmImages[] = {"common/menu_btn.png",      "common/menu_btn_small.png",
                                      "welcome/btn_ok.png",       "common/btn_result_ok.png",
                                      "common/btn_ok_result.png", "common/btn_close.png"};

// --- standard error's failure notices, seen through the log and the message box ----------------

std::mutex g_noticeMutex;
std::string g_notice;  // the first failure notice, guarded by g_noticeMutex

void NoteLine(const char* line) {
    if (!IsFailureNotice(line)) return;
    std::lock_guard<std::mutex> lock(g_noticeMutex);
    if (g_notice.empty()) g_notice = line;
}

void NoteBox(const std::string& message, const std::string& title) {
    // What the default box writes.
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
    NoteLine((title + ": " + message).c_str());
}

std::string TakeNotice() {
    std::lock_guard<std::mutex> lock(g_noticeMutex);
    return g_notice;
}

std::string SceneName(int type) {
    const SceneManager::Row* row = type > 0 ? SceneManager::GetRow(type) : nullptr;
    return row && row->name ? row->name : "unknown scene";
}

int SceneTypeOf(const engine::Scene* scene) {
    if (!scene) return -1;
    for (int type = SCENE_LOADING; type <= SCENE_NETWORK_ERROR; ++type) {
        const SceneManager::Row* row = SceneManager::GetRow(type);
        if (row && row->is && row->is(scene)) return type;
    }
    return -1;
}

// The class of a node, for messages.
std::string ClassOf(const engine::Node* node) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*node).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(*node).name();
    std::free(name);
    return out;
}

std::string Texts(engine::Node* root) {
    std::string out;
    for (engine::Label* label : FindShown<engine::Label>(root))
        if (!label->getString().empty()) out += (out.empty() ? "" : " / ") + label->getString();
    return out;
}

engine::Node* TopPopup(engine::Scene* scene) {
    // A popup without a button (a notice stand-in) leaves nothing to press and is passed by.
    engine::Node* popup = nullptr;
    for (PopUp* p : FindShown<PopUp>(scene))
        if (!Buttons(p).empty()) popup = p;
    for (ChainPopup* p : FindShown<ChainPopup>(scene))
        if (!Buttons(p).empty()) popup = p;
    return popup;
}

}  // namespace

class Driver {
public:
    explicit Driver(std::function<double()> seconds) : seconds_(std::move(seconds)) {}
    ~Driver() {
        if (screen_.scene) screen_.scene->release();
    }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;
    bool Start(const std::string& argument, const std::string& output, std::string& error);
    Status Frame(std::string& message);
    bool started() const { return started_; }

private:
    // One screen: a scene, and on the loading scene whether the logo shows.
    struct Screen {
        engine::Scene* scene = nullptr;  // retained while current
        int type = -1;
        bool logo = false;
    };

    void Enter(engine::Scene* scene, int type, bool logo);
    // Both bounds passed: the frames counted and as many seconds of real time since `since`.
    bool Overdue(int frames, int limit, double since) const;
    Status Fail(const std::string& why, std::string& message);
    Status Pass(std::string& message);
    void Shot(const std::string& suffix = "");
    void Say(const std::string& what);
    void TapNode(engine::Node* node, const std::string& what);

    // The rules, in order; each returns true when it acted (or is waiting on its own).
    bool Overlay();
    bool Popup();
    void PlayGame();
    void Welcome();
    void Signup();
    void MoveOnButton();
    void EndGame();

    bool started_ = false;
    bool skip_ = false;
    std::string output_;
    int frame_ = 0;
    Screen screen_;
    int screen_frames_ = 0;
    std::function<double()> seconds_;  // the real-time clock
    double screen_since_ = 0;
    double run_since_ = 0;
    int idle_frames_ = 0;  // frames in a row with no request alive
    int last_action_ = -kActionGap;
    int last_popup_ = -kPopupQuiet;
    std::string last_move_on_;  // the screen's button tapped last, and when
    int last_move_on_frame_ = 0;
    bool shot_taken_ = false;
    int shots_ = 0;
    std::string step_;
    std::vector<std::string> visited_;
    std::string overlay_step_;
    int overlay_since_ = 0;
    bool finished_ = false;
    Status status_ = Status::Running;
    std::string message_;

    // The games.
    autoplay::LargestGroupPlayer player_;
    autoplay::GameRecord record_;
    bool game_seen_ = false;  // this game scene was set up
    bool recording_ = false;  // the main game (after the tutorial) is being recorded
    bool main_done_ = false;  // the main game ended
    bool fever_shot_ = false;
    int fever_since_ = -1;
    int games_ = 0;
    unsigned score_ = 0;
    unsigned raw_score_ = 0;
    int bonus_ = 0;
    int best_combo_ = 0;
};

bool Driver::Start(const std::string& argument, const std::string& output, std::string& error) {
    if (!ParseMode(argument, skip_)) {
        error = "unknown autoplay argument \"" + argument + "\" (none or \"skip\")";
        return false;
    }
    output_ = output.empty() ? "." : output;
    if (output_.back() != '/') output_ += '/';
    std::ofstream probe(output_ + "summary.txt");
    if (!probe) {
        error = "cannot write in the output folder " + output_;
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(g_noticeMutex);
        g_notice.clear();
    }
    engine::setLogObserver(&NoteLine);
    engine::setMessageBoxHandler(&NoteBox);
    run_since_ = seconds_();
    started_ = true;
    return true;
}

bool Driver::Overdue(int frames, int limit, double since) const {
    return frames > limit && seconds_() - since >= static_cast<double>(limit) / kFramesPerSecond;
}

void Driver::Say(const std::string& what) {
    std::printf("playthrough: %s\n", what.c_str());
    std::fflush(stdout);
}

void Driver::Shot(const std::string& suffix) {
    char name[256];
    std::snprintf(name, sizeof name, "%02d-%s%s.png", ++shots_, SceneName(screen_.type).c_str(),
                  suffix.c_str());
    if (engine::GLView::sharedOpenGLView()->saveScreenshot(output_ + name))
        Say(std::string("screenshot ") + name);
    else
        Say(std::string("no screenshot ") + name + " (no GL context)");
}

void Driver::TapNode(engine::Node* node, const std::string& what) {
    const engine::Rect r = WorldRect(node);
    char at[64];
    std::snprintf(at, sizeof at, " at (%.0f, %.0f)", r.getMidX(), r.getMidY());
    Say(SceneName(screen_.type) + ": tap " + what + at);
    Tap(node);
    last_action_ = frame_;
}

void Driver::Enter(engine::Scene* scene, int type, bool logo) {
    if (screen_.scene) screen_.scene->release();
    screen_ = Screen{scene, type, logo};
    if (scene) scene->retain();
    screen_frames_ = 0;
    screen_since_ = seconds_();
    shot_taken_ = false;
    last_popup_ = -kPopupQuiet;
    last_move_on_.clear();
    overlay_step_.clear();
    game_seen_ = false;
    step_ = "settling";
    Say("screen " + SceneName(type));
}

Status Driver::Fail(const std::string& why, std::string& message) {
    finished_ = true;
    status_ = Status::Failed;
    message_ = why;
    message = why;
    Pass(message);  // the summary, with the failure
    return Status::Failed;
}

Status Driver::Pass(std::string& message) {
    finished_ = true;
    if (status_ == Status::Running) {
        status_ = Status::Passed;
        message_ = "back at the ranking hub after a game";
    }
    std::string visited;
    for (const std::string& name : visited_) visited += (visited.empty() ? "" : " ") + name;
    char lines[512];
    std::snprintf(lines, sizeof lines, "final score: %u (raw %u, bonus %d)\nbest combo: %d\ngames: %d\n",
                  score_, raw_score_, bonus_, best_combo_, games_);
    const std::string summary = std::string("play-through: ") +
                                (status_ == Status::Passed ? "passed" : "failed") + ": " + message_ + "\n" +
                                lines + "screens visited: " + visited + "\n";
    std::ofstream(output_ + "summary.txt") << summary;
    std::fputs(summary.c_str(), stdout);
    std::fflush(stdout);
    message = message_;
    if (screen_.scene) screen_.scene->release();
    screen_.scene = nullptr;
    return status_;
}

Status Driver::Frame(std::string& message) {
    if (finished_) {
        message = message_;
        return status_;
    }
    ++frame_;
    const std::string notice = TakeNotice();
    if (!notice.empty()) return Fail("standard error: " + notice, message);
    if (Overdue(frame_, kRunLimit, run_since_))
        return Fail("the play-through took longer than 30 minutes", message);
    idle_frames_ = MobileNetworkRequest::LiveCount() == 0 ? idle_frames_ + 1 : 0;

    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return Status::Running;
    const int type = SceneTypeOf(scene);
    const bool logo = type == SCENE_LOADING && !FindShown<LogoLayer>(scene).empty();
    if (scene != screen_.scene || logo != screen_.logo) Enter(scene, type, logo);
    ++screen_frames_;

    const int limit = type == SCENE_GAME ? kGameLimit : kScreenLimit;
    if (Overdue(screen_frames_, limit, screen_since_)) {
        Shot("-timeout");
        return Fail("timed out after " + std::to_string(limit / kFramesPerSecond) + " s on " +
                        SceneName(type) + " at step: " + step_ + "; buttons: " + DescribeButtons(scene),
                    message);
    }
    if (type == SCENE_GAME) {
        PlayGame();
    }
    if (screen_frames_ < kSettleFrames) return Status::Running;
    if (!shot_taken_) {
        // A screen counts as visited once settled, with its screenshot.
        shot_taken_ = true;
        Shot();
        const std::string name = SceneName(type);
        if (visited_.empty() || visited_.back() != name) visited_.push_back(name);
    }
    if (type == SCENE_NETWORK_ERROR) {
        const std::string text = Texts(scene);
        for (PopUp* popup : FindShown<PopUp>(scene)) {
            const std::vector<engine::MenuItem*> buttons = Buttons(popup);
            if (!buttons.empty()) TapNode(buttons.front(), "the network error's confirm");
        }
        return Fail("the network error screen (NetworkErrorScene) showed: " + text, message);
    }
    if (type == SCENE_MAINTENANCE) return Fail("the maintenance screen (MaintenanceScene) showed", message);
    if (type == SCENE_RANKING && main_done_ && !TopPopup(scene)) {
        // The game's requests (the result's, a re-send) are answered or have failed first.
        if (idle_frames_ >= kIdleFrames) return Pass(message);
        step_ = "waiting for the server's replies";
        return Status::Running;
    }
    if (frame_ - last_action_ < kActionGap) return Status::Running;
    if (Overlay() || Popup()) return Status::Running;
    if (frame_ - last_popup_ < kPopupQuiet) {
        step_ = "waiting for more popups";
        return Status::Running;
    }
    if (type == SCENE_WELCOME)
        Welcome();
    else if (type == SCENE_SIGNUP)
        Signup();
    else if (type != SCENE_GAME)
        MoveOnButton();
    return Status::Running;
}

bool Driver::Overlay() {
    std::vector<TutorialLayer*> overlays = FindShown<TutorialLayer>(screen_.scene);
    if (overlays.empty()) return false;
    TutorialLayer* overlay = overlays.back();
    if (overlay->current_step() != overlay_step_ || screen_frames_ == kSettleFrames) {
        overlay_step_ = overlay->current_step();
        overlay_since_ = frame_;
    }
    // The current button: the overlay's one item with a target (the rest lock the screen).
    engine::MenuItem* button = nullptr;
    for (engine::MenuItem* item : Buttons(overlay))
        if (item->getTarget()) button = item;
    const std::string name =
        "the tutorial overlay's button (" +
        (overlay->current_step().empty() ? overlay->started() : overlay->current_step()) + ")";
    if (button) {
        step_ = "waiting for the text of " + name;
        if (!overlay->ready() && frame_ - overlay_since_ < kOverlayPatience) return true;
        TapNode(button, name);
        return true;
    }
    // A hole over the screen's own button.
    if (!overlay->holes().empty() && overlay->ready()) {
        const NullBox& hole = overlay->holes().back();
        Say(SceneName(screen_.type) + ": tap the tutorial overlay's hole (" + overlay->current_step() + ")");
        TapAt(engine::Point((hole.x1 + hole.x2) / 2.0f, (hole.y1 + hole.y2) / 2.0f));
        last_action_ = frame_;
        return true;
    }
    return false;
}

bool Driver::Popup() {
    engine::Node* popup = TopPopup(screen_.scene);
    if (!popup) return false;
    last_popup_ = frame_;
    const std::vector<engine::MenuItem*> buttons = Buttons(popup);
    step_ = "confirming the popup " + ClassOf(popup) + " \"" + Texts(popup) + "\"";
    engine::MenuItem* confirm = nullptr;
    for (const char* image : kConfirmImages) {
        for (engine::MenuItem* item : buttons) {
            if (ImageOf(item) != image) continue;
            // Of a yes/no pair on one sheet, the yes half is the upper one.
            auto* face =
                dynamic_cast<engine::Sprite*>(static_cast<engine::MenuItemSprite*>(item)->getNormalImage());
            if (!confirm || (face && dynamic_cast<engine::Sprite*>(
                                         static_cast<engine::MenuItemSprite*>(confirm)->getNormalImage())
                                             ->getTextureRect()
                                             .origin.y > face->getTextureRect().origin.y))
                confirm = item;
        }
        if (confirm) break;
    }
    if (!confirm) confirm = buttons.front();
    TapNode(confirm, "the popup's " + (ImageOf(confirm).empty() ? std::string("button") : ImageOf(confirm)) +
                         " (\"" + Texts(popup) + "\")");
    return true;
}

void Driver::PlayGame() {
    GameLogic* logic = GameLogic::instance();
    if (!game_seen_) {
        game_seen_ = true;
        ++games_;
        player_ = autoplay::LargestGroupPlayer();
        fever_since_ = -1;
        if (!Tutorial::instance()->state() && !recording_ && !main_done_) {
            const char* seed = std::getenv("ZOLT_SEED");
            record_.Start(seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 0);
            recording_ = true;
        }
        Say("game " + std::to_string(games_) + (recording_ ? " (recorded)" : " (not recorded)"));
    }
    const int state = logic->game_state();
    if (recording_ && state == GAME_STATE_ENDED) {
        EndGame();
        return;
    }
    // Fever, once: half a second in, so its look has come.
    if (!fever_shot_ && recording_ && logic->is_fever()) {
        if (fever_since_ < 0) fever_since_ = frame_;
        if (frame_ - fever_since_ >= kFeverShotDelay) {
            fever_shot_ = true;
            Shot("-fever");
        }
    }
    step_ = "playing (state " + std::to_string(state) + ", " + std::to_string(logic->current_time()) + " ms)";
    if (state < GAME_STATE_PRE_RUNNING || state > GAME_STATE_BONUS_TIME) return;
    // The overlay's free play: no button of its own.
    for (TutorialLayer* overlay : FindShown<TutorialLayer>(screen_.scene))
        for (engine::MenuItem* item : Buttons(overlay))
            if (item->getTarget()) return;
    JewelTableLayer* board = logic->jewel_table_layer();
    if (!board || !Shown(board)) return;
    if (std::optional<autoplay::Cell> cell = player_.NextTap(*logic, *board)) {
        const engine::Point centre =
            JewelTableLayer::CalcJewelPosition(cell->x, cell->y) +
            engine::Point(JewelTableLayer::kCellSize / 2, JewelTableLayer::kCellSize / 2);
        TapAt(board->convertToWorldSpace(centre));
    }
}

void Driver::EndGame() {
    GameLogic* logic = GameLogic::instance();
    recording_ = false;
    main_done_ = true;
    record_.Finish();
    score_ = logic->score(false);
    raw_score_ = logic->score(true);
    bonus_ = logic->bonus_score();
    best_combo_ = logic->max_combo();
    std::ofstream(output_ + "game-record.jsonl") << record_.text();
    Say("the game ended: score " + std::to_string(score_) + ", " + std::to_string(record_.pops().size()) +
        " pops recorded");
}

void Driver::Welcome() {
    std::vector<WelcomeLayer*> layers = FindShown<WelcomeLayer>(screen_.scene);
    if (layers.empty() || !layers[0]->field()) {
        step_ = "waiting for the nickname board";
        return;
    }
    WelcomeLayer* welcome = layers[0];
    CommonTextField* field = welcome->field();
    if (!Shown(field)) {
        step_ = "waiting for the welcome's ending";
        return;
    }
    const std::string nickname =
        skip_ && !welcome->skip_armed() ? WelcomeLayer::kDeveloperNickname : kPlayerNickname;
    if (field->getString() != nickname) {
        if (!engine::hostbridge::isKeyboardShown()) {
            step_ = "opening the nickname field";
            TapNode(field, "the nickname field");
            return;
        }
        step_ = "typing the nickname";
        // Queued in order: the old text goes, then the nickname comes.
        for (int i = field->getCharCount(); i > 0; --i) engine::hostbridge::deleteBackward();
        Say("WelcomeScene: type \"" + nickname + "\"");
        engine::hostbridge::insertText(nickname.c_str());
        last_action_ = frame_;
        return;
    }
    step_ = "the welcome's OK";
    if (engine::Node* ok = FindImage(screen_.scene, "welcome/btn_ok.png")) TapNode(ok, "the welcome's OK");
}

void Driver::Signup() {
    // The agreement: an unticked check box.
    for (engine::MenuItemToggle* toggle : FindShown<engine::MenuItemToggle>(screen_.scene)) {
        if (toggle->isEnabled() && !IsTicked(toggle)) {
            step_ = "ticking the agreement";
            TapNode(toggle, "the agreement");
            return;
        }
    }
    MoveOnButton();
}

void Driver::MoveOnButton() {
    // Rows of negative scene numbers are for after the game.
    const int scene = main_done_ ? -screen_.type : screen_.type;
    bool found = false;
    for (const MoveOn& row : kMoveOn) found = found || row.scene == scene;
    for (const MoveOn& row : kMoveOn) {
        if (row.scene != (found ? scene : screen_.type)) continue;
        step_ = std::string("waiting for ") + row.step;
        engine::Node* node = FindImage(screen_.scene, row.image);
        if (!node) continue;
        // The screen takes its time to move on (a scene change, a request): one tap, then a wait.
        if (last_move_on_ == row.image && frame_ - last_move_on_frame_ < kRetryGap) return;
        last_move_on_ = row.image;
        last_move_on_frame_ = frame_;
        TapNode(node, row.step);
        return;
    }
    if (step_ == "settling") step_ = "waiting on a screen with no rule";
}

}  // namespace playthrough

namespace playthrough {
namespace {

// The host's driver lives until the process ends and is never destroyed: the scene it may still
// hold is not released under the engine's own teardown at exit.
PlayThrough* g_driver = nullptr;

}  // namespace

PlayThrough::PlayThrough(std::function<double()> seconds) {
    if (!seconds)
        seconds = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    driver_ = std::make_unique<Driver>(std::move(seconds));
}

PlayThrough::~PlayThrough() {
    if (!driver_->started()) return;
    engine::setLogObserver(nullptr);
    engine::setMessageBoxHandler(nullptr);
}

bool PlayThrough::Start(const std::string& argument, const std::string& output, std::string& error) {
    return driver_->Start(argument, output, error);
}

engine::hostdriver::Status PlayThrough::Frame(std::string& message) {
    return driver_->Frame(message);
}

bool ParseMode(const std::string& argument, bool& skip) {
    if (argument != "" && argument != "skip") return false;
    skip = argument == "skip";
    return true;
}

bool IsFailureNotice(const std::string& line) {
    return engine::failureNoticeIn(line) != nullptr;
}

void Register() {
    engine::hostdriver::registerDriver(
        {[](const std::string& argument, const std::string& output, std::string& error) {
             if (!g_driver) g_driver = new PlayThrough();
             return g_driver->Start(argument, output, error);
         },
         [](std::string& message) { return g_driver->Frame(message); }});
}

}  // namespace playthrough
