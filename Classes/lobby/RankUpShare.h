#pragma once
// The pride message choice after a rank-up: one row per overtaken friend with a checkbox and one
// of four prepared texts, changed by the row's button; send asks the server to deliver the
// checked ones and returns to the hub, cancel returns at once.

#include <array>
#include <map>
#include <string>

#include "engine/nodes/Layer.h"

namespace bp {
class PmResponseSendPrideMessage;
}
namespace engine {
class Label;
class MenuItemToggle;
}  // namespace engine
class ListView;

class RankUpShare : public engine::Layer {
public:
    static constexpr int kShareTextCount = 4;
    static constexpr int kSelectAllTag = -1;

    static RankUpShare* create();
    bool init() override;
    void BackgroundInit();
    // The player's panel; the list and the select-all box only with friends overtaken.
    void LooserListInit();
    void ButtonInit();
    // A two-state checkbox; state 0 (the start) includes the friend.
    engine::MenuItemToggle* MakeCheckbox(int tag);
    // The select-all box sets every row to its state; a row's box only toggles.
    void CheckboxClick(engine::Ref* sender);
    // The row's label shows the next share text.
    void MessageChange(engine::Ref* sender);
    // Sends the checked friends with their texts; nothing when none is checked.
    void SendShareButtonClick(engine::Ref* sender);
    void OnSendResponse(bp::PmResponseSendPrideMessage& reply);
    void CancelButtonClick(engine::Ref* sender);

    // Share text i (modulo 4), read from the packaged file on first use.
    static const std::string& GetRankUpShareText(int index);
    // The first four non-empty lines of the text; "" for each missing one.
    static std::array<std::string, kShareTextCount> ParseShareTexts(const std::string& text);

    ListView* list_view() const { return list_; }
    engine::MenuItemToggle* select_all() const { return select_all_; }
    const std::map<int, engine::Label*>& message_labels() const { return labels_; }

private:
    void AddRow(int index);

    ListView* list_ = nullptr;                      // child of this layer
    engine::MenuItemToggle* select_all_ = nullptr;  // child of the select-all menu
    std::map<int, engine::Label*> labels_;          // children of the rows
};
