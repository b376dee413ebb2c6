/*
 * Holds the rules and the course of one game: board values, pops, combo and fever, gauge, score,
 * clock and result. A tap enters at ZoltProcess, which scores the pop and lets GameEffect change
 * the board; CheckTable then valuates the new board and adds groups or special jewels. Update
 * moves the game through its states in fixed steps, from the running time through the last pops
 * and an optional ending to GameEndProcess. jewel_value_ describes the board as it was last
 * valuated, so it must be refreshed after jewels change.
 */
#include "play/GameLogic.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "DovraLib/src/CreateDovraObject.h"
#include "DovraLib/src/SwfAni.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/Sprite.h"
#include "net/SendZoltPacket.h"
#include "play/GameEffect.h"
#include "play/GameLayer.h"
#include "play/GameLogicShared.h"
#include "play/JewelNode.h"
#include "play/JewelTableLayer.h"
#include "play/LevelBonus.h"
#include "play/MakeRichParam.h"
#include "play/PandaCoinLayer.h"
#include "play/ValuateInfo.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/Logger.h"
#include "shell/RandomWrapper.h"
#include "shell/SceneManager.h"
#include "shell/SoundSystem.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "widgets/Place.h"

namespace game_logic_shared {

// Counted per jewel type by PassChance for chances below 100 and set to 0 by GameStart, so the
// rates belong to one game.
int tried_count[JEWEL_TYPE_COUNT] = {};
int generated_count[JEWEL_TYPE_COUNT] = {};
Cell rich_queue[kRichQueueSize] = {};

}  // namespace game_logic_shared

namespace {

using game_logic_shared::generated_count;
using game_logic_shared::kRichQueueSize;
using game_logic_shared::rich_queue;
using game_logic_shared::tried_count;

// Combo window in ms by combo 0..49; combos of 50 and more use the last.
const float kComboWindow[50] = {
    2500, 2300, 2100, 1900, 1700, 1600, 1500,                 // 0..6
    1600, 1500, 1300, 1200, 1100, 1000, 900,  850,            // 7..14
    1000, 900,  850,  820,  790,  760,  730,                  // 15..21
    850,  790,  730,  700,  670,  630,                        // 22..27
    700,  670,  640,  600,  570,  550,  530,                  // 28..34
    600,  570,  550,  530,  510,                              // 35..39
    500,  500,  500,  500,  500,  500,  500,  500, 500, 500,  // 40..49
};

// Score multiplier by combo 0..50.
const float kComboMultiplier[51] = {
    0.1f, 0.2f, 0.4f, 0.5f, 0.8f, 1.1f, 1.4f, 1.7f, 1.7f, 1.7f, 1.7f, 2.1f, 2.5f, 2.9f, 3.3f, 3.3f, 3.3f,
    3.7f, 4.1f, 4.5f, 4.9f, 5.3f, 5.3f, 5.3f, 5.5f, 5.7f, 5.9f, 6.0f, 6.1f, 6.2f, 6.3f, 6.4f, 6.5f, 6.6f,
    6.7f, 6.8f, 7.0f, 7.2f, 7.4f, 7.6f, 7.8f, 8.0f, 8.2f, 8.4f, 8.6f, 8.8f, 9.0f, 9.2f, 9.4f, 9.6f, 10.0f,
};

// Points of a group by size 0..15; larger groups score as 15.
const int kGroupScore[16] = {0,    0,    0,    450,  800,  1250, 1800, 2450,
                             3200, 4050, 5000, 6050, 7200, 8450, 9800, 11250};
// Three times kGroupScore at each size, and used without the combo multiplier: a group of 3 is
// worth 1350 at any combo in fever.
const int kFeverScore[16] = {0,    0,     0,     1350,  2400,  3750,  5400,  7350,
                             9600, 12150, 15000, 18150, 21600, 25350, 29400, 33750};

const int kSpecialScore = 12000;
const int kPandaCoinScore = 50000;
const int kPaintScore = 25000;
const int kBoomScore = 15000;
const int kHyperEndingScore = 2940;

// Score bonus in percent by player level 0..99.
const int kLevelBonusPercent[100] = {
    0,  1,  1,  2,  2,  2,  3,  3,  4,  4,  5,  5,  6,  6,  7,  7,  8,  8,  9,  9,  10, 10, 11, 11, 12,
    12, 13, 13, 13, 14, 14, 14, 15, 15, 15, 16, 16, 16, 17, 17, 17, 18, 18, 18, 19, 19, 19, 20, 20, 20,
    21, 21, 21, 22, 22, 22, 23, 23, 23, 23, 24, 24, 24, 24, 25, 25, 25, 25, 26, 26, 26, 26, 27, 27, 27,
    27, 27, 28, 28, 28, 28, 28, 29, 29, 29, 29, 29, 30, 30, 30, 30, 30, 31, 31, 31, 31, 31, 32, 32, 32,
};

// Rich group sizes 4..14 by weight out of 1000.
const int kRichSizeFirst = 4;
const int kRichSizeLast = 14;
// The weights sum to 1000, the range of the draw in MakeRichJewels. A change to one weight needs a
// matching change to another.
const int kRichSizeWeight[kRichSizeLast + 1] = {0, 0, 0, 0, 380, 260, 140, 90, 50, 30, 15, 13, 10, 7, 5};

// The painting spreads over the eight neighbours in this order; entry 0 is the cell itself.
const int kRichOffsets[9][2] = {{0, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
// Only cells of groups this small are painted over.
const int kRichPaintableValue = 3;

// Groups of this size pop.
const int kPopSize = 3;
const int kFeverCombo = 8;
const int kFeverItemLastMs = 7999;
const int kFeverItemLastCombo = 14;
const int kShieldCombo = 8;
const int kShieldUses = 4;
// This delay and the two below are added to the game time when last_pop_time_ is set. The last pop
// then lies in the future, which lengthens the combo window while the effect plays.
const int kShieldDelayMs = 400;
const int kSpecialDelayMs = 500;
const int kItemDelayMs = 400;
const int kMissesPerReset = 2;
// A miss takes back what three pops gave; 14 pops without a miss fill the gauge from empty.
const int kMissGaugeLoss = 30;
const int kGaugeStep = 10;
const int kGaugeFull = 140;
const int kShakeCombo = 8;
const int kFightingFirstCombo = 9;
const int kFightingEvery = 6;
const unsigned kSureChance = 100;
const int kBoomLimit = 5;
const int kPaintLimit = 6;
const unsigned kBoomChance = 5;
const unsigned kPaintChance = 7;
const int kRandomCellTries = 20;
const int kLastLevel = 99;

// The shake: a short wait, a quick move to one side, back home.
const float kShakeWait = 0.01f;
const float kShakeOut = 0.02f;
const float kShakeBack = 0.015f;
const float kShakeX = 12;

// Values below 0 give 0 and values above last give last, so the result is a valid index of a table
// that ends at last.
int ClampIndex(int value, int last) {
    return std::min(std::max(value, 0), last);
}

// The jewel chance test of the type; see the counters above.
bool PassChance(JewelType type, unsigned chance) {
    // A sure jewel takes no random draw and leaves both counters alone.
    if (chance >= kSureChance) return true;
    // Raised before the division, so tried is at least 1.
    const unsigned tried = static_cast<unsigned>(++tried_count[type]);
    const unsigned generated = static_cast<unsigned>(generated_count[type]);
    const unsigned rate = generated * 100u / tried;
    // Compares the share made so far with the wanted one: 1 made in 10 tries is 10 percent, so a
    // chance of 5 fails without a draw. It also keeps chance - rate below from wrapping around, as
    // both are unsigned.
    if (rate >= chance) return false;
    // The further the share lags, the higher the threshold. With a chance of 5 the first try gives
    // 5 + (5 x 1 + 5) / 6 = 6 in whole numbers; 2 made in 100 tries gives 5 + 305 / 105 = 7.
    const unsigned threshold = chance + ((chance - rate) * tried + chance) / (tried + chance);
    if (Rand100() > threshold) return false;
    ++generated_count[type];
    return true;
}

}  // namespace

GameLogic::GameLogic() = default;

GameLogic* GameLogic::instance() {
    // One object serves every game of the process, so values from the last game remain until
    // GameStart resets them.
    static GameLogic logic;
    return &logic;
}

void GameLogic::PauseByAppEnterBackground() {
    // Takes the same way as the pause button, so a count-down or panda ending gets a noted request
    // here too. Without a game screen nothing happens.
    if (game_layer_) game_layer_->PausePopupOpen(nullptr);
}

// ---- Board ----------------------------------------------------------------------------------

void GameLogic::FillAllTable() {
    ResetJewelValue();
    if (jewel_table_layer_) jewel_table_layer_->FillAllTable();
}

void GameLogic::ResetJewelValue() {
    std::fill(std::begin(jewel_value_), std::end(jewel_value_), 0);
}

unsigned GameLogic::ValuateTable() {
    // SetGroupValue stops at a cell that already has the value it is writing. Old values left in
    // the table could therefore stop it inside a group.
    ResetJewelValue();
    if (!jewel_table_layer_) return 0;
    ValuateInfo info;
    unsigned groups = 0;
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y) {
            if (info.visited[BoardIndex(x, y)]) continue;
            JewelNode* jewel = jewel_table_layer_->GetJewelNode(x, y);
            if (!jewel) continue;
            // A jewel that is not a normal block stands alone with value 1, whatever its
            // neighbours are. Empty cells keep 0.
            if (!jewel->IsNormalBlock()) {
                jewel_value_[BoardIndex(x, y)] = 1;
                continue;
            }
            // Two passes per group: the first counts its cells, the second writes the count into
            // each of them. A group of four gives its four cells the value 4 and adds one to the
            // result, a pair gives 2 and adds nothing.
            const int n = ValuateOne(x, y, jewel->type(), info);
            SetGroupValue(x, y, jewel->type(), n, info);
            if (n >= kPopSize) ++groups;
        }
    }
    return groups;
}

