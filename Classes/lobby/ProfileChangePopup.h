#pragma once
// The profile-picture popup of the my-info screen: a preview of one of the twelve default
// pictures, previous and next buttons that wrap around, and OK, which makes the previewed
// picture the player's profile and thumbnail photo and hands it to the my-info layer. There is
// no cancel; the back key does nothing here.

#include "protocol_zolt/info.pb.h"
#include "widgets/PopUpConfirm.h"

namespace engine {
class Sprite;
}

class ProfileChangePopup : public PopUpConfirm {
public:
    static constexpr int kPictureCount = 12;

    static ProfileChangePopup* create();
    // The dim, the box with its OK button and title, then the chooser.
    bool init() override;
    void LayerInit();
    void ProfileChooseBoxInit();
    void SetPrevProfile(engine::Ref* sender);
    void SetNextProfile(engine::Ref* sender);
    // Shows picture n, wrapped into 0..11, and chooses it.
    void SetCurrentPosition(int n);
    // The chosen photo into the model and to the parent's ChangeUserProfile; the popup leaves.
    void ConfirmButtonClick(engine::Ref* sender) override;

    int current_picture() const { return current_picture_; }
    const bi::Photo& chosen_photo() const { return chosen_photo_; }
    engine::Sprite* preview() const { return preview_; }

private:
    int current_picture_ = 0;
    engine::Sprite* preview_ = nullptr;  // child of the focus background
    bi::Photo chosen_photo_;
};
