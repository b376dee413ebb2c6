#pragma once
// A running scene with the board at its home position (5, 147), bound to the game logic with its
// touch on, the logic reset to a fresh game in state 3 at time 0 and the player at level 7.
// paint() lays out the board from seven strings and valuates it; the draws are the harness's
// seeded ones unless a test scripts them (RandomWrapper::Script).

#include <string>
#include <vector>

#include "play/JewelType.h"
#include "support/game/GameHarness.h"
#include "support/game/GameLogicProbe.h"

class JewelNode;
class JewelTableLayer;

namespace zolt::test {

class BoardFixture : public GameHarness {
protected:
    void SetUp() override;
    void TearDown() override;
    // False (and nothing set up) when the fixture wants the generated resources and they were
    // not built; SetUp skips the test then.
    bool SetUpBoard(bool generatedResources);

    JewelTableLayer* board() const { return board_; }
    engine::Scene* scene() const { return scene_; }
    // Seven rows, top row first; a digit per jewel type, '.' for an empty cell. Every old jewel
    // goes; the board is valuated.
    void paint(const std::vector<std::string>& rows);
    // A board whose only group is one of n red jewels, laid from (0, 0) along the rows upwards;
    // every other cell a lone jewel of another colour. Answers the jewel at (0, 0).
    JewelNode* paintGroup(int n);
    // Lone jewels everywhere with one of the type at (3, 3); answers it.
    JewelNode* paintOne(JewelType type);
    // The board as seven strings, top row first, as paint() reads them.
    std::vector<std::string> rows() const;
    // The player's level in the game info; none removes the record.
    void setLevel(int level);
    void removeGameInfo();
    // The board's point of a cell centre on the screen.
    static engine::Point cellCentre(int x, int y);

private:
    engine::Scene* scene_ = nullptr;
    JewelTableLayer* board_ = nullptr;
};

}  // namespace zolt::test
