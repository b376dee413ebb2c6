#pragma once
// The list picker the my-info screen opens over itself: a box with a scrolling list of the region
// names or the birth years and a cancel button. Tapping a row hands its text to the my-info layer
// and closes the picker; cancel closes it without a value. Touches outside the box are swallowed.

#include <string>

#include "engine/nodes/Layer.h"
#include "foundation/Containers.h"
#include "protocol_zolt/info.pb.h"

class CommonBoxNode;
class ListView;

class MyInfoSelectLayer : public engine::Layer {
public:
    static constexpr int kYearFirst = 2010;
    static constexpr int kYearLast = 1941;

    static MyInfoSelectLayer* create();
    // Background, box and cancel button; the list comes with SetType.
    bool init() override;
    // Registers as a swallowing handler ahead of every other, after the layer's own steps.
    void onEnter() override;
    void onExit() override;
    // Claims (and so swallows) a touch outside the box enlarged by 40 to the right and top.
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;

    // Region (0): the 35 region names; year (1): 2010 down to 1941; any other: no rows.
    void SetType(bi::MyInfoSelectType type);
    void GenerateSelectList();
    // A row: its text to the parent's SetSelectValue, then the picker removes itself.
    void Pressed(engine::Ref* sender);
    // Shows the parent's main box again, then the picker removes itself.
    void CancelButtonClick(engine::Ref* sender);

    const bc::vector<std::string>& items() const { return items_; }
    ListView* list() const { return list_; }
    CommonBoxNode* box() const { return box_; }

private:
    void AddRow(const std::string& text, int index);

    CommonBoxNode* box_ = nullptr;  // child of the layer
    ListView* list_ = nullptr;      // child of the box
    bc::vector<std::string> items_;
    bi::MyInfoSelectType type_ = bi::kMyInfoGender;
};
