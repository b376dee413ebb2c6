#pragma once
// The board side of the panda ending: after the panda's jump the board shakes, every jewel
// falls away, a new board falls in with the kept special and item jewels back in their cells,
// and the game ends 5.63 s after the start. The node is never added to the scene: the board's
// action holds it until its end.

#include <vector>

#include "engine/nodes/Node.h"
#include "play/JewelType.h"

class JewelTableLayer;

// One kept non-normal jewel.
struct JewelKeeper {
    JewelType type;
    int x;
    int y;
};

class PandaCoinEffect : public engine::Node {
public:
    static PandaCoinEffect* create(JewelTableLayer* board);
    bool init(JewelTableLayer* board);

    // Keeps the non-normal jewels and runs the sequence on the board.
    void PandaCoinZoltAction();
    // Timed steps.
    void DropJewelForPandaCoinZolt();
    void FillJewelForPandaCoinZolt();
    void PandaCoinBoomSoundPlay() {}
    void PandaCoinEffectFinished();

    // The jewels kept by the last start, until the refill puts them back.
    static const std::vector<JewelKeeper>& kept();

private:
    JewelTableLayer* board_ = nullptr;
};
