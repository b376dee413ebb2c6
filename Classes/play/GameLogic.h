#pragma once
// The rules of one 60-second game, kept for the life of the process: the board's group values
// and how the board stays playable, the special and item jewels, taps with their combos, fever,
// shield, misses, gauge and score. The board view and the head-up display register themselves
// and are only pointed at, never owned; every call into them is skipped while none is set.
// Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "play/BoardCoords.h"
#include "play/GameLogicState.h"
#include "play/GameOption.h"
#include "play/JewelType.h"

namespace bi {
class RankingInfo;
}
namespace engine {
class Sprite;
}
namespace zolt::test {
class GameLogicProbe;
}
class FocusLayer;
class GameLayer;
class JewelNode;
class JewelTableLayer;
struct MakeRichParam;
struct ValuateInfo;

class GameLogic : public engine::Ref {
public:
    // A star flying from a popped jewel to the gauge icon.
    struct ParticleStar {
        engine::Sprite* sprite = nullptr;  // child of the board
        float x = 0, y = 0;
        float vx = 0, vy = 0;
        float ax = 0, ay = 0;
        int age = 0;
    };

    // What one pop request did, for observers: the request (game time, state, cell, type and the
    // cell's group value as the last valuation left it), then the logic after it.
    struct PopRecord {
        int time = 0;
        int state = 0;
        int x = 0, y = 0;
        int type = 0;
        int value = 0;
        unsigned raw = 0;
        int combo = 0;
        bool fever = false;
        int gauge = 0;
        // The panda ending's points rather than a pop request.
        bool panda = false;
    };
    using PopObserver = std::function<void(const PopRecord&)>;

    // The one game logic, created on first use.
    static GameLogic* instance();
    ~GameLogic() override;

    // Hears every pop request and the panda ending's points; an empty function stops it.
    void SetPopObserver(PopObserver observer) { pop_observer_ = std::move(observer); }

    // ---- Views. A view unregisters itself when it is destroyed.
    void SetGameLayer(GameLayer* layer) { game_layer_ = layer; }
    GameLayer* game_layer() const { return game_layer_; }
    void SetJewelTableLayer(JewelTableLayer* board) { jewel_table_layer_ = board; }
    JewelTableLayer* jewel_table_layer() const { return jewel_table_layer_; }
    // Opens the game's pause popup when a game is on screen; otherwise nothing.
    void PauseByAppEnterBackground();

    // ---- The game's course.
    // A new game on the registered board: everything of the last game zeroed, the board filled
    // and checked; the count-down state, with the running state to come.
    void GameStart();
    // The count-down's last step; with the fever item the game starts in fever at combo 8.
    void SetPreRunning();
    // Every frame: the clock, the stars, the timer display and the hint, by state.
    void Update(float dt);
    void Pause();
    // Asks for the pause popup at the next Resume.
    void PauseAfterCurrentState();
    void Resume();
    void QuitGame();
    FocusLayer* GetFocusLayer() const;
    void UpdateRunning();
    void UpdateGameTimeUp();
    void UpdateLastZoltState();
    void UpdateHyperEnding();
    void UpdateFocusTool();
    // Best score, rank, overtaken players, log line, result request and next scene.
    void GameEndProcess();
    void SendGameResult();
    void SendGameResultFinished();
    void LeaveLogGameEndprocess(int score);
    // The panda ending: starts it, and adds its points and ends the game at its end.
    void ZoltProcessPandaCoin();
    void FinishPandaZolt();
    // Stars of a popped jewel from its cell position, and their flight every frame.
    void AddBlockParticle(float px, float py, JewelType type);
    void UpdateStarParticle(float dt);
    const std::vector<ParticleStar>& stars() const { return stars_; }

    // ---- Items and their price.
    // The items of the coming game; kept until replaced, so a restarted game has the same ones.
    void SetGameOption(GameOption option) { game_option_ = option; }
    const GameOption& game_option() const { return game_option_; }
    // The item mask, as the game-start request sends it.
    int32_t currentOption() const { return static_cast<int32_t>(game_option_.GetOption()); }
    // The price of the chosen items, set by the game-ready screen just before the start.
    void SetTotalItemPrice(uint32_t price) { total_item_price_ = price; }
    int32_t total_item_price() const { return static_cast<int32_t>(total_item_price_); }

