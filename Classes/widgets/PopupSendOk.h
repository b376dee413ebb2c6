#pragma once
// A small heart-sending confirmation (a heart and a friend's picture with Yes and No buttons).
// Provided for the screens; both buttons only close it.

#include "widgets/PopUpYesNo.h"

namespace engine {
class Sprite;
}

class PopupSendOk : public PopUpYesNo {
public:
    static PopupSendOk* create();

    // The box and buttons without background at 400 x 300, with the heart.
    bool init() override;
    void SendHeartMessage();
    // A new sprite with the picture's texture and rectangle, at (100, 200) in the box.
    void SetFriendPicture(engine::Sprite* picture);

    // The base buttons at 0.55 of their size, centred at (-17, 50) and (133, 50) of the box.
    engine::Menu* CreateYesBtn() override;
    engine::Menu* CreateNoBtn() override;
    void YesButtonClick(engine::Ref* sender) override;
    void NoButtonClick(engine::Ref* sender) override;
};
