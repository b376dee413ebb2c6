/*
 * Posts the start-up check as soon as the node is initialised and turns the reply into the next
 * step. A non-empty 2xx body is parsed into the PreGameCheckInfo held by UserInfo; if it reports
 * maintenance, the scene changes and nothing else starts. Otherwise MobileNetwork is initialised
 * with the held host and port before Migration takes over. A failed request follows this second
 * path too, using whatever the held answer contains.
 */
#include "shell/PreGameCheckDirector.h"

#include <cstdlib>
#include <string>

#include "engine/services/HttpClient.h"
#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"
#include "foundation/UriParser.h"
#include "net/MobileNetwork.h"
#include "shell/Endpoints.h"
#include "shell/FormEncoding.h"
#include "shell/Migration.h"
#include "shell/Platform.h"
#include "shell/SceneManager.h"
#include "shell/UserInfo.h"

namespace {

// Marks a value the body did not carry.
const char kAbsent[] = "\x01";

// Only the first character counts: "1" and "10" are true, while "0", "true" and an empty value are
// false.
bool IsSet(const std::string& value) {
    return !value.empty() && value[0] == '1';
}

}  // namespace

PreGameCheckDirector* PreGameCheckDirector::create() {
    return engine::createDefault<PreGameCheckDirector>();
}

bool PreGameCheckDirector::init() {
    if (!engine::Node::init()) return false;
    SendPreGameCheckRequest();
    return true;
}

std::string PreGameCheckDirector::MakeRequestBody() {
    std::string imei, device;
    Platform::GetImei(imei);
    Platform::GetDeviceInfoString(device);
    std::string body = "version=" + std::to_string(Migration::GetGameVersion()) +
                       "&imei=" + PercentEncode(imei) +
                       "&pg_channel=" + std::to_string(Migration::GetPGChannel()) +
                       "&login_channel=" + std::to_string(Migration::GetLoginChannel()) + "&";
    // The device text is appended unencoded after the trailing "&", so it has to bring its own
    // key=value form. An empty text leaves the body ending in "&".
    return body + device;
}

void PreGameCheckDirector::SendPreGameCheckRequest() {
    auto* request = new engine::HttpRequest();
    request->setUrl(GetPreGameCheckURL().c_str());
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setResponseCallback(this, static_cast<engine::HttpResponseSelector>(
                                           &PreGameCheckDirector::SendPreGameCheckRequestCallback));
    const std::string body = MakeRequestBody();
    request->setRequestData(body.data(), body.size());
    engine::HttpClient::getInstance()->send(request);
    request->release();
}

void PreGameCheckDirector::SendPreGameCheckRequestCallback(engine::HttpClient*,
                                                           engine::HttpResponse* response) {
    // A null response counts as code 0 without data, so it takes the same route as a failed
    // request.
    const long code = response ? response->getResponseCode() : 0;
    std::vector<char>* data = response ? response->getResponseData() : nullptr;
    // Only a successful answer is read; anything else keeps the held answer.
    if (data && !data->empty() && code >= 200 && code < 300) {
        InitPreGameCheckInfo(data->data(), data->size());
        // Tested only after a fresh answer has been parsed, so a maintenance flag held from
        // earlier does not stop a failed check from going on.
        if (UserInfo::instance()->pre_game_check_info().maintenance) {
            SceneManager::instance()->ChangeScene(SCENE_MAINTENANCE);
            return;
        }
    }
    const PreGameCheckInfo& info = UserInfo::instance()->pre_game_check_info();
    CSingleton<MobileNetwork>::Get()->Init(info.host.c_str(), info.port, ZoltNetworkErrorCallbackFunc);
    Migration::instance()->InitVersionInfo();
}

void PreGameCheckDirector::InitPreGameCheckInfo(const char* body, size_t length) {
    ParsePreGameCheckAnswer(body, length, UserInfo::instance()->pre_game_check_info());
}

void PreGameCheckDirector::ParsePreGameCheckAnswer(const char* body, size_t length, PreGameCheckInfo& info) {
    UriParser parser(body, static_cast<unsigned>(length));
    std::string values[7];
    for (std::string& v : values) {
        // The marker goes in before each read so that a value missing from the body can be told
        // from one that is present but empty.
        v = kAbsent;
        parser.GetValueSequentially(v);
    }
    auto has = [&](int i) { return values[i] != kAbsent; };
    // atoi gives 0 for text that is not a number, so a present but malformed version replaces the
    // held one with 0.
    if (has(0)) info.server_major = static_cast<uint32_t>(std::atoi(values[0].c_str()));
    if (has(1)) info.server_minor = static_cast<uint32_t>(std::atoi(values[1].c_str()));
    if (has(2)) info.enforce_update = IsSet(values[2]);
    if (has(3)) info.maintenance = IsSet(values[3]);
    if (has(4) && !values[4].empty()) info.host = values[4];
    if (has(5)) {
        // The range is checked on the wide type before narrowing: 70000 is refused here, whereas a
        // direct cast to uint16_t would turn it into 4464.
        const long port = std::atol(values[5].c_str());
        if (port >= 1 && port <= 65535) info.port = static_cast<uint16_t>(port);
    }
    if (has(6)) info.minor_update = IsSet(values[6]);
}
