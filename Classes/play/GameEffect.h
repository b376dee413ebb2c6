#pragma once
// What the board does when something is popped. A stand-in for now: the board part happens at
// once and nothing is shown (no flashes, animations, stars, miss marks or shields).

class JewelNode;
class JewelTableLayer;

class GameEffect {
public:
    // Removes the group, refills with bounce, checks the board.
    static void BasicZoltAction(JewelTableLayer* board, JewelNode* jewel);
    // Clears the normal jewels of the special's row and column and the special, refills with
    // plain moves, checks the board.
    static void SpecialZoltAction(JewelTableLayer* board, JewelNode* jewel);
    // Recolours the normal jewels of the 4 x 4 area around the paint jewel and the paint jewel
    // itself with one new colour, valuates, and pops the former paint jewel after the spread.
    static void PaintSpreadAction(JewelTableLayer* board, JewelNode* jewel);
    // Removes the boom jewel and the normal jewels of its blast, refills with bounce, checks.
    static void BoomItemAction(JewelTableLayer* board, JewelNode* jewel);
    static void ZoltFailAction(JewelNode*) {}
    static void ShieldAction(JewelTableLayer*, JewelNode*) {}
    static void AddJewelZoltEffect(JewelTableLayer*, JewelNode*) {}
    static void AddBombZoltEffect(JewelTableLayer*, JewelNode*) {}
    static void FocusAction() {}
    static void FocusRemove() {}
    static void AllClean() { FocusRemove(); }
};
