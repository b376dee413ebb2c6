/*
 * Exercises the platform bridge in both directions against the harness's recording backend.
 * Outgoing calls are compared with the exact record they leave there and with the answer prepared
 * for them; contact text is parsed into a list and checked by its rules. Incoming login and
 * purchase results are requested or pushed, then delivered to a ResultLayer when step() runs a
 * frame. A registration is good for one result and holds a reference on its layer, so the tests
 * count references as well as events. Delivery has to be started before the first step, which the
 * fixture does.
 */
#include "shell/Platform.h"

#include <string>
#include <vector>

#include "engine/jni/JniHelper.h"
#include "platform_calls.h"
#include "platform_result_layer.h"
#include "support/game/GameHarness.h"

namespace zolt::test {
namespace {

// Without StartResultDelivery the steps below would have nothing that hands pushed results to
// their handlers, so the fixture starts it once the harness is up.
class PlatformTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        Platform::StartResultDelivery();  // as the launch does
    }
};

TEST_F(PlatformTest, EveryCallReachesTheBackendInTheJavaSidesForm) {
    for (const auto& [key, value] : platformAnswers()) platform().setAnswer(key, value.c_str());
    for (const PlatformCall& call : platformCalls()) {
        SCOPED_TRACE(call.name);
        // The records of the previous call are dropped first, so the comparison below proves that
        // this call made exactly one record.
        platform().clearCalls();
        EXPECT_EQ(call.run(), call.answer);
        EXPECT_EQ(platform().calls(), std::vector<std::string>{call.record});
    }
}

TEST_F(PlatformTest, WithoutAJavaVmEveryCallAnswersFalseOrNothing) {
    // The null backend below leaves the bridge without Java only if the process has no VM either,
    // so the test stops here if one is set.
    ASSERT_EQ(engine::JniHelper::getJavaVM(), nullptr);
    Platform::SetBackend(nullptr);
    for (const PlatformCall& call : platformCalls()) {
        SCOPED_TRACE(call.name);
        EXPECT_EQ(call.run(), call.answerWithoutJava);
    }
    ContactsList list;
    // A contact on the stack: the list must neither gain an entry nor lose this one when there is
    // nobody to ask, and it must not delete what it holds.
    Contact kept("kept", "1");
    list.AddContact(&kept);
    Platform::GetContactsList(list);
    EXPECT_EQ(list.getListVector().size(), 1u);
    step(2);
}

TEST_F(PlatformTest, OnlyHttpAndHttpsAddressesAreOpened) {
    // The near misses matter most here: a leading space, a longer scheme that merely begins with
    // http, and https with a single slash are refused just like the foreign schemes and the empty
    // text.
    for (const char* url :
         {"javascript:alert(1)", "file:///data/data/app/x", "intent://scan#Intent;end",
          "data:text/html,<b>x</b>", "", " https://127.0.0.1/", "httpx://127.0.0.1/", "https:/x"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(Platform::OpenWebView(url));
        EXPECT_FALSE(Platform::OpenUrlExternalBrowser(url));
    }
    // Returning false is not enough: a refused address must not have reached the backend at all.
    EXPECT_TRUE(platform().calls().empty());
}

// Flattens the parsed list to text, one [name|number] per contact, so a whole case compares as one
// string. The contacts are deleted here because the list leaves them to its user.
std::string parse(const std::string& text) {
    ContactsList list;
    Platform::ParseContactsList(text, list);
    std::string out;
    for (Contact* c : list.getListVector()) {
        out += "[" + c->name + "|" + c->number + "]";
        delete c;
    }
    return out;
}

TEST_F(PlatformTest, ContactRecordsAreReadByTheBridgesRules) {
    const std::string name250(250, 'n');
    const std::string number64(64, '7');
    const struct {
        std::string text;
        std::string contacts;
    } cases[] = {
        {"Ann::111||Bob::222", "[Ann|111][Bob|222]"},
        {"Ann:111||Bob::222", "[Bob|222]"},
        {"||Ann::111||||Bob::222|", "[Ann|111][Bob|222]"},
        {"Ann::111|Bob::222", "[Ann|111][Bob|222]"},
        {"Ann::1::2", "[Ann|1::2]"},
        {"::5||Cid::", "[|5][Cid|]"},
        {name250 + "::123", "[" + name250 + "|123]"},    // 255 characters
        {name250 + "::1234", ""},                        // 256
        {"Dee::" + number64, "[Dee|" + number64 + "]"},  // a number of 64
        {"Dee::" + number64 + "8", ""},                  // 65
        {"|||", ""},
    };
    // A record splits at its first "::", so "Ann::1::2" gives the number "1::2", and a record
    // without "::" is skipped while its neighbours stay. The two length limits are separate: 250 +
    // 2 + 3 = 255 characters pass and 256 do not, while "Dee::" with 65 digits is only 70
    // characters long and still fails, on the number alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse(c.text), c.contacts);
    }
}

TEST_F(PlatformTest, CrawledContactsAreAppendedAndAnEmptyCrawlAddsNone) {
    ContactsList list;
    Contact first("first", "0");
    list.AddContact(&first);
    Platform::GetContactsList(list);  // no answer: ""
    ASSERT_EQ(list.getListVector().size(), 1u);

    platform().setAnswer("contacts", "Ann::111||Bob::222");
    Platform::GetContactsList(list);
    ASSERT_EQ(list.getListVector().size(), 3u);
    EXPECT_EQ(list.getListVector()[0], &first);
    EXPECT_EQ(list.getListVector()[2]->name, "Bob");
    // Only the two crawled contacts were allocated; entry 0 is the local variable above and must
    // not be deleted.
    delete list.getListVector()[1];
    delete list.getListVector()[2];
}