int GameLogic::ValuateOne(int x, int y, JewelType type, ValuateInfo& info) {
    if (!IsBoardCell(x, y) || info.visited[BoardIndex(x, y)]) return 0;
    JewelNode* jewel = jewel_table_layer_ ? jewel_table_layer_->GetJewelNode(x, y) : nullptr;
    if (!jewel || jewel->type() != type) return 0;
    // Marked before the recursion; otherwise two neighbours of one colour would call each other
    // without end. Cells join by their sides, not diagonally.
    info.visited[BoardIndex(x, y)] = true;
    return 1 + ValuateOne(x - 1, y, type, info) + ValuateOne(x + 1, y, type, info) +
           ValuateOne(x, y - 1, type, info) + ValuateOne(x, y + 1, type, info);
}

void GameLogic::SetGroupValue(int x, int y, JewelType type, int value, ValuateInfo& info) {
    if (!IsBoardCell(x, y)) return;
    JewelNode* jewel = jewel_table_layer_ ? jewel_table_layer_->GetJewelNode(x, y) : nullptr;
    // The equality test ends the recursion, since a cell that has been written is not entered
    // again. It works because counts are at least 1 and the table starts at 0.
    if (!jewel || jewel->type() != type || jewel_value_[BoardIndex(x, y)] == value) return;
    jewel_value_[BoardIndex(x, y)] = value;
    SetGroupValue(x - 1, y, type, value, info);
    SetGroupValue(x + 1, y, type, value, info);
    SetGroupValue(x, y - 1, type, value, info);
    SetGroupValue(x, y + 1, type, value, info);
}

void GameLogic::CheckTable() {
    const int pending = pending_specials_;
    // In the last-pop phase no groups or special jewels are added, so the supply of jewels to pop
    // can run out and the phase can end.
    if (state_ == GAME_STATE_LAST_ZOLT) {
        ValuateTable();
        return;
    }
    const unsigned groups = ValuateTable();
    // Keeps moves available: with one group left MakeRichJewels runs twice, with none three times.
    // It recolours cells, so the values have to be worked out again afterwards.
    if (groups <= 2) {
        MakeTableRich(groups);
        ValuateTable();
    }
    // Earned special jewels and item jewels are not placed in the hyper ending; the refill above
    // still applies and feeds its pops.
    if (state_ == GAME_STATE_HYPER_ENDING) return;
    if (pending > 0) {
        // Cleared before the loop, which works on the copy. Each full gauge gives one try at
        // placing a special jewel, with a sure chance.
        pending_specials_ = 0;
        for (int i = 0; i < pending; ++i) MakeSpecialJewel(JEWEL_SPECIAL, kSureChance, false);
    }
    if (game_option_.IsBoomEnabled()) MakeSpecialJewel(JEWEL_BOOM, kBoomChance, false);
    if (game_option_.IsPaintEnabled()) MakeSpecialJewel(JEWEL_PAINT, kPaintChance, true);
}

void GameLogic::MakeTableRich(unsigned groups) {
    for (unsigned i = groups; i < 3; ++i) MakeRichJewels();
}

