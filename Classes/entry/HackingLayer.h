#pragma once
// The game-master console: a one-line command bar over the top 60 units of the screen. A
// developer types a command and sends it to the game server; the answer is not shown. Laid over
// a popup, the bar stays usable. No screen of the product opens it; the server decides per
// account whether a command is allowed.

#include "engine/nodes/Layer.h"

namespace bp {
class PmResponseGmCommand;
}
namespace engine {
class TextFieldTTF;
}
class HackingLayer;

// Sends the command (request 8) with the loading overlay; the reply changes nothing.
void SendToServerGmCommand(const char* command, HackingLayer* layer);

class HackingLayer : public engine::LayerColor {
public:
    static HackingLayer* create();
    HackingLayer();
    // The command field (keyboard opened at once) and the send and close buttons.
    bool init() override;
    // Over a popup, the bar's rectangle joins the popup's pass-through rectangles.
    void onEnter() override;
    // Sends the field's text, then empties the field.
    void Send(engine::Ref* sender);
    // Detaches the field from the keyboard and removes the bar (without clean-up).
    void Close(engine::Ref* sender);
    void OnGmCommandResponse(bp::PmResponseGmCommand& reply);
    engine::TextFieldTTF* field() const { return field_; }

private:
    engine::TextFieldTTF* field_ = nullptr;  // child of this layer
};
