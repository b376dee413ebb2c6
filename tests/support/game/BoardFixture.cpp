/*
 * Puts a jewel board into a scene for game tests and converts between the board and rows of text.
 * Text lists the top row first, with a digit for each jewel type and '.' for an empty cell, while
 * board y counts from the bottom, so conversions flip the row with kBoardSide - 1 - y. SetUpBoard
 * has to succeed before painting or reading, because those work on board_.
 */
#include "support/game/BoardFixture.h"

#include "play/GameLogic.h"
#include "play/JewelNode.h"
#include "play/JewelTableLayer.h"
#include "shell/UserInfo.h"

namespace zolt::test {

namespace {

// A colour from 1 to 4 that differs from each side neighbour's.
JewelType LoneColour(int x, int y) {
    // A step in x changes the sum by 1 and a step in y by 2, neither a multiple of 4, so side
    // neighbours differ: (0,0) gives 1, (1,0) gives 2, (0,1) gives 3.
    return static_cast<JewelType>(1 + (x + 2 * y) % 4);
}

}  // namespace

void BoardFixture::SetUp() {
    GameHarness::SetUp();
    // A skip in SetUp keeps the test body from running, so no test meets a missing board.
    if (!SetUpBoard(true)) GTEST_SKIP() << "generated resources not built";
}

bool BoardFixture::SetUpBoard(bool generatedResources) {
    if (generatedResources && !useGeneratedResources()) return false;
    GameLogicProbe::Reset();
    setLevel(7);
    scene_ = startScene();
    board_ = JewelTableLayer::create();
    board_->setPosition(engine::Point(JewelTableLayer::kHomeX, JewelTableLayer::kHomeY));
    scene_->addChild(board_);
    board_->setTouchEnabled(true);
    // The logic is a singleton that outlives the test, so it has to be given each new board.
    GameLogic::instance()->SetJewelTableLayer(board_);
    return true;
}

void BoardFixture::TearDown() {
    GameHarness::TearDown();
    GameLogicProbe::Reset();
    removeGameInfo();
}

void BoardFixture::setLevel(int level) {
    auto* info = new bi::GameInfo();
    info->set_level(level);
    UserInfo::instance()->set_game_info(info);
}

void BoardFixture::removeGameInfo() {
    UserInfo::instance()->set_game_info(nullptr);
}

void BoardFixture::paint(const std::vector<std::string>& rows) {
    for (int y = 0; y < kBoardSide; ++y) {
        // at() throws when there are too few rows or a row is too short; surplus rows and
        // characters are ignored.
        const std::string& row = rows.at(static_cast<size_t>(kBoardSide - 1 - y));
        for (int x = 0; x < kBoardSide; ++x) {
            // The old jewel goes first, so a '.' leaves the cell empty.
            board_->DeleteJewelNode(x, y);
            const char c = row.at(static_cast<size_t>(x));
            if (c == '.') continue;
            board_->SetJewelNode(x, y, board_->CreateNewJewelNode(x, y, static_cast<JewelType>(c - '0')));
        }
    }
    // Called once after the last cell, so the table is valued as a finished board and not half
    // painted.
    GameLogic::instance()->ValuateTable();
}

JewelNode* BoardFixture::paintGroup(int n) {
    // Cells count from the bottom left, row by row, and the first n keep type 0. With n =
    // kBoardSide + 2 the group is the bottom row and two cells above it; the rest get lone colours
    // from 1 to 4. With n = 0 the returned jewel is a lone one.
    std::vector<std::string> out(kBoardSide, std::string(kBoardSide, '0'));
    for (int y = 0; y < kBoardSide; ++y)
        for (int x = 0; x < kBoardSide; ++x)
            if (y * kBoardSide + x >= n)
                out[kBoardSide - 1 - y][x] = static_cast<char>('0' + LoneColour(x, y));
    paint(out);
    return board_->GetJewelNode(0, 0);
}

JewelNode* BoardFixture::paintOne(JewelType type) {
    std::vector<std::string> out(kBoardSide, std::string(kBoardSide, '0'));
    for (int y = 0; y < kBoardSide; ++y)
        for (int x = 0; x < kBoardSide; ++x)
            out[kBoardSide - 1 - y][x] = static_cast<char>('0' + LoneColour(x, y));
    // The side neighbours of (3,3) have the colours 1, 3, 4 and 4, so the jewel stands alone
    // unless its type is one of these.
    out[kBoardSide - 1 - 3][3] = static_cast<char>('0' + type);
    paint(out);
    return board_->GetJewelNode(3, 3);
}

std::vector<std::string> BoardFixture::rows() const {
    // The reverse of paint: cells without a jewel keep the '.', and the result can be compared
    // with, or passed back as, painted rows.
    std::vector<std::string> out(kBoardSide, std::string(kBoardSide, '.'));
    for (int y = 0; y < kBoardSide; ++y)
        for (int x = 0; x < kBoardSide; ++x)
            if (JewelNode* jewel = board_->GetJewelNode(x, y))
                out[kBoardSide - 1 - y][x] = static_cast<char>('0' + jewel->type());
    return out;
}

engine::Point BoardFixture::cellCentre(int x, int y) {
    // Cell (0,0) gives the home position plus 45 on both axes, and each cell adds kCellSize. This
    // holds while the layer stands where SetUpBoard put it; y is not flipped here.
    return engine::Point(JewelTableLayer::kHomeX + x * JewelTableLayer::kCellSize + 45,
                         JewelTableLayer::kHomeY + y * JewelTableLayer::kCellSize + 45);
}

}  // namespace zolt::test
