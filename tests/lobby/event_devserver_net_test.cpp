// The event page on the dev game server: the connect gives the address of a page the server
// serves over HTTPS, and the hub's event button shows it.

#include <httplib.h>

#include "LobbyEndToEnd.h"
#include "lobby/EventLayer.h"

namespace zolt::test {
namespace {

class EventDevServerTest : public LobbyEndToEndBase {};

TEST_F(EventDevServerTest, TheConnectGivesAnEventPageTheServerServesAndTheHubShowsIt) {
    ASSERT_TRUE(login());
    const std::string address = UserInfo::instance()->event_url();
    const std::string base = dev().httpBase();
    ASSERT_EQ(address.rfind(base + "/", 0), 0u) << address;

    httplib::SSLClient client("127.0.0.1", dev().httpPort());
    client.set_ca_cert_path(dev().caFile().c_str());
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    const httplib::Result page = client.Get(address.substr(base.size()));
    ASSERT_TRUE(page) << httplib::to_string(page.error());
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type").rfind("text/html", 0), 0u);

    SceneManager::instance()->ChangeScene(SCENE_RANKING);
    step(2);
    RankingLayer* hub = screen<RankingLayer>();
    ASSERT_NE(hub, nullptr);
    platform().clearCalls();
    hub->ButtonEventCallback(nullptr);
    EXPECT_EQ(findAll<EventLayer>(hub).size(), 1u);
    EXPECT_EQ(platform().calls(),
              (std::vector<std::string>{"DisplayWebView(" + address + "|opened)", "ShowWebView"}));
}

}  // namespace
}  // namespace zolt::test
