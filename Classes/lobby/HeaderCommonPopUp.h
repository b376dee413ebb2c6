#pragma once
// The frame of the two currency shops the header bar opens: a box without background holding an
// inner panel or picture, five offer rows, five buy buttons (tag 1 at the top, 5 at the bottom)
// and a close button. Each part comes from a virtual maker a shop may replace or leave out
// (null); the purchase itself is the shop's. The header bar is the popup's parent and closes it.

#include "widgets/PopUp.h"

namespace engine {
class Node;
}

class HeaderCommonPopUp : public PopUp {
public:
    // The box without background, the inner panel, then the three parts; false when the box
    // cannot be made.
    bool init() override;
    // The same with the shop's own inner node in place of the panel.
    virtual bool initWithInnerLayer(engine::Node* inner);
    virtual engine::Node* CreateListItemBackground();
    virtual engine::Node* CreatePurchaseBtn();
    virtual engine::Node* CreateCloseBtn();
    // Closes through the header bar that is this popup's parent (nothing without one).
    virtual void PopupClose(engine::Ref* sender);
    // Nothing here; the shops read the sender's tag.
    virtual void PurchaseRequest(engine::Ref* sender);

    // Adds the node to the box; a null node or a popup without a box adds nothing.
    void AppendPopupIfExist(engine::Node* node);

protected:
    // The menu target of a buy button: the (virtual) PurchaseRequest.
    void PurchaseClick(engine::Ref* sender) { PurchaseRequest(sender); }
    void CloseClick(engine::Ref* sender) { PopupClose(sender); }

private:
    void AddParts();
};
