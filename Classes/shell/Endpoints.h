#pragma once
// Addresses of the HTTP endpoints. Each is a server part ("scheme://host[:port]", a build setting
// that an environment variable of the same name overrides) and a fixed path. The first call of
// any getter reads the settings; every call hands the configured extra trust anchors
// (ZOLT_SERVER_CA_FILE) to the HTTP client.

#include <string>

// Payment gateway: purchase confirmation of the build's sales channel.
std::string GetPGSyncURL();
// Payment gateway: session check of the channel's login.
std::string GetPGLoginSyncURL();
// Log server: one record, and the log dump.
std::string GetLoggerURL();
std::string GetLoggerDumpURL();
// Start-up server: the version and server check before login.
std::string GetPreGameCheckURL();
// Download link of the build's sales channel.
std::string GetUpdateURL();
// Pages on the download-link server: the maintenance notice (in-app web view), the terms of use
// and the customer service (external browser).
std::string GetMaintenanceURL();
std::string GetAgreementURL();
std::string GetCustomerServiceURL();

namespace endpoints {

enum Server { kPayment, kLog, kStartup, kDownload, kServerCount };

// The server part in use; ZOLT_SERVER_CA_FILE's value ("" for none).
const std::string& ServerBase(Server server);
const std::string& CaFile();

// True for "https://host[:port]" and for "http://127.0.0.1[:port]": plain HTTP only to a local
// server, since the answers decide where the client connects and what it sends.
bool IsAllowedServer(const std::string& base);

// Reads the settings again (the environment may have changed); for tests.
void Reload();

}  // namespace endpoints
