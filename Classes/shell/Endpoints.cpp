/*
 * Builds each endpoint URL by joining a configured server part to a fixed path. The settings live
 * in one static object that current() fills on first use and Reload() fills again. Every URL
 * getter goes through url(), which also passes a configured CA file to the HTTP client, so a
 * caller that asks for its URL just before sending has the client prepared. Server parts from the
 * environment must pass IsAllowedServer before they replace the built ones.
 */
#include "shell/Endpoints.h"

#include <cctype>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/services/HttpClient.h"
#include "protocol_zolt/info.pb.h"

#ifndef ZOLT_SERVER_PAYMENT
#define ZOLT_SERVER_PAYMENT "https://127.0.0.1:18443"
#endif
#ifndef ZOLT_SERVER_LOG
#define ZOLT_SERVER_LOG "https://127.0.0.1:18443"
#endif
#ifndef ZOLT_SERVER_STARTUP
#define ZOLT_SERVER_STARTUP "https://127.0.0.1:18443"
#endif
#ifndef ZOLT_SERVER_DOWNLOAD
#define ZOLT_SERVER_DOWNLOAD "https://127.0.0.1:18443"
#endif
#ifndef ZOLT_SERVER_CA_FILE
#define ZOLT_SERVER_CA_FILE ""
#endif

namespace {

// Paths by bi::ChannelType.
const char* const kPGSyncPaths[bi::ChannelType_ARRAYSIZE] = {
    "/general/confirm", "/dpay/confirm",     "/anzhi/confirm",  "/dangle/confirm",   "/uc/confirm",
    "/ndoo/confirm",    "/appchina/confirm", "/alipay/confirm", "/unionpay/confirm",
};
// Indexed by channel like the table above, so a new channel needs an entry at the same position in
// both.
const char* const kUpdatePaths[bi::ChannelType_ARRAYSIZE] = {
    "/zolt", "/zolt91", "/zoltaz", "/zoltdcn", "/zoltuc", "/zoltndoo", "/zoltac", "/zoltal", "/zoltuni",
};
// The build is made for one sales channel.
constexpr int kChannel = bi::kChannelUC;

struct Setting {
    const char* name;
    const char* built;
};
// The order must follow endpoints::Server, because load() and url() use the enum value as the
// index.
const Setting kServers[endpoints::kServerCount] = {
    {"ZOLT_SERVER_PAYMENT", ZOLT_SERVER_PAYMENT},
    {"ZOLT_SERVER_LOG", ZOLT_SERVER_LOG},
    {"ZOLT_SERVER_STARTUP", ZOLT_SERVER_STARTUP},
    {"ZOLT_SERVER_DOWNLOAD", ZOLT_SERVER_DOWNLOAD},
};

struct Settings {
    bool loaded = false;
    std::string servers[endpoints::kServerCount];
    std::string caFile;
};

Settings& settings() {
    static Settings s;
    return s;
}

void load(Settings& s) {
    for (int i = 0; i < endpoints::kServerCount; ++i) {
        // The built value goes in first, so an unset, empty or refused variable leaves it in
        // force.
        s.servers[i] = kServers[i].built;
        const char* env = std::getenv(kServers[i].name);
        if (env == nullptr || *env == '\0') continue;
        if (endpoints::IsAllowedServer(env)) {
            s.servers[i] = env;
        } else {
            engine::log("%s=%s is not https://host[:port] (or http://127.0.0.1[:port]); using %s",
                        kServers[i].name, env, kServers[i].built);
        }
    }
    const char* ca = std::getenv("ZOLT_SERVER_CA_FILE");
    // Unlike the server variables, this one replaces the built value whenever it is set, even to
    // an empty string.
    s.caFile = ca != nullptr ? ca : ZOLT_SERVER_CA_FILE;
    s.loaded = true;
}

const Settings& current() {
    Settings& s = settings();
    if (!s.loaded) load(s);
    return s;
}

std::string url(endpoints::Server server, const char* path) {
    const Settings& s = current();
    // The client may have been re-created since the last call (engine reset).
    if (!s.caFile.empty()) engine::HttpClient::getInstance()->setCaFile(s.caFile);
    return s.servers[server] + path;
}

// Accepts one to five digits with a value of 1 to 65535: "65535" passes, "65536" and "0" do not.
// The length limit also keeps strtol far from overflow.
bool isPort(const std::string& text) {
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    long port = std::strtol(text.c_str(), nullptr, 10);
    return port >= 1 && port <= 65535;
}

// Letters, digits, dots and hyphens only, so a path, a query or a user part before '@' makes the
// server part invalid.
bool isHost(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    return true;
}

}  // namespace

std::string GetPGSyncURL() {
    return url(endpoints::kPayment, kPGSyncPaths[kChannel]);
}
std::string GetPGLoginSyncURL() {
    // This path is fixed and does not follow kChannel.
    return url(endpoints::kPayment, "/uc/sid_info");
}
std::string GetLoggerURL() {
    return url(endpoints::kLog, "/zolt/log");
}
std::string GetLoggerDumpURL() {
    return url(endpoints::kLog, "/zolt/log_dump");
}
std::string GetPreGameCheckURL() {
    return url(endpoints::kStartup, "/zolt/init");
}
std::string GetUpdateURL() {
    return url(endpoints::kDownload, kUpdatePaths[kChannel]);
}
std::string GetMaintenanceURL() {
    return url(endpoints::kDownload, "/maintenance");
}
std::string GetAgreementURL() {
    return url(endpoints::kDownload, "/agree");
}
std::string GetCustomerServiceURL() {
    return url(endpoints::kDownload, "/cs");
}

namespace endpoints {

// The reference points into the shared settings, so its text changes when Reload() runs; copy it
// to keep the old value.
const std::string& ServerBase(Server server) {
    return current().servers[server];
}
const std::string& CaFile() {
    return current().caFile;
}

bool IsAllowedServer(const std::string& base) {
    std::string rest;
    bool plain = false;
    // compare clamps the range to the string's length, so a base shorter than the prefix simply
    // fails to match.
    if (base.compare(0, 8, "https://") == 0) {
        rest = base.substr(8);
    } else if (base.compare(0, 7, "http://") == 0) {
        rest = base.substr(7);
        plain = true;
    } else {
        return false;
    }
    std::string host = rest;
    size_t colon = rest.find(':');
    if (colon != std::string::npos) {
        host = rest.substr(0, colon);
        if (!isPort(rest.substr(colon + 1))) return false;
    }
    if (!isHost(host)) return false;
    return !plain || host == "127.0.0.1";
}

void Reload() {
    load(settings());
}

}  // namespace endpoints
