/*
 * Turns a channel user id into a login-sync POST and turns the reply back into a login result.
 * PostLoginSync builds the body with MakeLoginSyncBody and sends it; the caller's selector later
 * passes the response to ReadLoginSyncAnswer. No state is kept between the calls.
 */
#include "entry/LoginSync.h"

#include <vector>

#include "engine/services/HttpClient.h"
#include "engine/services/HttpResponse.h"
#include "foundation/CharBufferStream.h"
#include "foundation/UriParser.h"
#include "shell/Endpoints.h"
#include "shell/FormEncoding.h"

bool MakeLoginSyncBody(const std::string& channel_id, std::string* body) {
    const std::string encoded = PercentEncode(channel_id);
    const std::string key = "sid=";
    // Counted on the encoded id, which can be longer than the raw one. For the id "abc" this is 4
    // + 3 + 1 = 8, the buffer holds 9 and the body is "sid=abc&".
    const size_t length = key.size() + encoded.size() + 1;
    // Room for the terminator the stream keeps.
    std::vector<char> buffer(length + 1, '\0');
    CCharBufferStream stream(buffer.data(), static_cast<unsigned>(buffer.size()), true);
    stream << key.c_str() << encoded.c_str() << "&";
    // A short write is caught here, before the caller's body is touched.
    if (stream.GetLength() != length) return false;
    body->assign(buffer.data(), length);
    return true;
}

bool PostLoginSync(engine::Ref* target, engine::HttpResponseSelector selector,
                   const std::string& channel_id) {
    std::string body;
    // Building the body first means a failure returns before a request exists to be released.
    if (!MakeLoginSyncBody(channel_id, &body)) return false;
    auto* request = new engine::HttpRequest();
    request->setUrl(GetPGLoginSyncURL().c_str());
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setResponseCallback(target, selector);
    request->setRequestData(body.data(), body.size());
    engine::HttpClient::getInstance()->send(request);
    // Gives up the reference that new gave this function.
    request->release();
    return true;
}

Platform::PaygateLoginResult ReadLoginSyncAnswer(engine::HttpResponse* response) {
    Platform::PaygateLoginResult result;
    if (!response || !response->isSucceed()) return result;
    const long code = response->getResponseCode();
    // Accepts 200 to 299; a redirect such as 302 counts as a failure.
    if (code < 200 || code >= 300) return result;
    const std::vector<char>* data = response->getResponseData();
    if (data->empty()) return result;
    UriParser parser(data->data(), static_cast<unsigned>(data->size()));
    // The values are read by position, so these two calls must keep their order.
    parser.GetValueSequentially(result.user_id);
    parser.GetValueSequentially(result.password);
    // Only the user id decides success; an empty password still gives ok.
    result.ok = !result.user_id.empty();
    return result;
}
