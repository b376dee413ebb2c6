#pragma once
// The native side of the bridge to the Java application: device data, the address book, SMS and
// sharing, web views, notifications and the payment channel. Every call goes to the installed
// PlatformBackend (the JNI one by default); a call that cannot reach Java does nothing and
// answers false. Main thread only, except PushPendingResult.
//
// The payment channel's login and purchase answer later, on a Java thread: the result is queued
// there and delivered on the main thread, once, to the handler registered for its kind. The
// queue is open from the launch to the application's end; the Java side never reaches the engine.

#include <memory>
#include <string>

#include "engine/nodes/Layer.h"
#include "shell/ContactsList.h"

class PlatformBackend;

class Platform {
public:
    Platform() = delete;

    struct PaygateRechargeResult {
        long long value = 0;  // from the Java side; not used by the game
        std::string order_id;
        bool ok = false;
    };

    // Never logged: the password is the channel's password or token.
    struct PaygateLoginResult {
        std::string user_id;
        std::string password;
        bool ok = false;
    };

    using PaygateRechargeHandler = void (engine::Layer::*)(PaygateRechargeResult*);
    using PaygateLoginHandler = void (engine::Layer::*)(PaygateLoginResult*);

    // One result from the Java side waiting for the main thread.
    struct PendingResult {
        enum class Kind { Purchase, Login };
        explicit PendingResult(PaygateRechargeResult result);
        explicit PendingResult(PaygateLoginResult result);

        Kind kind;
        std::unique_ptr<PaygateRechargeResult> recharge;
        std::unique_ptr<PaygateLoginResult> login;
    };

    // ---- Calls into Java.
    static bool GetDeviceInfoString(std::string& out);
    static void PaygateLogin();
    static void PaygateUserCenter();
    static void PaygateRecharge(long long uid, int amount);
    static bool GetImei(std::string& out);
    static bool GetPhoneNumber(std::string& out);
    static void StartCrawlContactsList();
    static bool CheckCrawlFinished();
    // Appends the crawled contacts to the list; a failed call or an empty text leaves it as it is.
    static void GetContactsList(ContactsList& list);
    static bool SendSms(const std::string& number, const std::string& text);
    static void SendShareMessage(const std::string& first, const std::string& second,
                                 const std::string& third);
    // Only http and https addresses are passed on; any other gives false.
    static bool OpenWebView(const std::string& url);
    static void ShowWebView();
    static void CloseWebView();
    // Only http and https addresses are passed on; any other gives false.
    static bool OpenUrlExternalBrowser(const std::string& url);
    static bool RunLocalNotificationService(const std::string& host, int port, long long uid);
    static bool StopLocalNotificationService();
    static bool SetLocalNotification(int seconds, const std::string& title, const std::string& text, int id);
    static void OpenPhotoGallery();

    // Reads the crawl's text: records separated by runs of '|'; each record of at most 255
    // characters is "name::number" (split at the first "::"), taken when the number has at most
    // 64 characters. Every taken record becomes a pooled Contact appended to the list.
    static void ParseContactsList(const std::string& text, ContactsList& list);

    // True for addresses starting "http://" or "https://" (any letter case).
    static bool IsWebAddress(const std::string& url);

    // ---- Result handlers (main thread). The layer is retained until its handler has run; a
    // registration still pending is replaced and its layer released. A null layer or handler
    // only clears the slot.
    static void PaygateSetCallback(engine::Layer* layer, PaygateRechargeHandler handler);
    static void LoginSetCallback(engine::Layer* layer, PaygateLoginHandler handler);

    template <class L>
    static void PaygateSetCallback(L* layer, void (L::*handler)(PaygateRechargeResult*)) {
        PaygateSetCallback(static_cast<engine::Layer*>(layer), static_cast<PaygateRechargeHandler>(handler));
    }
    template <class L>
    static void LoginSetCallback(L* layer, void (L::*handler)(PaygateLoginResult*)) {
        LoginSetCallback(static_cast<engine::Layer*>(layer), static_cast<PaygateLoginHandler>(handler));
    }

    // ---- Results. Any thread: takes the entry over and queues it while the queue is open;
    // otherwise (before the launch, after the end) deletes it. Touches nothing but the queue.
    static void PushPendingResult(PendingResult* entry);
    // Main thread, at launch: opens the queue and hooks DeliverPendingResults into every frame
    // of the director (timer phase) until the director is reset.
    static void StartResultDelivery();
    // Main thread: delivers every queued result in arrival order. Each takes the handler of its
    // kind out of its slot, calls it and releases its layer; a result without a handler is
    // dropped. Every record is deleted afterwards.
    static void DeliverPendingResults();

    // ---- Seams.
    // Not owned; null restores the JNI backend.
    static void SetBackend(PlatformBackend* backend);
    static PlatformBackend* GetBackend();
    // Closes the queue, so that later results are dropped, and drops queued results and both
    // registrations (releasing their layers): the application's end, and tests.
    static void Reset();
};
