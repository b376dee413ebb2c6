/*
 * Supplies the data for a suite that loops over the bridge: platformAnswers gives the properties
 * to set first, and platformCalls gives the functions to run with their expected results. Each
 * result is reduced to a string, so one comparison covers booleans, output texts and calls that
 * return nothing. The expected answers hold only while the values from platformAnswers are set.
 */
#pragma once
// The bridge's nineteen calls as one table, run against the recording backend and, in the JVM
// suite, against the Java stand-in through JNI: the answers to set (the stand-in's property
// keys), each call's record in the stand-in's "name(arg|arg)" form and what the call gives.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shell/ContactsList.h"
#include "shell/Platform.h"

namespace zolt::test {

// One row of the table. The record describes a single Java call, so a suite that compares it has
// to empty the helper's record before running the row.
struct PlatformCall {
    const char* name;
    std::function<std::string()> run;  // the call's answer as text ("" for calls without one)
    std::string record;                // what the Java side records
    std::string answer;                // with the answers below
    std::string answerWithoutJava;     // when no Java method can be reached
};

// Unset keys answer null. The names are Chinese and Korean to check the text conversions.
inline std::vector<std::pair<std::string, std::string>> platformAnswers() {
    // In the contacts text "::" parts name from number and "||" parts one person from the next.
    // The GetContactsList row expects the same two people as "name=number;".
    return {{"deviceInfo", "model=desk&os=linux&"},
            {"imei", "356938035643809"},
            {"contacts", "张伟::13800000000||김민준::010-1234-5678"},
            {"login.reply", "none"},
            {"purchase.reply", "none"}};
}

inline std::string flag(bool ok) {
    return ok ? "true" : "false";
}

// Keeps an empty success apart from a failure: the first gives "true:" and the second "false:".
inline std::string withText(bool ok, const std::string& text) {
    return flag(ok) + ":" + text;
}

// The arguments reveal damage on the way to Java. 8589934593 is 2^33 + 1 and would arrive as 1 if
// cut to 32 bits, and the Chinese and Korean texts would change in a faulty conversion.
inline std::vector<PlatformCall> platformCalls() {
    return {
        {"GetDeviceInfoString",
         [] {
             std::string out;
             const bool ok = Platform::GetDeviceInfoString(out);
             return withText(ok, out);
         },
         "getDeviceInfoString", "true:model=desk&os=linux&", "false:"},
        {"PaygateLogin", [] { Platform::PaygateLogin(); return std::string(); }, "paygateLogin", "", ""},
        {"PaygateUserCenter", [] { Platform::PaygateUserCenter(); return std::string(); }, "paygateUserCenter", "",
         ""},
        {"PaygateRecharge", [] { Platform::PaygateRecharge(8589934593LL, 600); return std::string(); },
         "paygateRecharge(8589934593|600)", "", ""},
        {"GetImei",
         [] {
             // The old text must be gone after the call even when it fails: the expected "false:"
             // has nothing after the colon.
             std::string out = "stale";
             const bool ok = Platform::GetImei(out);
             return withText(ok, out);
         },
         "getImei", "true:356938035643809", "false:"},
        {"GetPhoneNumber",  // answers null
         [] {
             // A null from Java counts as a success with an empty text, so "true:" is expected
             // here, and the stale value has to be cleared as well.
             std::string out = "stale";
             const bool ok = Platform::GetPhoneNumber(out);
             return withText(ok, out);
         },
         "getPhoneNumber", "true:", "false:"},
        {"StartCrawlContactsList", [] { Platform::StartCrawlContactsList(); return std::string(); },
         "startCrawlContactsList", "", ""},
        {"CheckCrawlFinished", [] { return flag(Platform::CheckCrawlFinished()); }, "isContactsCrawlFinished",
         "true", "false"},
        {"GetContactsList",
         [] {
             // Without Java the list stays empty, so the loop adds nothing and the answer is "".
             ContactsList list;
             Platform::GetContactsList(list);
             std::string text;
             for (Contact* c : list.getListVector()) {
                 text += c->name + "=" + c->number + ";";
                 // The contacts taken from the list belong to the caller, so each is deleted once
                 // its text has been copied.
                 delete c;
             }
             return text;
         },
         "getCrawledContactsList", "张伟=13800000000;김민준=010-1234-5678;", ""},
        {"SendSms", [] { return flag(Platform::SendSms("13800000000", "你好 & 안녕 100%")); },
         "sendSms(13800000000|你好 & 안녕 100%)", "true", "false"},
        {"SendShareMessage",
         [] {
             // The call returns nothing, so the record alone shows whether the three arguments
             // arrived in order.
             Platform::SendShareMessage("一", "二", "https://127.0.0.1:18443/download");
             return std::string();
         },
         "sendShareMessage(一|二|https://127.0.0.1:18443/download)", "", ""},
        {"OpenWebView", [] { return flag(Platform::OpenWebView("https://127.0.0.1/notice?id=3")); },
         "DisplayWebView(https://127.0.0.1/notice?id=3|opened)", "true", "false"},
        {"ShowWebView", [] { Platform::ShowWebView(); return std::string(); }, "ShowWebView", "", ""},
        {"CloseWebView", [] { Platform::CloseWebView(); return std::string(); }, "HideWebView", "", ""},
        {"OpenUrlExternalBrowser", [] { return flag(Platform::OpenUrlExternalBrowser("HTTP://127.0.0.1/update")); },
         "OpenWebBrowser(HTTP://127.0.0.1/update|opened)", "true", "false"},
        {"RunLocalNotificationService",
         [] { return flag(Platform::RunLocalNotificationService("127.0.0.1", 18000, 8589934593LL)); },
         "runNotificationService(127.0.0.1|18000|8589934593)", "true", "false"},
        {"StopLocalNotificationService", [] { return flag(Platform::StopLocalNotificationService()); },
         "stopNotificationService", "true", "false"},
        {"SetLocalNotification", [] { return flag(Platform::SetLocalNotification(14400, "하트", "满了", 1)); },
         "runLocalNotification(14400|하트|满了|1)", "true", "false"},
        {"OpenPhotoGallery", [] { Platform::OpenPhotoGallery(); return std::string(); }, "openImageGallery", "",
         ""},
    };
}

}  // namespace zolt::test