void GameLogic::MakeRichJewels() {
    const JewelType colour = JewelNode::PickRandomJewelType();
    // A draw from 1 to 1000 loses one weight after another until it reaches 0 or less. 500 becomes
    // 120 after size 4 and -140 after size 5, so the size is 5; 380 ends at once with size 4, and
    // 1000 ends at size 14.
    int a = static_cast<int>(Rand(1000)) + 1;
    int k = kRichSizeFirst;
    do {
        a -= kRichSizeWeight[k];
        ++k;
    } while (a > 0 && k <= kRichSizeLast);
    // k has already moved past the size that used up the draw.
    const int size = k - 1;
    JewelNode* seed = GetRandomNormalJewelNode();
    if (!seed) return;
    // A seed inside a larger group is given up, so that painting does not break a group the player
    // may be aiming at. The call then changes nothing.
    if (jewel_value(seed->x(), seed->y()) > kRichPaintableValue) return;
    MakeRichParam param;
    param.type = colour;
    param.size = size;
    param.seed_x = seed->x();
    param.seed_y = seed->y();
    param.left = size;
    MakeRichJewel(param);
}

void GameLogic::MakeRichJewel(MakeRichParam& param) {
    if (!jewel_table_layer_) return;
    int head = 0;
    int tail = 0;
    // A cell may enter the queue once, and cells of groups larger than 3 are left out. The values
    // are those from before the painting, as CheckTable valuates again after it.
    auto queueable = [&](int x, int y) {
        return IsBoardCell(x, y) && !param.visited.IsVisited(x, y) &&
               jewel_value(x, y) <= kRichPaintableValue;
    };
    auto append = [&](int x, int y) {
        rich_queue[tail] = {x, y};
        ++tail;
        param.visited.SetVisited(x, y);
    };
    for (const auto& offset : kRichOffsets) {
        const int x = param.seed_x + offset[0];
        const int y = param.seed_y + offset[1];
        if (queueable(x, y)) append(x, y);
    }
    // Works breadth first, so the colour grows in rings around the seed. It ends when enough cells
    // are painted or the queue runs dry, so fewer cells than asked for may change.
    while (head != tail && param.left > 0) {
        const game_logic_shared::Cell cell = rich_queue[head];
        ++head;
        JewelNode* jewel = jewel_table_layer_->GetJewelNode(cell.x, cell.y);
        // A special or item jewel is neither recoloured nor counted, and the colour does not
        // spread from it.
        if (!jewel || !jewel->IsNormalBlock()) continue;
        jewel->set_type(param.type);
        --param.left;
        // Starts at 1 to leave out the cell itself. Diagonal neighbours are taken too, so the
        // painted cells need not all join into one group, which connects by sides.
        for (int k = 1; k < 9 && tail < kRichQueueSize; ++k) {
            const int x = cell.x + kRichOffsets[k][0];
            const int y = cell.y + kRichOffsets[k][1];
            if (queueable(x, y)) append(x, y);
        }
    }
}

bool GameLogic::MakeSpecialJewel(JewelType type, unsigned chance, bool oneAtATime) {
    // Tested before PassChance, so that calls made while such a jewel is on the board do not count
    // as tries and distort its rate.
    if (oneAtATime && on_board_[type]) return false;
    if (!PassChance(type, chance)) return false;
    // The count rises before the test: booms 1 to 5 of a game pass and the sixth is refused. A
    // place is used up even when no cell is found below.
    if (type == JEWEL_BOOM && ++boom_count_ > kBoomLimit) return false;
    if (type == JEWEL_PAINT && ++paint_count_ > kPaintLimit) return false;
    JewelNode* jewel = GetRandomNormalJewelNode();
    if (!jewel) return false;
    jewel->set_type(type);
    if (oneAtATime) on_board_[type] = true;
    return true;
}

JewelNode* GameLogic::GetRandomNormalJewelNode() {
    // Tries cells at random without listing the board, so it can return null although a normal
    // jewel exists. Callers must be ready for that.
    for (int i = 0; i < kRandomCellTries; ++i) {
        const int x = static_cast<int>(Rand(kBoardSide));
        const int y = static_cast<int>(Rand(kBoardSide));
        JewelNode* jewel = jewel_table_layer_ ? jewel_table_layer_->GetJewelNode(x, y) : nullptr;
        if (jewel && jewel->IsNormalBlock()) return jewel;
    }
    // One more pair is drawn and not looked at, as the game always did.
    Rand(kBoardSide);
    Rand(kBoardSide);
    return nullptr;
}

JewelNode* GameLogic::GetMaxValueJewelNode() {
    if (!jewel_table_layer_) return nullptr;
    int best = 0;
    JewelNode* found = nullptr;
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y) {
            // The strict comparison keeps the first cell in scan order among equal values and
            // skips cells of value 0. On a board whose values are all 0 the answer is null.
            if (jewel_value_[BoardIndex(x, y)] <= best) continue;
            JewelNode* jewel = jewel_table_layer_->GetJewelNode(x, y);
            if (!jewel) continue;
            best = jewel_value_[BoardIndex(x, y)];
            found = jewel;
        }
    }
    return found;
}

std::vector<JewelNode*> GameLogic::GetHintJewelNodeList() {
    std::vector<JewelNode*> list;
    JewelNode* best = GetMaxValueJewelNode();
    if (!best) return list;
    ValuateInfo info;
    // Starts at one cell of the largest group and collects the rest by the same side-by-side rule
    // that ValuateOne counts with.
    GenerateConnectJewelNodeList(list, best->x(), best->y(), best->type(), info);
    return list;
}

void GameLogic::GenerateConnectJewelNodeList(std::vector<JewelNode*>& list, int x, int y, JewelType type,
                                             ValuateInfo& info) {
    if (!IsBoardCell(x, y) || info.visited[BoardIndex(x, y)] || !jewel_table_layer_) return;
    JewelNode* jewel = jewel_table_layer_->GetJewelNode(x, y);
    if (!jewel || jewel->type() != type) return;
    info.visited[BoardIndex(x, y)] = true;
    list.push_back(jewel);
    GenerateConnectJewelNodeList(list, x - 1, y, type, info);
    GenerateConnectJewelNodeList(list, x + 1, y, type, info);
    GenerateConnectJewelNodeList(list, x, y - 1, type, info);
    GenerateConnectJewelNodeList(list, x, y + 1, type, info);
}

// ---- Pops -----------------------------------------------------------------------------------

void GameLogic::ZoltProcess(JewelNode* jewel) {
    if (!jewel) return;
    // Filled in before the pop, which may free the jewel and changes the board and the values.
    // NotifyPop adds score, combo, fever and gauge as they are afterwards.
    PopRecord record;
    record.time = game_time_;
    record.state = state_;
    record.x = jewel->x();
    record.y = jewel->y();
    record.type = jewel->type();
    record.value = jewel_value(jewel->x(), jewel->y());
    ZoltProcessRequest(jewel);
    NotifyPop(record);
}