TEST_F(PlatformTest, AResultReachesItsHandlerOnceInTheNextFrameThenTheLayerIsReleased) {
    ResultLayer* layer = ResultLayer::make();
    const unsigned refs = layer->getReferenceCount();
    Platform::LoginSetCallback(layer, &ResultLayer::onLogin);
    Platform::PaygateSetCallback(layer, &ResultLayer::onPurchase);
    EXPECT_EQ(layer->getReferenceCount(), refs + 2);

    platform().setAnswer("login.userId", "sid-7");
    platform().setAnswer("login.password", "tok");
    platform().setAnswer("login.ok", "true");
    // No "purchase.ok" answer is set, which is why the purchase is expected as failed while the
    // login is ok.
    platform().setAnswer("purchase.orderId", "A-1");
    Platform::PaygateLogin();
    Platform::PaygateRecharge(5, 600);
    // Nothing may be delivered inside the call itself; the handlers first run in the next frame.
    EXPECT_TRUE(layer->events.empty());

    step();
    EXPECT_EQ(layer->events, (std::vector<std::string>{"login sid-7 tok ok", "purchase 600 A-1 failed"}));
    EXPECT_EQ(layer->getReferenceCount(), refs);

    // Both slots are empty now: further results are dropped.
    Platform::PaygateLogin();
    Platform::PaygateRecharge(5, 600);
    step(2);
    EXPECT_EQ(layer->events.size(), 2u);
    layer->release();
}

TEST_F(PlatformTest, AResultWithoutAHandlerIsDroppedNotKept) {
    // The bridge takes over the allocated result, so the test never deletes it, not even when it
    // is dropped.
    Platform::PushPendingResult(
        new Platform::PendingResult(Platform::PaygateRechargeResult{1, "early", true}));
    // This frame consumes the result while no handler is set. Registering before the step would
    // deliver it instead.
    step();
    ResultLayer* layer = ResultLayer::make();
    Platform::PaygateSetCallback(layer, &ResultLayer::onPurchase);
    step(2);
    EXPECT_TRUE(layer->events.empty());
    Platform::PushPendingResult(
        new Platform::PendingResult(Platform::PaygateRechargeResult{2, "later", true}));
    step();
    EXPECT_EQ(layer->events, std::vector<std::string>{"purchase 2 later ok"});
    layer->release();
}

TEST_F(PlatformTest, ANewRegistrationReplacesThePendingOneAndReleasesItsLayer) {
    ResultLayer* first = ResultLayer::make();
    ResultLayer* second = ResultLayer::make();
    // Both layers are made the same way, so one starting count serves for both.
    const unsigned refs = first->getReferenceCount();
    Platform::LoginSetCallback(first, &ResultLayer::onLogin);
    Platform::LoginSetCallback(second, &ResultLayer::onLogin);
    EXPECT_EQ(first->getReferenceCount(), refs);
    EXPECT_EQ(second->getReferenceCount(), refs + 1);

    Platform::PushPendingResult(new Platform::PendingResult(Platform::PaygateLoginResult{"u1", "p1", false}));
    // Both results fall into the same frame, but the first one uses up the registration, so u2
    // finds no handler and is dropped.
    Platform::PushPendingResult(new Platform::PendingResult(Platform::PaygateLoginResult{"u2", "p2", true}));
    step();
    EXPECT_TRUE(first->events.empty());
    EXPECT_EQ(second->events, std::vector<std::string>{"login u1 p1 failed"});
    EXPECT_EQ(second->getReferenceCount(), refs);
    first->release();
    second->release();
}

TEST_F(PlatformTest, AHandlerMayRegisterAgainAndResultsKeepTheirArrivalOrder) {
    ResultLayer* layer = ResultLayer::make();
    const unsigned refs = layer->getReferenceCount();
    // The handler fills its slot again while it runs. Without that, the second purchase of this
    // frame would be dropped like u2 in the test before.
    layer->registerAgain = true;
    Platform::LoginSetCallback(layer, &ResultLayer::onLogin);
    Platform::PaygateSetCallback(layer, &ResultLayer::onPurchase);
    Platform::PushPendingResult(new Platform::PendingResult(Platform::PaygateRechargeResult{1, "o1", true}));
    Platform::PushPendingResult(new Platform::PendingResult(Platform::PaygateLoginResult{"u", "p", true}));
    Platform::PushPendingResult(new Platform::PendingResult(Platform::PaygateRechargeResult{2, "o2", true}));
    step();
    EXPECT_EQ(layer->events,
              (std::vector<std::string>{"purchase 1 o1 ok", "login u p ok", "purchase 2 o2 ok"}));
    // Still registered for both kinds, holding one reference each.
    EXPECT_EQ(layer->getReferenceCount(), refs + 2);
    // Reset gives up the two open registrations and their references, leaving just the one the
    // test releases itself.
    Platform::Reset();
    EXPECT_EQ(layer->getReferenceCount(), refs);
    layer->release();
}

}  // namespace
}  // namespace zolt::test
