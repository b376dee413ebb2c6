#pragma once
// The queue of popups shown one after the other on the ranking hub after login: the server's
// notices and the received pride messages. Popups wait here (retained, in arrival order) until
// PopNextLayer hands them out; the popup handed out last stays held as the current one until the
// next PopNextLayer. Main thread only.

#include "foundation/Containers.h"

class ChainPopup;

namespace bp {
class PmResponseNoticeList;
}
namespace engine {
class CallFunc;
class Layer;
}  // namespace engine

class PopupManager {
public:
    static PopupManager* instance();
    virtual ~PopupManager();

    // Retains the popup and appends it to the queue; the caller creates it hidden.
    void AppendNextLayer(ChainPopup* popup);
    // Releases the current popup; makes the front of the queue current, visible, and returns it
    // (the caller adds it to its scene), or null when the queue is empty.
    ChainPopup* PopNextLayer();
    ChainPopup* GetCurrentLayer() const { return current_; }

    // Asks the game server for its notice list without the loading overlay; the reply queues a
    // hidden notice popup for every notice of kind 0 not put away today, then runs the done
    // callback once. The request holds the callback until it goes, so a failed exchange runs
    // nothing and leaks nothing. The layer is not used.
    void RequestNoticeList(engine::Layer* layer, engine::CallFunc* done);
    void OnNoticeListResponse(const bp::PmResponseNoticeList& response, engine::CallFunc* done);

private:
    PopupManager() = default;
    PopupManager(const PopupManager&) = delete;
    PopupManager& operator=(const PopupManager&) = delete;

    ChainPopup* current_ = nullptr;
    bc::list<ChainPopup*> queue_;
};