void GameLogic::NotifyPop(const PopRecord& before) {
    if (!pop_observer_) return;
    PopRecord record = before;
    record.raw = score(true);
    record.combo = combo_;
    record.fever = fever_;
    record.gauge = gauge_;
    pop_observer_(record);
}

void GameLogic::ZoltProcessRequest(JewelNode* jewel) {
    switch (jewel->type()) {
        case JEWEL_PAINT:
            ZoltProcessPaintItemJewel(jewel);
            return;
        case JEWEL_BOOM:
            ZoltProcessBoomItemJewel(jewel);
            return;
        case JEWEL_SPECIAL:
            ZoltProcessSpecialJewel(jewel);
            return;
        default:
            break;
    }
    // What is left is decided by group size: 3 or more pops, and a smaller group is a miss unless
    // a shield takes it. ShieldAvailable uses up a shield, so it may be asked only once the pop
    // has failed.
    const int value = jewel_value(jewel->x(), jewel->y());
    if (value >= kPopSize) {
        // Scoring goes first, as the action below deletes the jewel and valuates the board anew. A
        // special jewel earned through the gauge here is placed by the CheckTable in that action.
        ZoltProcessBasic(jewel->type(), static_cast<unsigned>(value));
        GameEffect::BasicZoltAction(jewel_table_layer_, jewel);
    } else if (ShieldAvailable()) {
        GameEffect::ShieldAction(jewel_table_layer_, jewel);
        // The clock of the combo starts again 400 ms from now, so a shielded miss does not cost
        // the chain its time.
        last_pop_time_ = game_time_ + kShieldDelayMs;
    } else {
        ZoltFail();
        GameEffect::ZoltFailAction(jewel);
    }
}

void GameLogic::ZoltProcessBasic(JewelType type, unsigned size) {
    FocusClose();
    // Judged against the time of the previous pop, so last_pop_time_ may be renewed only after
    // this. A pop that comes too late outside fever starts a new chain at 1.
    if (IsValidCombo())
        CurrentComboIncrease();
    else
        CurrentComboReset();
    last_pop_time_ = game_time_;
    // Fever starts before the score is worked out, so the pop that reaches combo 8 is already paid
    // from the fever table: 1350 for a group of 3, not 450 x 1.7 = 765.
    if (!fever_ && combo_ == kFeverCombo) SetComboMode(true);
    CalculateZoltScore(type, size);
    GaugeIncrement();
    if (state_ != GAME_STATE_HYPER_ENDING && game_layer_)
        game_layer_->ShowCombo(static_cast<unsigned>(combo_));
    SoundSystem::PlaySoundCombo(static_cast<unsigned>(combo_), fever_);
}

void GameLogic::ZoltProcessSpecialJewel(JewelNode* jewel) {
    // The effect may free the jewel; its type is read first.
    const JewelType type = jewel->type();
    CalculateZoltScore(type, 1);
    FocusClose();
    GameEffect::SpecialZoltAction(jewel_table_layer_, jewel);
    on_board_[type] = false;
    // Raises the combo without asking IsValidCombo, so a special jewel continues a chain even
    // after the window has passed.
    SpecialZoltComboIncrease();
    last_pop_time_ = game_time_ + kSpecialDelayMs;
}

void GameLogic::ZoltProcessPaintItemJewel(JewelNode* jewel) {
    CalculateZoltScore(JEWEL_PAINT, 1);
    FocusClose();
    GameEffect::PaintSpreadAction(jewel_table_layer_, jewel);
    // The jewel has taken a normal colour by now, so CheckTable may place the next paint jewel.
    on_board_[JEWEL_PAINT] = false;
    SoundSystem::PlaySoundItemPaint();
    SpecialZoltComboIncrease();
    last_pop_time_ = game_time_ + kItemDelayMs;
}

void GameLogic::ZoltProcessBoomItemJewel(JewelNode* jewel) {
    CalculateZoltScore(JEWEL_BOOM, 1);
    last_pop_time_ = game_time_;
    // Cleared before the action, because that action runs CheckTable, where new jewels are placed.
    on_board_[JEWEL_BOOM] = false;
    FocusClose();
    GameEffect::BoomItemAction(jewel_table_layer_, jewel);
    SoundSystem::PlaySoundItemBoom(false);
    SpecialZoltComboIncrease();
    last_pop_time_ = game_time_ + kItemDelayMs;
}

void GameLogic::ZoltFail() {
    ++miss_count_;
    SetGauge(gauge_ - kMissGaugeLoss);
    // Every second miss ends the chain. The misses need not be consecutive, as a pop between them
    // does not clear the count.
    if (miss_count_ == kMissesPerReset) {
        CurrentComboReset();
        miss_count_ = 0;
    }
}

bool GameLogic::IsValidCombo() const {
    // A chain of 0 has nothing to break, and the automatic pops of the hyper ending are not held
    // to a time limit.
    if (combo_ == 0 || state_ == GAME_STATE_HYPER_ENDING) return true;
    // last_pop_time_ can lie ahead of the game time after a special pop or a shield. The
    // difference is then negative and the combo holds.
    return static_cast<float>(game_time_ - last_pop_time_) <= GetComboSuccessTime(combo_);
}

float GameLogic::GetComboSuccessTime(int combo) const {
    float window = kComboWindow[ClampIndex(combo, 49)];
    // The fever item doubles the window during the first eight seconds, up to combo 14: at combo 8
    // it is 3000 ms in place of 1500.
    if (game_option_.IsFeverEnabled() && game_time_ <= kFeverItemLastMs && combo <= kFeverItemLastCombo)
        window *= 2;
    return window;
}

void GameLogic::CurrentComboIncrease() {
    ++combo_;
    if (combo_ > max_combo_) {
        max_combo_ = combo_;
        if (game_layer_) game_layer_->SetMaxComboNum(static_cast<unsigned>(max_combo_));
    }
    if (combo_ > kShakeCombo) ShakeJewelTable();
    // With a step of 6 and a first combo of 9 the shout comes at 12, 18, 24 and so on.
    if (combo_ >= kFightingFirstCombo && combo_ % kFightingEvery == 0 && state_ != GAME_STATE_HYPER_ENDING)
        SoundSystem::PlaySoundEffectFighting();
}

