#pragma once
// The default platform backend: each call looks up one static method of the Java helper class
// "org/dovrakit/lib/DovrakitHelper" through the engine's JNI support and calls it. Every local
// reference made for a call (the class, argument strings, a returned string) is deleted before
// the call returns; returned strings are copied. Without a Java VM every look-up fails and every
// call answers false.

#include <string>

#include "shell/PlatformBackend.h"

// The plain bridge functions behind the IMEI, phone-number and contacts getters and the SMS
// call; false when the Java method could not be called.
bool GetImeiJni(std::string& out);
bool GetPhoneNumberJni(std::string& out);
bool GetContactsList_Jni(std::string& out);
bool SendSms_Jni(const std::string& number, const std::string& text);

class JniPlatformBackend : public PlatformBackend {
public:
    // The JNI class path of the Java helper class.
    static const char* const kHelperClass;

    bool getDeviceInfoString(std::string& out) override;
    bool paygateLogin() override;
    bool paygateUserCenter() override;
    bool paygateRecharge(long long uid, int amount) override;
    bool getImei(std::string& out) override { return GetImeiJni(out); }
    bool getPhoneNumber(std::string& out) override { return GetPhoneNumberJni(out); }
    bool startCrawlContactsList() override;
    bool isContactsCrawlFinished(bool& finished) override;
    bool getCrawledContactsList(std::string& out) override { return GetContactsList_Jni(out); }
    bool sendSms(const std::string& number, const std::string& text) override {
        return SendSms_Jni(number, text);
    }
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
};
