// The two generic services of the shared records: their methods in order, the default failure
// of an operation without implementation, and the stub's forwarding to a channel.
#include <google/protobuf/service.h>
#include <google/protobuf/stubs/callback.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol_zolt/info.pb.h"

namespace {

using google::protobuf::Closure;
using google::protobuf::Message;
using google::protobuf::MethodDescriptor;
using google::protobuf::RpcController;

// Keeps the failure flag and the reason passed to SetFailed so that a test can read them after a
// call. RpcController is abstract, so the cancellation methods have to exist too, although they do
// nothing here.
class RecordingController : public RpcController {
 public:
  // Returns the controller to its initial state, so that it can serve another call.
  void Reset() override {
    failed_ = false;
    reason_.clear();
  }
  bool Failed() const override { return failed_; }
  std::string ErrorText() const override { return reason_; }
  void StartCancel() override {}
  void SetFailed(const std::string& reason) override {
    failed_ = true;
    reason_ = reason;
  }
  bool IsCanceled() const override { return false; }
  // The closure is neither stored nor run, which fits a controller that never reports a
  // cancellation.
  void NotifyOnCancel(Closure*) override {}

 private:
  bool failed_ = false;
  std::string reason_;
};

// Stands in for a transport: it notes each call and completes it at once, without filling the
// response or touching the controller.
class RecordingChannel : public google::protobuf::RpcChannel {
 public:
  void CallMethod(const MethodDescriptor* method, RpcController*, const Message* request, Message* response,
                  Closure* done) override {
    // The method's full name includes its service, so one channel can serve several stubs and the
    // records still tell them apart.
    calls.push_back(method->full_name() + "(" + request->GetTypeName() + ") -> " + response->GetTypeName());
    // Callers may pass no completion. A closure from NewCallback deletes itself after running, so
    // it must be run once and not touched afterwards.
    if (done != nullptr) done->Run();
  }
  std::vector<std::string> calls;
};

// Overrides nothing, so each operation falls through to the generated default, which reports it as
// not implemented. The manager class below works the same way.
class UnimplementedGameServer : public bi::GameServerService {};
class UnimplementedManagerServer : public bi::ManagerServerService {};

// Target for a completion callback: NewCallback takes an object and a member function without
// arguments, and `runs` shows how often it was called.
struct Counter {
  int runs = 0;
  void Run() { ++runs; }
};

// Entries follow the declaration order of the service, since CheckMethods compares them by index.
// The text must match its format exactly, including the blanks around the arrow.
const char* const kGameServerMethods[] = {
    "GetUserInfo(bi.GetUserInfoRequest) -> bi.BasicInfo",
    "CanUserGameStart(bi.RequestGameStart) -> bi.ResponseGameStart",
    "GetRankingList(bi.RequestRankingList) -> bi.RankingInfoList",
    "GetRankingInfo(bi.RequestRankingInfo) -> bi.RankingInfo",
    "GameFinished(bi.RequestGameFinished) -> bi.ResponseGameFinished",
    "PropagateGameScore(bi.RequestPropagateScore) -> bi.EmptyMessage",
    "AddFriend(bi.RequestAddFriend) -> bi.EmptyMessage",
    "CashPurchase(bi.RequestCashPurchase) -> bi.PurchaseResult",
    "MoneyPurchase(bi.RequestMoneyPurchase) -> bi.PurchaseResult",
    "HeartPurchase(bi.RequestHeartPurchase) -> bi.PurchaseResult",
    "NoticeList(bi.RequestNoticeList) -> bi.NoticeLayerList",
    "GashaSelect(bi.RequestGashaSelect) -> bi.GashaResult",
    "UserProfileSetting(bi.RequestUserProfileSetting) -> bi.UserProfileSettingResult",
    "HeartSend(bi.RequestHeartSend) -> bi.HeartSendResult",
    "MessageUse(bi.RequestMessageUse) -> bi.ResponseMessageUse",
    "SendHeart(bi.RequestSendHeart) -> bi.ResponseSendHeart",
    "GetEnergyMessageList(bi.RequestEnergyMessageList) -> bi.ResponseEnergyMessageList",
    "SendPrideMessage(bi.RequestSendPrideMessage) -> bi.ResponseSendPrideMessage",
    "GetPrideMessageList(bi.RequestPrideMessageList) -> bi.PrideMessageList",
    "AddOneSideFriend(bi.RequestAddOneSideFriend) -> bi.EmptyMessage",
    "NotificationList(bi.RequestNotificationList) -> bi.NotificationInfoList",
    "GetCbCache(bi.RequestCbCacheGet) -> bi.ResponseCbCacheGet",
    "RemoteCbCacheFlush(bi.RequestRemoteCbCacheFlush) -> bi.EmptyMessage",
    "SetCbCache(bi.RequestCbCacheSet) -> bi.ResponseCbCacheSet",
    "IncrementVersion(bi.RequestIncVersion) -> bi.ResponseIncVersion",
};

const char* const kManagerServerMethods[] = {
    "FindUser(bi.FindUserRequest) -> bi.ServerInfo",
    "IssueUid(bi.RequestIssueUid) -> bi.ResponseIssueUid",
};

// N is deduced from the array, so the length of the table itself is checked against the service
// and no separate count has to be kept up to date.
template <size_t N>
void CheckMethods(const google::protobuf::ServiceDescriptor* service, const char* const (&expected)[N]) {
  // Must be fatal: with more methods than entries, the loop would read past the end of `expected`.
  ASSERT_EQ(service->method_count(), static_cast<int>(N));
  for (int i = 0; i < service->method_count(); ++i) {
    const MethodDescriptor* m = service->method(i);
    EXPECT_EQ(m->name() + "(" + m->input_type()->full_name() + ") -> " + m->output_type()->full_name(),
              expected[i]);
  }
}

TEST(Services, MethodsInOrder) {
  CheckMethods(bi::GameServerService::descriptor(), kGameServerMethods);
  CheckMethods(bi::ManagerServerService::descriptor(), kManagerServerMethods);
  EXPECT_EQ(bi::GameServerService::descriptor()->full_name(), "bi.GameServerService");
  EXPECT_EQ(bi::ManagerServerService::descriptor()->full_name(), "bi.ManagerServerService");
}

// Every operation of a service without implementation fails its controller with the method's
// name and still runs the completion.
void CheckUnimplemented(google::protobuf::Service* service) {
  const auto* d = service->GetDescriptor();
  for (int i = 0; i < d->method_count(); ++i) {
    const MethodDescriptor* m = d->method(i);
    SCOPED_TRACE(m->name());
    // The prototypes are shared constant instances; New() makes a separate message that the call
    // may write to.
    std::unique_ptr<Message> request(service->GetRequestPrototype(m).New());
    std::unique_ptr<Message> response(service->GetResponsePrototype(m).New());
    // The prototype has to have the type the schema declares for this method, or a generic caller
    // would prepare the wrong message.
    EXPECT_EQ(request->GetDescriptor(), m->input_type());
    EXPECT_EQ(response->GetDescriptor(), m->output_type());
    // A new controller and counter for each method, so a failure left by the previous one cannot
    // hide a method that reports nothing.
    RecordingController controller;
    Counter done;
    // CallMethod picks the operation from the descriptor, as a server does for an incoming
    // request. The completion runs before the call returns, so the local counter is still alive
    // and can be checked right away.
    service->CallMethod(m, &controller, request.get(), response.get(),
                        google::protobuf::NewCallback(&done, &Counter::Run));
    EXPECT_TRUE(controller.Failed());
    EXPECT_EQ(controller.ErrorText(), "Method " + m->name() + "() not implemented.");
    // One run exactly: none would leave a caller waiting, and a second would use a closure that
    // has already deleted itself.
    EXPECT_EQ(done.runs, 1);
  }
}

TEST(Services, UnimplementedOperationsFailTheController) {
  UnimplementedGameServer game_server;
  UnimplementedManagerServer manager;
  CheckUnimplemented(&game_server);
  CheckUnimplemented(&manager);

  RecordingController controller;
  Counter done;
  bi::GetUserInfoRequest request;
  bi::BasicInfo response;
  // Calls the operation directly, without the dispatch through CallMethod, and expects the same
  // failure and completion.
  game_server.GetUserInfo(&controller, &request, &response, google::protobuf::NewCallback(&done, &Counter::Run));
  EXPECT_EQ(controller.ErrorText(), "Method GetUserInfo() not implemented.");
  EXPECT_EQ(done.runs, 1);
}

TEST(Services, StubsForwardEveryMethodToTheChannel) {
  RecordingChannel channel;
  // The stub only borrows the channel, which is declared first and so outlives it.
  bi::GameServerService_Stub stub(&channel);
  EXPECT_EQ(stub.channel(), &channel);
  RecordingController controller;
  bi::RequestIncVersion inc;
  bi::ResponseIncVersion inc_reply;
  // No completion is passed here, which works because the channel checks for null before running
  // it.
  stub.IncrementVersion(&controller, &inc, &inc_reply, nullptr);
  bi::GetUserInfoRequest get;
  bi::BasicInfo info;
  stub.GetUserInfo(&controller, &get, &info, nullptr);

  bi::ManagerServerService_Stub manager(&channel);
  bi::FindUserRequest find;
  bi::ServerInfo server;
  Counter done;
  manager.FindUser(&controller, &find, &server, google::protobuf::NewCallback(&done, &Counter::Run));

  // The order is that of the calls, not of the service: IncrementVersion comes first although it
  // is the last method declared. The manager's call lands in the same list because both stubs
  // share the channel.
  EXPECT_EQ(channel.calls, (std::vector<std::string>{
                               "bi.GameServerService.IncrementVersion(bi.RequestIncVersion) -> bi.ResponseIncVersion",
                               "bi.GameServerService.GetUserInfo(bi.GetUserInfoRequest) -> bi.BasicInfo",
                               "bi.ManagerServerService.FindUser(bi.FindUserRequest) -> bi.ServerInfo",
                           }));
  EXPECT_EQ(done.runs, 1);
  // The stub replaces the default implementation, which would have failed this controller; an
  // unset flag shows that none of the three calls reached it.
  EXPECT_FALSE(controller.Failed());
}

}  // namespace