void GameLogic::SpecialZoltComboIncrease() {
    ++combo_;
    if (combo_ > max_combo_) {
        max_combo_ = combo_;
        if (game_layer_) game_layer_->SetMaxComboNum(static_cast<unsigned>(max_combo_));
    }
    if (!fever_ && combo_ == kFeverCombo) SetComboMode(true);
    if (state_ != GAME_STATE_HYPER_ENDING && game_layer_)
        game_layer_->ShowCombo(static_cast<unsigned>(combo_));
}

void GameLogic::CurrentComboReset() {
    // Outside fever the pop in hand counts as the first of a new chain. In fever the call below
    // sets the combo to 0 again.
    combo_ = 1;
    if (fever_) SetComboMode(false);
}

void GameLogic::SetComboMode(bool fever) {
    // Ending fever wipes the combo, while starting it leaves the combo alone; SetPreRunning relies
    // on that when it sets its own start value.
    if (!fever) combo_ = 0;
    SoundSystem::PlaySoundFever(fever ? FEVER_START : FEVER_END);
    fever_ = fever;
    // Sound, flag and board change even without a game screen; the background and the animation
    // need one.
    if (jewel_table_layer_) jewel_table_layer_->ChangeFeverState(fever);
    if (!game_layer_) return;
    game_layer_->SetComboBackground(fever);
    if (fever)
        game_layer_->PlayFeverAction();
    else
        game_layer_->StopFeverAction();
}

bool GameLogic::ShieldAvailable() {
    if (combo_ < kShieldCombo || !game_option_.IsShieldEnabled() || shields_used_ >= kShieldUses)
        return false;
    // A true answer spends one of the four shields of the game, so the method is not a plain
    // query.
    ++shields_used_;
    return true;
}

void GameLogic::GaugeIncrement() {
    if (state_ == GAME_STATE_HYPER_ENDING || state_ == GAME_STATE_LAST_ZOLT) return;
    SetGauge(gauge_ + kGaugeStep);
    // SetGauge has just shown 140 as 100 percent, and the 0 sent now makes CoinGaugeLayer play the
    // reward. Setting 0 directly would skip that pair. The special jewel itself waits in
    // pending_specials_ for the next CheckTable.
    if (gauge_ >= kGaugeFull) {
        SetGauge(0);
        ++pending_specials_;
    }
}

void GameLogic::SetGauge(int gauge) {
    // A miss at 20 would give -10 and is held at 0. A gauge of 70 is shown as 50 percent.
    gauge_ = std::max(gauge, 0);
    if (game_layer_) game_layer_->SetGaugePercent(std::min(100.0f, gauge_ * 100.0f / kGaugeFull));
}

void GameLogic::CalculateZoltScore(JewelType type, unsigned size) {
    int points;
    switch (type) {
        case JEWEL_SPECIAL:
            points = kSpecialScore;
            break;
        case JEWEL_PANDA_COIN:
            points = kPandaCoinScore;
            break;
        case JEWEL_PAINT:
            points = kPaintScore;
            break;
        case JEWEL_BOOM:
            points = kBoomScore;
            break;
        default: {
            // A group of 20 is paid like one of 15, which also keeps the index within both tables.
            const int entry = static_cast<int>(std::min(size, 15u));
            // Asked before fever, so each group popped in the hyper ending brings 2940 whatever
            // its size or the combo.
            if (state_ == GAME_STATE_HYPER_ENDING) {
                points = kHyperEndingScore;
            } else if (fever_) {
                points = kFeverScore[entry];
            } else {
                // Single precision, truncated: 450 x 1.4 gives 630 here, 629 in double.
                const float product =
                    static_cast<float>(kGroupScore[entry]) * kComboMultiplier[ClampIndex(combo_, 50)];
                points = static_cast<int>(product);
            }
        }
    }
    // The sum holds points without the level bonus. The bonus is worked out from the whole sum on
    // each reading, so rounding does not pile up from pop to pop.
    raw_score_ += points;
    if (game_layer_) game_layer_->SetScore(score(false));
}

unsigned GameLogic::score(bool raw) const {
    if (raw) return static_cast<unsigned>(raw_score_);
    return static_cast<unsigned>(raw_score_ + bonus_score());
}

int GameLogic::bonus_score() const {
    // No game info counts as level 0; levels outside the table use its nearest end.
    const bi::GameInfo* info = UserInfo::instance()->game_info();
    // The product is formed in 64 bits, as a large score times a percentage could pass the range
    // of int. A raw score of 12345 at level 10, which gives 5 percent, adds 617.
    return static_cast<int>(static_cast<int64_t>(raw_score_) * LevelBonusPercent(info ? info->level() : 0) /
                            100);
}

int LevelBonusPercent(int level) {
    return kLevelBonusPercent[ClampIndex(level, kLastLevel)];
}

void GameLogic::FocusClose() {
    GameEffect::FocusRemove();
    // Each pop starts the wait for the next hint anew. The tutorial's first step counts its pops
    // here as well.
    hint_timer_start_ = game_time_;
    hint_shown_ = false;
    Tutorial* tutorial = Tutorial::instance();
    if (tutorial->state() && tutorial->step() == 1) tutorial->increaseCount();
}

void GameLogic::ShakeJewelTable() {
    if (!jewel_table_layer_) return;
    const float side = Rand(100) <= 49 ? kShakeX : -kShakeX;
    const engine::Point home(JewelTableLayer::kHomeX, JewelTableLayer::kHomeY);
    // The last move goes to the home position as an absolute point, so shakes that follow closely
    // do not add up to a shift of the board.
    jewel_table_layer_->runAction(engine::Sequence::create(
        engine::DelayTime::create(kShakeWait), engine::MoveTo::create(kShakeOut, engine::Point(side, home.y)),
        engine::MoveTo::create(kShakeBack, home)));
}

// ---- The game's course ----------------------------------------------------------------------

namespace {

const int kTickMs = 100;
const int kLastSecondsFrom = 50000;
const int kGameLength = 60000;
const int kBonusLength = 65000;
const int kTimeUpWaitMs = 1000;
const int kLastZoltStepMs = 500;
const int kHyperStepMs = 180;
// The hyper clock moves by 180, so pops come from 3060 to 8820, which makes 33 of them. The pause
// after that lasts until the clock reads 10620, the first step above 10499.
const int kHyperPopsFrom = 3000;
const int kHyperPopsUntil = 8999;
const int kHyperEndAfter = 10499;
const int kHintWaitMs = 3500;
const int kFocusHintWaitMs = 300;
const int kFocusItemLastMs = 14999;
const int kFeverItemCombo = 8;
const size_t kLogLineSize = 256;

// The dragon ending's shade and animation.
const float kHyperShowSeconds = 2.9f;
const float kHyperFadeSeconds = 0.1f;
const uint8_t kHyperShadeOpacity = 153;
const engine::Size kScreen(640, 960);

void RunHyperShowThenFade(engine::Node* node) {
    node->runAction(engine::Sequence::create(engine::DelayTime::create(kHyperShowSeconds),
                                             engine::FadeOut::create(kHyperFadeSeconds)));
}

// The players of the list, none for a null list.
template <typename F>
void ForEachRanking(const bi::RankingInfoList* list, F f) {
    if (!list) return;
    for (const bi::RankingInfo& entry : list->ranking_info_list()) f(entry);
}

}  // namespace

