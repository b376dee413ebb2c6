#pragma once
// The calls the game makes into the Java side, one per static method of the Java helper class.
// Platform routes every call through the installed backend: the JNI backend by default, a
// recording one in tests. Each call answers false when the method could not be reached (no VM,
// a missing method, a Java exception); a getter then leaves `out` empty. A getter whose Java
// method answered null gives "" and true.

#include <string>

class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;

    virtual bool getDeviceInfoString(std::string& out) = 0;
    virtual bool paygateLogin() = 0;
    virtual bool paygateUserCenter() = 0;
    virtual bool paygateRecharge(long long uid, int amount) = 0;
    virtual bool getImei(std::string& out) = 0;
    virtual bool getPhoneNumber(std::string& out) = 0;
    virtual bool startCrawlContactsList() = 0;
    // `finished` is the Java answer; the result says whether the call was made.
    virtual bool isContactsCrawlFinished(bool& finished) = 0;
    virtual bool getCrawledContactsList(std::string& out) = 0;
    virtual bool sendSms(const std::string& number, const std::string& text) = 0;
    virtual bool sendShareMessage(const std::string& first, const std::string& second,
                                  const std::string& third) = 0;
    virtual bool displayWebView(const std::string& url) = 0;
    virtual bool showWebView() = 0;
    virtual bool hideWebView() = 0;
    virtual bool openWebBrowser(const std::string& url) = 0;
    virtual bool runNotificationService(const std::string& host, int port, long long uid) = 0;
    virtual bool stopNotificationService() = 0;
    virtual bool runLocalNotification(int seconds, const std::string& title, const std::string& text,
                                      int id) = 0;
    virtual bool openImageGallery() = 0;
};
