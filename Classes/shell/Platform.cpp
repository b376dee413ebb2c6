/*
 * Passes the game's platform calls to a replaceable backend and brings payment results back to the
 * main thread. A pushed result waits in a locked queue until the per-frame timer drains it, and
 * then goes to the one handler registered for its kind. Registering a handler keeps its layer
 * alive until the result arrives, the slot is replaced or Reset runs. StartResultDelivery must
 * come before the first result, since a closed queue drops what it is given.
 */
#include "shell/Platform.h"

#include <strings.h>

#include <mutex>
#include <string_view>
#include <utility>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "foundation/ConcurrentQueue.h"
#include "shell/JniPlatformBackend.h"

namespace {

constexpr size_t kMaxContactRecord = 255;
constexpr size_t kMaxContactNumber = 64;

// A one-shot slot for a result handler. Layer and handler are either both set or both null, and a
// filled slot owns one reference to its layer.
template <class Handler>
struct Registration {
    engine::Layer* layer = nullptr;
    Handler handler = nullptr;

    void set(engine::Layer* newLayer, Handler newHandler) {
        if (newLayer == nullptr || newHandler == nullptr) newLayer = nullptr, newHandler = nullptr;
        // The new layer is retained before the old one is released, so registering the same layer
        // again cannot free it in between.
        if (newLayer != nullptr) newLayer->retain();
        engine::Layer* old = layer;
        layer = newLayer;
        handler = newHandler;
        if (old != nullptr) old->release();
    }

    // Empties the slot and hands its contents to the caller.
    Registration take() { return std::exchange(*this, Registration{}); }
};

Registration<Platform::PaygateRechargeHandler> g_purchaseHandler;
Registration<Platform::PaygateLoginHandler> g_loginHandler;
ConcurrentQueue<Platform::PendingResult*> g_pending;
// Whether results are queued; switched on the main thread, read by the pushing thread under the
// same lock, so that no result slips into the queue after it was closed and emptied.
std::mutex g_pendingGate;
bool g_pendingOpen = false;

// The timer target of the per-frame delivery; lives as long as the process.
class ResultDelivery : public engine::Ref {
public:
    static ResultDelivery* instance() {
        static ResultDelivery* delivery = new ResultDelivery();
        return delivery;
    }
    void deliver(float) { Platform::DeliverPendingResults(); }
};

JniPlatformBackend g_jniBackend;
// Never null, because SetBackend puts the JNI backend in place of null; the calls below use it
// unchecked.
PlatformBackend* g_backend = &g_jniBackend;

// The slot is emptied before the call, so a handler may register the next one without it being
// wiped afterwards. The slot's reference moves along with the taken copy, which is why there is no
// retain here, only the release at the end.
template <class Handler, class Record>
void deliver(Registration<Handler>& slot, Record* record) {
    Registration<Handler> taken = slot.take();
    if (taken.layer == nullptr) return;
    (taken.layer->*taken.handler)(record);
    taken.layer->release();
}

}  // namespace

// Only the pointer that matches the kind is filled; the other stays null, so readers must check
// the kind first.
Platform::PendingResult::PendingResult(PaygateRechargeResult result)
    : kind(Kind::Purchase), recharge(new PaygateRechargeResult(std::move(result))) {}

Platform::PendingResult::PendingResult(PaygateLoginResult result)
    : kind(Kind::Login), login(new PaygateLoginResult(std::move(result))) {}

bool Platform::GetDeviceInfoString(std::string& out) {
    return g_backend->getDeviceInfoString(out);
}

void Platform::PaygateLogin() {
    g_backend->paygateLogin();
}

void Platform::PaygateUserCenter() {
    g_backend->paygateUserCenter();
}

void Platform::PaygateRecharge(long long uid, int amount) {
    g_backend->paygateRecharge(uid, amount);
}

bool Platform::GetImei(std::string& out) {
    return g_backend->getImei(out);
}

bool Platform::GetPhoneNumber(std::string& out) {
    return g_backend->getPhoneNumber(out);
}

void Platform::StartCrawlContactsList() {
    g_backend->startCrawlContactsList();
}

bool Platform::CheckCrawlFinished() {
    bool finished = false;
    // A failed call counts as not finished, so a caller that polls cannot tell the two apart.
    return g_backend->isContactsCrawlFinished(finished) && finished;
}

void Platform::GetContactsList(ContactsList& list) {
    std::string text;
    if (!g_backend->getCrawledContactsList(text) || text.empty()) return;
    ParseContactsList(text, list);
}

