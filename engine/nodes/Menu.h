#pragma once
// A window-sized layer of menu items at (320, 480), anchor (0.5, 0.5) as pivot only. It
// registers a targeted, swallowing touch handler at priority -128 when it enters, and claims a
// touch only while it is enabled, it and all its ancestors are visible, and the touch is on a
// visible, enabled item (the last in child order wins). Opacity does not count. The item is
// activated when the touch ends on it while all of that still holds.

#include <vector>

#include "engine/base/ArgList.h"
#include "engine/nodes/Layer.h"

namespace engine {

class MenuItem;

class Menu : public Layer {
public:
    static Menu* create();
    // Accepts a trailing null terminator; null entries are skipped.
    template <typename... A>
    static Menu* create(MenuItem* first, A... rest) {
        std::vector<MenuItem*> items;
        detail::collectArgs(items, first, rest...);
        return createWithArray(items);
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;
    bool init() override;
    virtual bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void registerWithTouchDispatcher() override;
    void onExit() override;
    bool touchBegan(Touch* touch, Event* event) override;
    void touchMoved(Touch* touch, Event* event) override;
    void touchEnded(Touch* touch, Event* event) override;
    void touchCancelled(Touch* touch, Event* event) override;

    // The item a touch at this design point would take, or null.
    MenuItem* itemForTouch(Touch* touch);
    MenuItem* itemAt(const Point& worldPoint);
    MenuItem* getSelectedItem() const { return selectedItem_; }

protected:
    bool visibleWithAncestors() const;
    void setSelectedItem(MenuItem* item);

    bool enabled_ = true;
    bool tracking_ = false;
    MenuItem* selectedItem_ = nullptr;  // retained while tracking
};

}  // namespace engine