GameLogic::~GameLogic() {
    ClearLooserList();
}

void GameLogic::ClearLooserList() {
    // The list points at the copies that looser_copies_ owns, so it is emptied before they are
    // deleted.
    looser_list_.clear();
    for (bi::RankingInfo* copy : looser_copies_) delete copy;
    looser_copies_.clear();
}

FocusLayer* GameLogic::GetFocusLayer() const {
    return game_layer_ ? game_layer_->focus_layer() : nullptr;
}

void GameLogic::GameStart() {
    state_ = GAME_STATE_INIT;
    raw_score_ = 0;
    gauge_ = 0;
    shields_used_ = 0;
    game_time_ = 0;
    last_pop_time_ = 0;
    hyper_clock_ = 0;
    hint_timer_start_ = 0;
    hint_shown_ = false;
    fever_ = false;
    combo_ = 0;
    max_combo_ = 0;
    boom_count_ = 0;
    paint_count_ = 0;
    pending_specials_ = 0;
    std::fill(std::begin(on_board_), std::end(on_board_), false);
    std::fill(std::begin(tried_count), std::end(tried_count), 0);
    std::fill(std::begin(generated_count), std::end(generated_count), 0);
    // The sprites went with the previous board.
    stars_.clear();
    GameEffect::AllClean();
    // Done while the state is still INIT and the counters are reset, so the first CheckTable may
    // add groups and item jewels to the new board.
    FillAllTable();
    CheckTable();
    // The first Resume after the count-down restores this value and so puts the game into RUNNING.
    remembered_state_ = GAME_STATE_RUNNING;
    state_ = GAME_STATE_READY;
    SoundSystem::ToggleSoundGamePlay(SOUND_STOP);
    SoundSystem::PlaySoundEffectTimeup(false);
}

void GameLogic::SetPreRunning() {
    state_ = GAME_STATE_PRE_RUNNING;
    if (game_option_.IsFeverEnabled()) {
        SetComboMode(true);
        // Set after the mode is on. At 8 the combo is already at the fever threshold, so the next
        // pop in time continues at 9.
        combo_ = kFeverItemCombo;
    }
}

void GameLogic::Update(float dt) {
    // In these states the clock, the stars and the hint all stand still, and no time is gathered
    // that would have to be caught up later.
    switch (state_) {
        case GAME_STATE_INIT:
        case GAME_STATE_READY:
        case GAME_STATE_PAUSED:
        case GAME_STATE_PANDA_COIN:
        case GAME_STATE_ENDED:
            return;
        default:
            break;
    }
    clock_accumulator_ += dt * 1000;
    UpdateStarParticle(dt);
    int remaining = 0;
    switch (state_) {
        case GAME_STATE_PRE_RUNNING:
            // Throws away the time of the count-down, so the first running frame does not begin
            // with a burst of ticks.
            clock_accumulator_ = 0;
            remaining = kGameLength - game_time_;
            break;
        case GAME_STATE_RUNNING:
        case GAME_STATE_LAST_SECONDS:
            UpdateRunning();
            remaining = kGameLength - game_time_;
            break;
        case GAME_STATE_BONUS_TIME:
            UpdateRunning();
            remaining = kBonusLength - game_time_;
            break;
        case GAME_STATE_HYPER_ENDING:
            UpdateHyperEnding();
            break;
        case GAME_STATE_LAST_ZOLT:
            UpdateLastZoltState();
            break;
        case GAME_STATE_TIME_UP:
            UpdateGameTimeUp();
            break;
        default:
            break;
    }
    // A frame that ticks past the end computes a negative remainder; the display shows 0.
    if (game_layer_) game_layer_->SetTimerTime(static_cast<unsigned>(std::max(remaining, 0)));
    UpdateFocusTool();
}

void GameLogic::UpdateRunning() {
    // Time advances in whole ticks whatever the frame rate: a frame of 250 ms makes two ticks and
    // leaves 50 ms for the next frame.
    while (clock_accumulator_ >= kTickMs) {
        clock_accumulator_ -= kTickMs;
        game_time_ += kTickMs;
        // Fever also ends by itself when no pop comes in time. Outside fever a late combo is
        // noticed at the next pop.
        if (fever_ && static_cast<float>(game_time_ - last_pop_time_) > GetComboSuccessTime(combo_))
            SetComboMode(false);
        if (game_time_ < kLastSecondsFrom) continue;
        if (game_time_ < kGameLength) {
            if (state_ == GAME_STATE_RUNNING) {
                state_ = GAME_STATE_LAST_SECONDS;
                SoundSystem::PlaySoundEffectTimeup(true);
            }
            continue;
        }
        SoundSystem::PlaySoundEffectTimeup(false);
        // At 60000 ms the timer item switches to the bonus time, and the test below lets the loop
        // go on until 65000. Without the item the same tick ends the running time.
        if (state_ != GAME_STATE_BONUS_TIME && game_option_.IsTimerEnabled()) {
            state_ = GAME_STATE_BONUS_TIME;
            SoundSystem::ToggleSoundGamePlay(SOUND_STOP);
            SoundSystem::ToggleSoundBonusPlay(SOUND_PLAY);
            SoundSystem::PlaySoundItemTime();
        }
        if (state_ != GAME_STATE_BONUS_TIME || game_time_ >= kBonusLength) {
            state_ = GAME_STATE_TIME_UP;
            if (game_layer_) game_layer_->ShowEnd();
            SetComboMode(false);
            // Leaves the loop at once, as further ticks would end the game again. The time not yet
            // used counts towards the wait in UpdateGameTimeUp.
            return;
        }
    }
}

void GameLogic::UpdateGameTimeUp() {
    if (clock_accumulator_ < kTimeUpWaitMs) return;
    clock_accumulator_ = 0;
    state_ = GAME_STATE_LAST_ZOLT;
}

