#pragma once
// What the board shows and does when something is popped: the group pop with its flash,
// animation and stars, the special clear, the paint spread, the boom blast, the miss mark, the
// shield flash, the hint, and the choice of pops in the last-pop phase and the hyper ending.
// Static operations without state of their own; each works on the board it is given.

#include <vector>

class JewelNode;
class JewelTableLayer;

class GameEffect {
public:
    // Removes the group (its pop effects shown), refills with bounce, checks the board.
    static void BasicZoltAction(JewelTableLayer* board, JewelNode* jewel);
    // The row-and-column clear of a special jewel (SpecialZoltEffect).
    static void SpecialZoltAction(JewelTableLayer* board, JewelNode* jewel);
    // Recolours the normal jewels of the 4 x 4 area around the paint jewel and the paint jewel
    // itself with one new colour, valuates, and pops the former paint jewel after the spread
    // when it still holds its cell.
    static void PaintSpreadAction(JewelTableLayer* board, JewelNode* jewel);
    // Removes the boom jewel and the normal jewels of its blast, refills with bounce, checks.
    static void BoomItemAction(JewelTableLayer* board, JewelNode* jewel);
    // The miss mark on the jewel.
    static void ZoltFailAction(JewelNode* jewel);
    // The shield flash over the jewel's cell.
    static void ShieldAction(JewelTableLayer* board, JewelNode* jewel);
    // Flash, pop animation and stars of one jewel of a group pop.
    static void AddJewelZoltEffect(JewelTableLayer* board, JewelNode* jewel);
    // The blast animation of one jewel of a boom.
    static void AddBombZoltEffect(JewelTableLayer* board, JewelNode* jewel);
    // Pops the first special, boom or paint jewel in scan order, else the first panda coin;
    // answers whether it popped.
    static bool LastZoltAction(JewelTableLayer* board);
    // Pops the first non-normal jewel in scan order, else the first cell of the largest group.
    static void HyperEndingAction(JewelTableLayer* board);
    // Shows the hint group and its finger on the game screen's hint layer.
    static void FocusAction();
    static void FocusRemove();
    static void AllClean() { FocusRemove(); }
    // The panda ending's board side (PandaCoinEffect).
    static void PandaCoinZoltAction(JewelTableLayer* board);
    // The jewel the finger points at: the lowest of the list, the rightmost among the lowest;
    // none for an empty list.
    static JewelNode* FingerJewel(const std::vector<JewelNode*>& list);
};
