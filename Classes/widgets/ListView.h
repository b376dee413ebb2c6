#pragma once
// The vertical scrolling list. Rows (ListViewItem, any height) stack one under the other in a
// base node that scrolling moves; the list overshoots its ends with a damped pull of at most a
// fifth of its height, snaps back in 0.25 s, clips rows crossing its edges with the scissor box,
// hides rows out of view and keeps the rows' buttons from reacting to touches outside it.
// Screens make it with CreateDovraObject<ListView>(size) and add the rows they build.

#include "engine/nodes/Layer.h"
#include "foundation/Containers.h"

class ListViewItem;

namespace engine {
class Touch;
}

class ListView : public engine::Layer {
public:
    explicit ListView(const engine::Size& size);
    ~ListView() override;
    // Schedules Update every 0.033 s.
    virtual bool Init();

    // A row goes into the base node, below the rows already there (with a z order or tag too:
    // the row's z order and tag are set, its place is the row order); any other node is added
    // to the list as the engine adds children.
    void addChild(engine::Node* child) override;
    void addChild(engine::Node* child, int zOrder) override;
    void addChild(engine::Node* child, int zOrder, int tag) override;
    virtual void addChild(ListViewItem* item);
    // A row leaves the list; the rows below it move up into their places in 0.25 s. A node
    // that is not a row is removed by the node holding it (the base node or the list).
    void removeChild(engine::Node* child, bool cleanup = true) override;
    // The row at the index, with clean-up; an index outside the rows does nothing.
    virtual void removeChild(int index);
    // Removes every row with clean-up; the scroll position stays.
    void Clear();
    const bc::vector<ListViewItem*>& get_item_vector() const { return items_; }

    void setAnchorPoint(const engine::Point& anchor) override;
    // Puts the content `drop` below the scroll offset and eases it back there (back-out).
    void StartAnimation(float duration, float drop, float offset);
    // For every row: SetMenuDisabled(enable).
    void SetChildMenuEnable(bool enable);

    // The scissor test on for the list's rectangle, and off again (rows at boundary).
    void BeforeDraw();
    void AfterDraw();

    // Classification of the rows by their view position.
    void ProcessOneItem(ListViewItem* item);
    void ProcessAllItems();
    // Classifies the rows while the base node or any row is animated, and once after.
    void Update(float dt);
    // One drag step of dy points (positive moves the content up), damped past either end.
    void Drag(float dy);

    // Registers the standard handler and, ahead of every other, a targeted one that never
    // claims and only switches the rows' menus at each touch start.
    void registerWithTouchDispatcher() override;
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    // Also reached from a row's menu forwarding its touch: a touch the list never saw begin is
    // begun from its previous location first.
    void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
    void touchesCancelled(const engine::TouchSet& touches, engine::Event* event) override;

    engine::Node* base_node() const { return base_node_; }
    float total_height() const { return total_height_; }
    float margin() const { return margin_; }
    bool touched() const { return touched_; }
    bool dragging() const { return dragging_; }
    // The base node's y at which the first row's top meets the list's top edge.
    float TopPosition() const;

private:
    void InitChild(ListViewItem* item);
    bool Inside(const engine::Point& world);
    // The began step for one touch at a location (world coordinates).
    void BeginTouch(engine::Touch* touch, const engine::Point& location);
    void Follow(engine::Touch* touch);

    bc::vector<ListViewItem*> items_;  // each retained besides the base node's hold
    float total_height_ = 0;
    engine::Node* base_node_ = nullptr;
    engine::Point last_touch_point_;
    bool touched_ = false;
    bool dragging_ = false;
    float margin_ = 0;
    engine::Touch* touch_ = nullptr;  // the touch the list follows, retained
    bool animating_ = false;          // an action ran at the last Update
};
