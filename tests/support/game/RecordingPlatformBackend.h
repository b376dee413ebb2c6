#pragma once
// A platform backend for tests that behaves like the Java stand-in class: every call is recorded
// as "name" or "name(arg|arg...)", getters answer from a map with the stand-in's property keys
// (deviceInfo, imei, phoneNumber, contacts; a missing key answers ""), and the payment channel's
// login and purchase queue their result as the Java side would (keys login.userId,
// login.password, login.ok, purchase.value, purchase.orderId, purchase.ok; login.reply or
// purchase.reply "none" suppresses the answer; purchase.orderId "auto" issues
// "desk-<uid>-<amount>-<n>", n counting from 1 per backend). One table of expected calls serves
// both.

#include <map>
#include <string>
#include <vector>

#include "shell/PlatformBackend.h"

namespace zolt::test {

class RecordingPlatformBackend : public PlatformBackend {
public:
    // Null removes the key.
    void setAnswer(const std::string& key, const char* value);
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Forgets answers, calls and the crawl state.
    void reset();

    bool getDeviceInfoString(std::string& out) override;
    bool paygateLogin() override;
    bool paygateUserCenter() override;
    bool paygateRecharge(long long uid, int amount) override;
    bool getImei(std::string& out) override;
    bool getPhoneNumber(std::string& out) override;
    bool startCrawlContactsList() override;
    bool isContactsCrawlFinished(bool& finished) override;
    bool getCrawledContactsList(std::string& out) override;
    bool sendSms(const std::string& number, const std::string& text) override;
    bool sendShareMessage(const std::string& first, const std::string& second,
                          const std::string& third) override;
    bool displayWebView(const std::string& url) override;
    bool showWebView() override;
    bool hideWebView() override;
    bool openWebBrowser(const std::string& url) override;
    bool runNotificationService(const std::string& host, int port, long long uid) override;
    bool stopNotificationService() override;
    bool runLocalNotification(int seconds, const std::string& title, const std::string& text,
                              int id) override;
    bool openImageGallery() override;

private:
    void record(const std::string& name, const std::vector<std::string>& args = {});
    bool answer(const std::string& key, std::string& out) const;
    std::string property(const std::string& key) const;

    std::map<std::string, std::string> answers_;
    std::vector<std::string> calls_;
    bool crawlStarted_ = false;
    int orders_ = 0;  // order ids issued for "auto"
};

}  // namespace zolt::test
