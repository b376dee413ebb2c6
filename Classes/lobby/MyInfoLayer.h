#pragma once
// The my-info screen: the player's uid, phone number, level and profile picture, with the gender
// boxes, the region and birth-year pickers and the profile-picture popup. Each change goes into
// the player model at once; confirm sends the changed values in one update and returns to the
// ranking hub (straight back when nothing changed).

#include <string>

#include "engine/nodes/Layer.h"
#include "protocol_zolt/info.pb.h"

namespace engine {
class Label;
class MenuItemToggle;
class Sprite;
}  // namespace engine
class CommonBoxNode;
class CommonButton;
class NumberNode;

class MyInfoLayer : public engine::Layer {
public:
    static constexpr int kManTag = 0;
    static constexpr int kWomanTag = 1;
    static constexpr int kTextNoRegion = 61;
    static constexpr int kTextNoBirthYear = 62;

    static MyInfoLayer* create();
    // Builds the screen from the player model.
    bool init() override;

    // A gender box (tag 0 man, 1 woman): that box ticked, the other empty, the model's gender set.
    void ChangeGenderButtonClick(engine::Ref* sender);
    // A select box (tag 0 region, 1 birth year): hides the main box and opens the picker.
    void OpenSelectList(engine::Ref* sender);
    // The profile button: opens the profile-picture popup.
    void OpenChangeProfile(engine::Ref* sender);
    // Sends what changed (nothing when nothing did) and returns to the ranking hub.
    virtual void ConfirmButtonClick(engine::Ref* sender);

    // The picker's value: region (0) or birth year (1) into its label and the model; any type
    // shows the main box again.
    void SetSelectValue(bi::MyInfoSelectType type, const std::string& value);
    // Shows or hides the main box.
    void SetLayerVisible(bool visible);
    // The profile popup's photo: kept for the update and shown on the profile button.
    void ChangeUserProfile(const bi::Photo& photo);

    // Building steps.
    void SetUserProfile(engine::Sprite* sprite);
    void SetLevel(int level);
    void SetDeviceId();
    void LayerInit();
    void GenderBoxInit();
    void CheckBoxInit();
    void UserInfoBoxInit();
    void ConfirmButtonInit();

    CommonBoxNode* main_box() const { return main_box_; }
    engine::MenuItemToggle* man_box() const { return man_box_; }
    engine::MenuItemToggle* woman_box() const { return woman_box_; }
    engine::Label* region_label() const { return region_label_; }
    engine::Label* birth_year_label() const { return birth_year_label_; }
    CommonButton* profile_button() const { return profile_button_; }

private:
    void AddLabelToBox(engine::Node* box, engine::Label*& slot);

    CommonBoxNode* main_box_ = nullptr;            // child of the layer
    engine::MenuItemToggle* man_box_ = nullptr;    // child of the main box's gender menu
    engine::MenuItemToggle* woman_box_ = nullptr;  // child of the main box's gender menu
    NumberNode* level_number_ = nullptr;           // child of the level box
    engine::Label* region_label_ = nullptr;        // child of the region box
    engine::Label* birth_year_label_ = nullptr;    // child of the birth-year box
    CommonButton* profile_button_ = nullptr;       // child of the main box's profile menu
    bi::Photo chosen_photo_;
    bool is_man_ = false;
    bool birth_year_changed_ = false;
    bool gender_changed_ = false;
    bool region_changed_ = false;
    bool photo_changed_ = false;
};
