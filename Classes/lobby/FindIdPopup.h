#pragma once
// The find-friend screen's find-by-ID box: the player's own uid to pass on, a field for the other
// player's uid and an OK button that asks the server to add that player as a friend. Its answer
// shows on the screen holding the box; a new friend marks the rankings for a refresh.

#include <string>

#include "engine/nodes/Layer.h"

namespace bp {
class PmResponseAddFriendByID;
class PmResponseAddFriendByUID;
}  // namespace bp
class CommonTextField;

class FindIdPopup : public engine::Layer {
public:
    static FindIdPopup* create();
    bool init() override;

    // The invisible button over the field: opens its keyboard.
    void FocusInputArea(engine::Ref* sender);
    // Closes the keyboard; one's own account ID is refused at once, any other text is sent.
    virtual void ConfirmButtonClick(engine::Ref* sender);
    // Sends the typed text, read as a number, as the friend's uid (with the loading overlay).
    void AddFriendByUID();
    // Sends the typed text as the friend's account ID (no control calls it).
    void AddFriendByID();
    void OnAddFriendByUIDResponse(bp::PmResponseAddFriendByUID& reply);
    void OnAddFriendByIDResponse(bp::PmResponseAddFriendByID& reply);

    CommonTextField* id_field() const { return id_field_; }

    // The text read as a signed 64-bit decimal by atoll's rules (0 without leading digits).
    static long long atoi64(const std::string& text);

private:
    // Text 16 or 17 on the screen holding the box, when it is still shown; a new friend sets
    // "rank_sync" to 0 either way.
    void ShowAnswer(bool added);

    CommonTextField* id_field_ = nullptr;  // child of the search picture
};