    // ---- Board.
    // Zeroes the group values and fills every cell with a new random jewel.
    void FillAllTable();
    void ResetJewelValue();
    // Writes every cell's group value; answers the number of groups of 3 or more.
    unsigned ValuateTable();
    int ValuateOne(int x, int y, JewelType type, ValuateInfo& info);
    void SetGroupValue(int x, int y, JewelType type, int value, ValuateInfo& info);
    // The check after every change of the board: valuation, rich groups when fewer than three
    // groups remain, then the earned special jewels and the item jewels.
    void CheckTable();
    void MakeTableRich(unsigned groups);
    void MakeRichJewels();
    void MakeRichJewel(MakeRichParam& param);
    // Places one special or item jewel on a random normal cell after its chance test.
    bool MakeSpecialJewel(JewelType type, unsigned chance, bool oneAtATime);
    // A normal jewel found in up to 20 random tries, or none.
    JewelNode* GetRandomNormalJewelNode();
    // The first cell of the largest group value in scan order, or none.
    JewelNode* GetMaxValueJewelNode();
    // The group of that cell, or an empty list.
    std::vector<JewelNode*> GetHintJewelNodeList();
    void GenerateConnectJewelNodeList(std::vector<JewelNode*>& list, int x, int y, JewelType type,
                                      ValuateInfo& info);
    // The cell's group value as the last valuation left it; 0 off the board.
    int jewel_value(int x, int y) const { return IsBoardCell(x, y) ? jewel_value_[BoardIndex(x, y)] : 0; }
    bool is_on_board(JewelType type) const { return type >= 0 && type < JEWEL_TYPE_COUNT && on_board_[type]; }

    // ---- Pops.
    // One pop request for a jewel of the board; none does nothing.
    void ZoltProcess(JewelNode* jewel);
    void ZoltProcessBasic(JewelType type, unsigned size);
    void ZoltProcessSpecialJewel(JewelNode* jewel);
    void ZoltProcessPaintItemJewel(JewelNode* jewel);
    void ZoltProcessBoomItemJewel(JewelNode* jewel);
    void ZoltFail();
    bool IsValidCombo() const;
    // The combo window in ms; doubled with the fever item in the first 8 s up to combo 14.
    float GetComboSuccessTime(int combo) const;
    void CurrentComboIncrease();
    void SpecialZoltComboIncrease();
    void CurrentComboReset();
    void SetComboMode(bool fever);
    // Counts one shield use when one is available.
    bool ShieldAvailable();
    void GaugeIncrement();
    void SetGauge(int gauge);
    void CalculateZoltScore(JewelType type, unsigned size);
    // The raw score, or the raw score with the level bonus.
    unsigned score(bool raw) const;
    int bonus_score() const;
    // Removes the hint and restarts its timer.
    void FocusClose();
    // Shakes the board sideways and back to its home position.
    void ShakeJewelTable();

    // ---- Read by the views and the result screens.
    int game_state() const { return state_; }
    int current_time() const { return game_time_; }
    int current_combo() const { return combo_; }
    int max_combo() const { return max_combo_; }
    int gauge() const { return gauge_; }
    bool is_fever() const { return fever_; }
    int miss_count() const { return miss_count_; }
    bool pause_requested() const { return pause_request_; }
    int hyper_clock() const { return hyper_clock_; }
    bool hint_shown() const { return hint_shown_; }

    // ---- The last game's result, readable until the next end.
    // The players overtaken: copies kept here, so a later ranking reply leaves them valid.
    const std::vector<bi::RankingInfo*>& looser_list() const { return looser_list_; }
    bool is_high_score() const { return is_high_score_; }
    bool is_rank_up() const { return is_rank_up_; }
    int my_rank() const { return my_rank_; }
    int last_score() const { return last_score_; }

private:
    friend class zolt::test::GameLogicProbe;
    GameLogic();
    void ClearLooserList();
    void NotifyPop(const PopRecord& before);
    void ZoltProcessRequest(JewelNode* jewel);

    GameLayer* game_layer_ = nullptr;
    GameOption game_option_;
    JewelTableLayer* jewel_table_layer_ = nullptr;
    int32_t game_time_ = 0;
    int32_t last_pop_time_ = 0;
    int32_t raw_score_ = 0;
    int32_t combo_ = 0;
    int32_t gauge_ = 0;
    int32_t shields_used_ = 0;
    int32_t hyper_clock_ = 0;
    int32_t hint_timer_start_ = 0;
    int32_t pending_specials_ = 0;
    int32_t miss_count_ = 0;
    uint32_t total_item_price_ = 0;
    float clock_accumulator_ = 0;
    int32_t state_ = GAME_STATE_READY;
    int32_t remembered_state_ = 0;
    bool pause_request_ = false;
    bool hint_shown_ = false;
    bool fever_ = false;
    int jewel_value_[kBoardCells] = {};
    bool on_board_[JEWEL_TYPE_COUNT] = {};
    std::vector<ParticleStar> stars_;
    std::vector<bi::RankingInfo*> looser_list_;
    std::vector<bi::RankingInfo*> looser_copies_;  // owned
    PopObserver pop_observer_;
    bool is_high_score_ = false;
    bool is_rank_up_ = false;
    int32_t my_rank_ = 0;
    int32_t last_score_ = 0;
    int32_t max_combo_ = 0;
    int32_t boom_count_ = 0;
    int32_t paint_count_ = 0;
};