// For example, "Ann::123||Bob|Cy::4::5" appends Ann with 123 and Cy with "4::5"; the empty record
// and Bob, which has no "::", are skipped. A bad record never stops the rest from being read.
void Platform::ParseContactsList(const std::string& text, ContactsList& list) {
    const std::string_view all(text);
    size_t pos = 0;
    while (pos < all.size()) {
        size_t end = all.find('|', pos);
        if (end == std::string_view::npos) end = all.size();
        const std::string_view record = all.substr(pos, end - pos);
        // After the last record this is one past the end of the text, which ends the loop. It is
        // set before the checks so that each continue still moves on.
        pos = end + 1;
        if (record.empty() || record.size() > kMaxContactRecord) continue;
        const size_t sep = record.find("::");
        if (sep == std::string_view::npos) continue;
        // Copied into strings because a view into the text has no terminator of its own, and
        // Contact is given C strings.
        const std::string name(record.substr(0, sep));
        const std::string number(record.substr(sep + 2));
        if (number.size() <= kMaxContactNumber) list.AddContact(new Contact(name.c_str(), number.c_str()));
    }
}

bool Platform::SendSms(const std::string& number, const std::string& text) {
    return g_backend->sendSms(number, text);
}

void Platform::SendShareMessage(const std::string& first, const std::string& second,
                                const std::string& third) {
    g_backend->sendShareMessage(first, second, third);
}

bool Platform::IsWebAddress(const std::string& url) {
    // The comparison stops at the terminator, so an address shorter than the prefix just fails to
    // match.
    return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}

bool Platform::OpenWebView(const std::string& url) {
    if (!IsWebAddress(url)) return false;
    return g_backend->displayWebView(url);
}

void Platform::ShowWebView() {
    g_backend->showWebView();
}

void Platform::CloseWebView() {
    g_backend->hideWebView();
}

bool Platform::OpenUrlExternalBrowser(const std::string& url) {
    if (!IsWebAddress(url)) return false;
    return g_backend->openWebBrowser(url);
}

bool Platform::RunLocalNotificationService(const std::string& host, int port, long long uid) {
    return g_backend->runNotificationService(host, port, uid);
}

bool Platform::StopLocalNotificationService() {
    return g_backend->stopNotificationService();
}

bool Platform::SetLocalNotification(int seconds, const std::string& title, const std::string& text, int id) {
    return g_backend->runLocalNotification(seconds, title, text, id);
}

void Platform::OpenPhotoGallery() {
    g_backend->openImageGallery();
}

void Platform::PaygateSetCallback(engine::Layer* layer, PaygateRechargeHandler handler) {
    g_purchaseHandler.set(layer, handler);
}

void Platform::LoginSetCallback(engine::Layer* layer, PaygateLoginHandler handler) {
    g_loginHandler.set(layer, handler);
}

void Platform::PushPendingResult(PendingResult* entry) {
    // Ownership is taken at once, so an entry that finds the queue closed is deleted on return; it
    // is released only when it goes into the queue.
    std::unique_ptr<PendingResult> owned(entry);
    if (owned == nullptr) return;
    std::lock_guard<std::mutex> lock(g_pendingGate);
    if (g_pendingOpen) g_pending.Push(owned.release());
}

void Platform::StartResultDelivery() {
    {
        // The lock covers just the flag and is dropped before the scheduler is called. A result
        // pushed before the first frame simply waits in the queue.
        std::lock_guard<std::mutex> lock(g_pendingGate);
        g_pendingOpen = true;
    }
    engine::Director::getInstance()->getScheduler()->scheduleSelector(
        static_cast<engine::ScheduleSelector>(&ResultDelivery::deliver), ResultDelivery::instance(), 0,
        false);
}

void Platform::DeliverPendingResults() {
    PendingResult* entry = nullptr;
    // Runs until the queue is empty, so a result queued while a handler runs is delivered in the
    // same pass.
    while (g_pending.TryPop(entry)) {
        // The record dies at the end of this turn of the loop; a handler must copy what it wants
        // to keep.
        std::unique_ptr<PendingResult> owned(entry);
        if (owned->kind == PendingResult::Kind::Purchase)
            deliver(g_purchaseHandler, owned->recharge.get());
        else
            deliver(g_loginHandler, owned->login.get());
    }
}

void Platform::SetBackend(PlatformBackend* backend) {
    g_backend = backend != nullptr ? backend : &g_jniBackend;
}

PlatformBackend* Platform::GetBackend() {
    return g_backend;
}

void Platform::Reset() {
    {
        // The queue is closed before it is emptied; the other way round, a result pushed between
        // the two steps would stay behind and reach a handler registered later.
        std::lock_guard<std::mutex> lock(g_pendingGate);
        g_pendingOpen = false;
    }
    g_pending.ClearContainer();
    g_purchaseHandler.set(nullptr, nullptr);
    g_loginHandler.set(nullptr, nullptr);
}