void GameLogic::UpdateLastZoltState() {
    // Starts as true so that a frame without a full 500 ms step returns below. An ending begins
    // only after a step that found nothing to pop.
    bool popped = true;
    while (clock_accumulator_ >= kLastZoltStepMs) {
        clock_accumulator_ -= kLastZoltStepMs;
        popped = GameEffect::LastZoltAction(jewel_table_layer_);
        if (!popped) break;
        // A pop may have ended the game or left the state (a pause comes between frames only).
        if (state_ != GAME_STATE_LAST_ZOLT) return;
    }
    if (popped) return;
    // One ending at most is played: the hyper ending comes before the panda ending when both are
    // enabled, and without either the game ends here.
    if (game_option_.IsHyperEndingEnabled()) {
        if (game_layer_) {
            engine::Sprite* shade = MakeSprite({"blank.png",
                                                {0, 0, kScreen.width, kScreen.height},
                                                {{0, 0}, {0, 0}},
                                                engine::Color3B(0, 0, 0),
                                                kHyperShadeOpacity});
            if (shade) {
                game_layer_->addChild(shade);
                RunHyperShowThenFade(shade);
            }
            if (SwfAni* dragon = CreateDovraObject<SwfAni>("ani/dragon.swf", false)) {
                dragon->setAnchorPoint(engine::Point(0, 0));
                dragon->setPosition(engine::Point(0, 0));
                game_layer_->addChild(dragon);
                RunHyperShowThenFade(dragon);
            }
        }
        hyper_clock_ = 0;
        SoundSystem::PlaySoundItemDragon();
        // The hyper ending counts its own chain from 0, and IsValidCombo keeps that chain from
        // breaking.
        combo_ = 0;
        state_ = GAME_STATE_HYPER_ENDING;
    } else if (game_option_.IsPandaEnabled()) {
        // Sets the PANDA_COIN state, in which Update does nothing, before the effect begins.
        // FinishPandaZolt later adds the points and ends the game.
        ZoltProcessPandaCoin();
        GameEffect::PandaCoinZoltAction(jewel_table_layer_);
    } else {
        GameEndProcess();
    }
}

void GameLogic::UpdateHyperEnding() {
    while (clock_accumulator_ >= kHyperStepMs) {
        clock_accumulator_ -= kHyperStepMs;
        hyper_clock_ += kHyperStepMs;
        if (hyper_clock_ < kHyperPopsFrom) continue;
        if (hyper_clock_ <= kHyperPopsUntil) {
            GameEffect::HyperEndingAction(jewel_table_layer_);
        } else if (hyper_clock_ > kHyperEndAfter) {
            GameEndProcess();
            // The game has ended, so steps still gathered must not run GameEndProcess a second
            // time.
            return;
        }
    }
}

void GameLogic::UpdateFocusTool() {
    if (hint_shown_) return;
    const int wait =
        game_option_.IsFocusEnabled() && game_time_ <= kFocusItemLastMs ? kFocusHintWaitMs : kHintWaitMs;
    // The game time moves in steps of 100 and the test is strict, so the hint comes 3600 ms after
    // the last pop, or 400 ms with the focus item during the first 15 seconds.
    if (game_time_ - hint_timer_start_ <= wait) return;
    GameEffect::FocusAction();
    hint_shown_ = true;
}

void GameLogic::Pause() {
    // A second pause would store PAUSED as the state to return to, and Resume could then not leave
    // it.
    if (state_ == GAME_STATE_PAUSED) return;
    remembered_state_ = state_;
    state_ = GAME_STATE_PAUSED;
}

void GameLogic::PauseAfterCurrentState() {
    pause_request_ = true;
}

void GameLogic::Resume() {
    state_ = remembered_state_;
    remembered_state_ = 0;
    if (!pause_request_) return;
    // Cleared before the popup is opened, otherwise every later Resume would open it again.
    pause_request_ = false;
    if (game_layer_) game_layer_->PausePopupOpen(nullptr);
}

void GameLogic::QuitGame() {
    SceneManager::instance()->ChangeScene(SCENE_RANKING);
}

void GameLogic::GameEndProcess() {
    // A pause asked for in the panda ending would otherwise open in the next game.
    pause_request_ = false;
    SoundSystem::ToggleSoundGamePlay(SOUND_STOP);
    SoundSystem::ToggleSoundBonusPlay(SOUND_STOP);
    // A tutorial game stops here: no score is stored, ranked or sent. The screen's actions and
    // schedules are ended and the pointer dropped before the tutorial moves on.
    if (Tutorial::instance()->state()) {
        if (game_layer_) game_layer_->cleanup();
        game_layer_ = nullptr;
        Tutorial::instance()->progressTutorial();
        return;
    }
    UserInfo* user = UserInfo::instance();
    // The old score has to be read before the new one is stored, as the ranking below compares
    // against both.
    const int old = user->game_score();
    const int now = static_cast<int>(score(false));
    last_score_ = old;
    is_high_score_ = false;
    if (old < now) {
        user->set_game_score(now);
        user->UpdateMyScoreOfRankings();
        // A first score, with nothing to beat, is stored but not announced as a high score.
        is_high_score_ = old != 0;
    }
    my_rank_ = 1;
    ClearLooserList();
    const int64_t me = user->uid();
    auto overtake = [this](const bi::RankingInfo& entry) {
        // Each overtaken player is copied onto the heap. looser_copies_ owns the copy and
        // ClearLooserList frees it.
        auto* copy = new bi::RankingInfo(entry);
        looser_copies_.push_back(copy);
        looser_list_.push_back(copy);
    };
    ForEachRanking(user->ranking_info_list(), [&](const bi::RankingInfo& entry) {
        // Sorts the players by the way from the old score to the new one. With 1000 before and
        // 5000 now, a player at 800 is passed over, one at 3000 has been overtaken, and one at
        // 7000 makes the rank 2.
        if (entry.score() < old) return;
        if (entry.score() > now)
            ++my_rank_;
        else if (entry.uid() != me)
            overtake(entry);
    });
    ForEachRanking(user->weekly_ranking_info_list(), [&](const bi::RankingInfo& entry) {
        if (entry.score() >= old && entry.score() <= now && entry.uid() != me) overtake(entry);
    });
    is_rank_up_ = !looser_list_.empty();
    LeaveLogGameEndprocess(now);
    SendGameResult();
    state_ = GAME_STATE_ENDED;
}

void GameLogic::LeaveLogGameEndprocess(int score) {
    const bi::GameInfo* info = UserInfo::instance()->game_info();
    char line[kLogLineSize];
    std::snprintf(line, sizeof line,
                  "[GameEnd] level:%d,score:%d,option:%u,max_combo:%d,highscore:%d,rankup:%d",
                  info ? info->level() : 0, score, game_option_.GetOption(), max_combo_,
                  is_high_score_ ? 1 : 0, is_rank_up_ ? 1 : 0);
    Logger::instance()->AppendLog(line, LOG_INFO);
}

