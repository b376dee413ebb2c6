#pragma once
// The board on the screen: the 7 x 7 grid of jewels in 90-point cells (630 x 630), the taps that
// become pop requests, the refill after a pop, the removal of popped groups and the fever wave
// that re-skins the jewels. The grid points at jewels that are children of the layer.

#include "engine/nodes/Layer.h"
#include "play/BoardCoords.h"
#include "play/JewelType.h"

class JewelNode;

class JewelTableLayer : public engine::Layer {
public:
    static constexpr float kCellSize = 90;
    static constexpr float kBoardSize = kCellSize * kBoardSide;
    // Where the game screen puts the board; every shake returns here.
    static constexpr float kHomeX = 5;
    static constexpr float kHomeY = 147;
    // A new jewel of a refill starts this far above its cell.
    static constexpr float kDropHeight = 600;

    static JewelTableLayer* create();
    ~JewelTableLayer() override;
    bool init() override;

    static bool IsValidCoord(int x, int y) { return IsBoardCell(x, y); }
    static engine::Point CalcJewelPosition(int x, int y) {
        return engine::Point(x * kCellSize, y * kCellSize);
    }
    // None for an empty cell or a cell off the board.
    JewelNode* GetJewelNode(int x, int y) const;
    // Grid only; cells off the board are ignored.
    void SetJewelNode(int x, int y, JewelNode* jewel);
    void SetJewelNode(JewelNode* jewel);
    // Removes the jewel from the layer without clean-up and empties its cell.
    void DeleteJewelNode(int x, int y);
    void DeleteJewelNode(JewelNode* jewel);
    // Removes every jewel with clean-up.
    void DeleteAllJewelNode();
    // A new jewel placed at its cell and added to the layer; the grid is not changed.
    JewelNode* CreateNewJewelNode(int x, int y, JewelType type);
    JewelNode* CreateNewRandomJewelNode(int x, int y);
    // A new random jewel placed 600 above its cell.
    JewelNode* CreateNewJewelNodeForDrop(int x, int y);

    // Replaces every cell with a new random jewel.
    void FillAllTable();
    // Each column closes its gaps from the bottom; new jewels fill the top.
    void FillEmptyJewelByDropping();
    JewelNode* FindNonNullJewelInUpperCol(int x, int y) const;
    // Moves the jewel (or a new one from above) into the cell: 0.15 s eased with bounce, else
    // 0.2 s plain.
    void DropJewel(int x, int y, JewelNode* jewel, bool bounce);
    // Removes the group of the type from the cell; in fever also the other colours touching it
    // on a side.
    void DeleteZoltGroup(int x, int y, JewelType type);
    // The fever wave: the normal jewels take the fever or plain look along the anti-diagonals
    // from the lower left, and all of them at 0.294 s.
    void ChangeFeverState(bool fever);
    // The jewel under a point of the layer, or none (630 is off the board).
    JewelNode* FindJewelNode(const engine::Point& point) const;

    // A tap pops the jewel under it while the game runs (states 2 to 5).
    void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;

private:
    void FeverWaveStep();
    void FeverWaveEnd();

    JewelNode* grid_[kBoardCells] = {};
    bool wave_fever_ = false;
    int wave_x_ = 0;
    int wave_y_ = 0;
};
