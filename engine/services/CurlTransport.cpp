/*
 * Runs one HTTP transfer per perform() call on a fresh libcurl easy handle, blocking until it
 * ends. The received body and header bytes go through appendTo() straight into the result, while
 * progress() polls the caller's cancel flag. The result keeps apart whether the transfer completed
 * and which status came back, so a 404 is a completed transfer.
 */
#include <curl/curl.h>

#include <mutex>

#include "engine/services/HttpTransport.h"

namespace engine {
namespace {

size_t appendTo(char* data, size_t size, size_t count, void* userdata) {
    auto* out = static_cast<std::vector<char>*>(userdata);
    out->insert(out->end(), data, data + size * count);
    // libcurl treats a count other than the one it passed as a write error and aborts.
    return size * count;
}

int progress(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero return makes libcurl abort the transfer, which then comes back as not completed.
    return static_cast<const std::atomic<bool>*>(userdata)->load() ? 1 : 0;
}

class CurlTransport : public HttpTransport {
public:
    CurlTransport() {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }

    HttpResult perform(const HttpTransfer& t, const std::atomic<bool>& cancel) override {
        HttpResult result;
        CURL* curl = curl_easy_init();
        if (curl == nullptr) {
            result.error = "curl_easy_init failed";
            return result;
        }
        char error[CURL_ERROR_SIZE] = {0};
        curl_slist* headers = nullptr;
        bool hasContentType = false;
        for (const auto& h : t.headers) {
            headers = curl_slist_append(headers, h.c_str());
            // The comparison ignores case, so "content-type: text/plain" also keeps the form
            // default out.
            if (h.size() >= 13 && curl_strnequal(h.c_str(), "Content-Type:", 13)) hasContentType = true;
        }
        if (t.post && !hasContentType) {
            headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
        }
        // "Expect: 100-continue" would add a round trip for larger bodies.
        if (t.post) headers = curl_slist_append(headers, "Expect:");

        curl_easy_setopt(curl, CURLOPT_URL, t.url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!t.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, t.caFile.c_str());
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, t.connectTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, t.totalTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendTo);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendTo);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &result.headers);
        // libcurl calls the progress function only with this set to 0; otherwise cancel would go
        // unnoticed.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancel);
        if (t.post) {
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            // An empty body still needs a buffer: without one libcurl would read the body from stdin.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, t.body.empty() ? "" : t.body.data());
            // libcurl does not copy the body, so t must stay unchanged until the transfer is over;
            // the explicit size lets the body contain zero bytes.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        } else {
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        }
        if (headers != nullptr) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

        const CURLcode rc = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        // libcurl reports 0 when no response arrived; that becomes -1. A time-out in the middle of
        // a body can still leave 200 here with completed false.
        result.status = status > 0 ? status : -1;
        result.completed = rc == CURLE_OK;
        if (rc != CURLE_OK) result.error = error[0] != '\0' ? error : curl_easy_strerror(rc);

        // The handle refers to the list without copying it, so it may be freed only after the
        // transfer.
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        return result;
    }
};

}  // namespace

std::unique_ptr<HttpTransport> makeCurlTransport() {
    return std::make_unique<CurlTransport>();
}

}  // namespace engine
