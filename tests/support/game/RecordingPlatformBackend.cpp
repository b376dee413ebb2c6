/*
 * Answers the game's platform calls from a table of strings and logs each call as one line of
 * text. Every override records first and then replies, so a call shows up in the log even when its
 * answer is suppressed. Getters read the table directly, while login and recharge build a result
 * and push it to Platform's pending queue before they return. All overrides return true; a missing
 * answer shows only as an empty string or a false ok.
 */
#include "support/game/RecordingPlatformBackend.h"

#include <strings.h>

#include <cstdlib>

#include "shell/Platform.h"

namespace zolt::test {

namespace {
// The Java stand-in's Boolean.parseBoolean.
bool parseBoolean(const std::string& text) {
    return strcasecmp(text.c_str(), "true") == 0;
}

// Nothing is opened; the word only goes into the log, so a test can see how Platform judged the
// address.
const char* verdict(const std::string& url) {
    return Platform::IsWebAddress(url) ? "opened" : "refused";
}
}  // namespace

void RecordingPlatformBackend::setAnswer(const std::string& key, const char* value) {
    // Null erases the key, while "" stores an empty answer. Most readers see no difference between
    // the two, since a missing key also reads as "".
    if (value == nullptr)
        answers_.erase(key);
    else
        answers_[key] = value;
}

// The order counter is left alone, so "auto" order ids do not repeat after a reset.
void RecordingPlatformBackend::reset() {
    answers_.clear();
    calls_.clear();
    crawlStarted_ = false;
}

// A call without arguments is logged without brackets, and sendSms with "12" and "hi" becomes
// "sendSms(12|hi)". A '|' inside an argument is not escaped.
void RecordingPlatformBackend::record(const std::string& name, const std::vector<std::string>& args) {
    if (args.empty()) {
        calls_.push_back(name);
        return;
    }
    std::string line = name + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) line += '|';
        line += args[i];
    }
    calls_.push_back(line + ")");
}

bool RecordingPlatformBackend::answer(const std::string& key, std::string& out) const {
    out = property(key);
    return true;
}

std::string RecordingPlatformBackend::property(const std::string& key) const {
    const auto it = answers_.find(key);
    return it != answers_.end() ? it->second : std::string();
}

bool RecordingPlatformBackend::getDeviceInfoString(std::string& out) {
    record("getDeviceInfoString");
    return answer("deviceInfo", out);
}

bool RecordingPlatformBackend::paygateLogin() {
    record("paygateLogin");
    // The call still succeeds; the caller just never gets a result, as when the login screen stays
    // unanswered.
    if (property("login.reply") == "none") return true;
    Platform::PaygateLoginResult result;
    result.user_id = property("login.userId");
    result.password = property("login.password");
    // With no login.ok set this is false, so the default reply is a failed login and a test has to
    // ask for success.
    result.ok = parseBoolean(property("login.ok"));
    // The queue is handed a raw pointer, and this class keeps no copy of it.
    Platform::PushPendingResult(new Platform::PendingResult(std::move(result)));
    return true;
}

bool RecordingPlatformBackend::paygateUserCenter() {
    record("paygateUserCenter");
    return true;
}

bool RecordingPlatformBackend::paygateRecharge(long long uid, int amount) {
    record("paygateRecharge", {std::to_string(uid), std::to_string(amount)});
    if (property("purchase.reply") == "none") return true;
    Platform::PaygateRechargeResult result;
    // The requested amount stands unless purchase.value holds a whole number, which lets a test
    // report a different value than was asked for.
    result.value = amount;
    const auto value = answers_.find("purchase.value");
    if (value != answers_.end()) {
        char* end = nullptr;
        const long long parsed = std::strtoll(value->second.c_str(), &end, 10);
        // Both checks are needed: empty text leaves end at the start, and "12x" stops at the x. In
        // either case the amount is kept.
        if (end != value->second.c_str() && *end == '\0') result.value = parsed;
    }
    result.order_id = property("purchase.orderId");
    // The counter rises only for "auto": uid 1001 buying 500 first gives "desk-1001-500-1".
    if (result.order_id == "auto")
        result.order_id =
            "desk-" + std::to_string(uid) + "-" + std::to_string(amount) + "-" + std::to_string(++orders_);
    result.ok = parseBoolean(property("purchase.ok"));
    Platform::PushPendingResult(new Platform::PendingResult(std::move(result)));
    return true;
}

bool RecordingPlatformBackend::getImei(std::string& out) {
    record("getImei");
    return answer("imei", out);
}

bool RecordingPlatformBackend::getPhoneNumber(std::string& out) {
    record("getPhoneNumber");
    return answer("phoneNumber", out);
}

bool RecordingPlatformBackend::startCrawlContactsList() {
    record("startCrawlContactsList");
    crawlStarted_ = true;
    return true;
}

bool RecordingPlatformBackend::isContactsCrawlFinished(bool& finished) {
    record("isContactsCrawlFinished");
    // The crawl counts as finished as soon as it has been started, so no waiting is simulated;
    // before that the answer is false.
    finished = crawlStarted_;
    return true;
}

bool RecordingPlatformBackend::getCrawledContactsList(std::string& out) {
    record("getCrawledContactsList");
    return answer("contacts", out);
}

bool RecordingPlatformBackend::sendSms(const std::string& number, const std::string& text) {
    record("sendSms", {number, text});
    return true;
}

bool RecordingPlatformBackend::sendShareMessage(const std::string& first, const std::string& second,
                                                const std::string& third) {
    record("sendShareMessage", {first, second, third});
    return true;
}

bool RecordingPlatformBackend::displayWebView(const std::string& url) {
    // The logged name is spelled with a capital, unlike the method, and expected calls must match
    // it exactly.
    record("DisplayWebView", {url, verdict(url)});
    return true;
}

bool RecordingPlatformBackend::showWebView() {
    record("ShowWebView");
    return true;
}

bool RecordingPlatformBackend::hideWebView() {
    record("HideWebView");
    return true;
}

bool RecordingPlatformBackend::openWebBrowser(const std::string& url) {
    record("OpenWebBrowser", {url, verdict(url)});
    return true;
}

bool RecordingPlatformBackend::runNotificationService(const std::string& host, int port, long long uid) {
    record("runNotificationService", {host, std::to_string(port), std::to_string(uid)});
    return true;
}

bool RecordingPlatformBackend::stopNotificationService() {
    record("stopNotificationService");
    return true;
}

bool RecordingPlatformBackend::runLocalNotification(int seconds, const std::string& title,
                                                    const std::string& text, int id) {
    record("runLocalNotification", {std::to_string(seconds), title, text, std::to_string(id)});
    return true;
}

bool RecordingPlatformBackend::openImageGallery() {
    record("openImageGallery");
    return true;
}

}  // namespace zolt::test