void GameLogic::SendGameResult() {
    bp::PmRequestGameFinished request;
    request.set_game_id(bi::kLomariZolt);
    request.set_uid(UserInfo::instance()->uid());
    request.set_score(static_cast<int32_t>(score(false)));
    SendZoltPacket<bp::PmResponseGameFinished>(
        request, [](bp::PmResponseGameFinished&) {}, true);
    // Called without waiting for the server: the answer's handler is empty, and the result screen
    // opens at once.
    SendGameResultFinished();
}

void GameLogic::SendGameResultFinished() {
    // The choice of scene rests on is_high_score_, which GameEndProcess has set by now. The
    // pointer goes first, as the game screen is being left.
    game_layer_ = nullptr;
    SceneManager::instance()->ChangeScene(is_high_score_ ? SCENE_HIGH_SCORE : SCENE_RESULT_SCORE);
}

void GameLogic::ZoltProcessPandaCoin() {
    FocusClose();
    remembered_state_ = state_;
    state_ = GAME_STATE_PANDA_COIN;
    SoundSystem::ToggleSoundGamePlay(SOUND_PAUSE);
    SoundSystem::PlaySoundItemPanda();
    if (game_layer_) {
        if (PandaCoinLayer* panda = PandaCoinLayer::create()) game_layer_->addChild(panda);
    }
}

void GameLogic::FinishPandaZolt() {
    PopRecord record;
    record.time = game_time_;
    record.state = state_;
    record.type = JEWEL_PANDA_COIN;
    record.panda = true;
    // The coin's points are added before the observer is told and before GameEndProcess reads the
    // score for storing and sending.
    CalculateZoltScore(JEWEL_PANDA_COIN, 1);
    NotifyPop(record);
    GameEndProcess();
}

// ---- Stars ----------------------------------------------------------------------------------

namespace {

const int kStarDirX[20] = {100,  95,  80,  58,  30,  0, -30, -58, -80, -95,
                           -100, -95, -80, -58, -30, 0, 30,  58,  80,  95};
const int kStarDirY[20] = {0, 30,  58,  80,  95,  100,  95,  80,  58,  30,
                           0, -30, -58, -80, -95, -100, -95, -80, -58, -30};
const char* const kStarImage[5] = {"particle/particle_red_juicy.png", "particle/particle_yellow_juicy.png",
                                   "particle/particle_green_juicy.png", "particle/particle_blue_juicy.png",
                                   "particle/particle_purple_juicy.png"};
const char* const kFeverStarImage[5] = {"particle/particle_star_red.png", "particle/particle_star_yellow.png",
                                        "particle/particle_star_green.png", "particle/particle_star_blue.png",
                                        "particle/particle_star_purple.png"};
// The point the stars fly to, in the board's own coordinates, as their sprites are children of the
// board.
const int kStarTargetX = 61;
const int kStarTargetY = 668;
const int kStarBurstAge = 10;
const float kStarShrink = 0.95f;
const float kStarSmallest = 0.3f;
const int kStarFadeDistance = 220;
const int kStarFadeBase = 36;

}  // namespace

void GameLogic::AddBlockParticle(float px, float py, JewelType type) {
    if (!IsNormalJewelType(type)) return;
    // One or two stars in fever, one to three otherwise.
    const unsigned count = fever_ ? Rand100() % 2 + 1 : Rand100() % 3 + 1;
    for (unsigned i = 0; i < count; ++i) {
        ParticleStar star;
        engine::Sprite* sprite = engine::Sprite::create(fever_ ? kFeverStarImage[type] : kStarImage[type]);
        const unsigned k = Rand100() % 20;
        // A star whose image cannot be read is not made; its draw is still taken.
        if (!sprite || !jewel_table_layer_) continue;
        sprite->setPosition(engine::Point(px, py));
        jewel_table_layer_->addChild(sprite);
        star.sprite = sprite;
        star.x = px;
        star.y = py;
        // Whole-number division before the conversion: 100 becomes 33 and 95 becomes 31.
        star.vx = static_cast<float>(kStarDirX[k] / 3);
        star.vy = static_cast<float>(kStarDirY[k] / 3);
        stars_.push_back(star);
    }
}

void GameLogic::UpdateStarParticle(float dt) {
    const float f = dt * 10;
    for (auto it = stars_.begin(); it != stars_.end();) {
        ParticleStar& star = *it;
        // Exact comparison works because positions are cut to whole numbers. A star that arrived
        // in the last frame was drawn at the target once and is removed now; erase gives the next
        // element, so the loop does not advance here.
        if (star.x == kStarTargetX) {
            star.sprite->removeFromParentAndCleanup(true);
            it = stars_.erase(it);
            continue;
        }
        const int x = static_cast<int>(star.x);
        int nx = static_cast<int>(star.x + star.vx * f);
        int ny = static_cast<int>(star.y + star.vy * f);
        // A step that would not bring the star closer in x puts it on the target. From x = 70 a
        // step to 50 would leave 11 in place of 9, so the star lands at (61, 668) instead of
        // flying past.
        if (star.age > kStarBurstAge && std::abs(kStarTargetX - nx) >= std::abs(kStarTargetX - x)) {
            nx = kStarTargetX;
            ny = kStarTargetY;
        }
        star.x = static_cast<float>(nx);
        star.y = static_cast<float>(ny);
        star.sprite->setPosition(engine::Point(star.x, star.y));
        // Longer frames age a star faster, so the burst lasts a similar time at low frame rates.
        star.age += f >= 0.5f ? 3 : f >= 0.33f ? 2 : 1;
        star.vx += star.ax;
        star.vy += star.ay;
        if (star.age == kStarBurstAge) {
            // The burst ends and the star turns to the target. From x = 461 the speed becomes -400
            // / 8 = -50, and it grows by -6.25 with each later frame.
            star.vx = static_cast<float>(kStarTargetX - nx) / 8;
            star.vy = static_cast<float>(kStarTargetY - ny) / 8;
            star.ax = star.vx / 8;
            star.ay = star.vy / 8;
        } else if (star.age > kStarBurstAge) {
            star.sprite->setScale(std::max(kStarSmallest, star.sprite->getScale() * kStarShrink));
        }
        const int d = std::abs(kStarTargetX - nx) + std::abs(kStarTargetY - ny);
        // Near the target the star fades with its distance. The largest value is 219 + 36 = 255,
        // which just fits uint8_t, so the two constants must change together.
        if (d < kStarFadeDistance) star.sprite->setOpacity(static_cast<uint8_t>(d + kStarFadeBase));
        ++it;
    }
}
