// The whole game end to end: the dev game server and zolt_host with libgame.so and the Java side,
// each in a process of its own. A scripted session of taps first (start-up to the hub), then the
// play-through driver's runs: fresh, fresh with the developer nickname, the same player returning,
// and the game result's connection closed once and for good.

#include <gtest/gtest.h>

#include "PlayRun.h"

namespace zolt::test::e2e {
namespace {

// One host run is bounded well inside the suite's timeout per test.
constexpr int kHostSeconds = 240;

// Every secret the run's player has: none may show in the server's record or console, nor in
// the host's output.
void expectSecretsKept(PlayRun& run, const HostResult& host) {
    std::vector<std::string> secrets = seededNumbers();
    secrets.push_back(run.phoneNumber());
    secrets.push_back(run.storedPassword());
    EXPECT_FALSE(run.storedPassword().empty()) << "no password stored";
    for (const std::string& text : {run.server().recordText(), run.server().log(), host.out, host.err})
        expectNoSecrets(text, secrets);
}

// The scripted session of scripts/run: the logo, the welcome screen, the developer nickname's
// skip, the channel sign-up and its agreement, the start button and login, the hub, then the
// back key's question and Yes. Paced, so the server's replies keep up with the frames.
TEST(ScriptedSession, SignsUpLogsInAndReachesTheHub) {
    PlayRun run("scripted");
    ASSERT_TRUE(run.StartServer());
    const std::string out = run.output() + "/";
    auto shot = [&](const std::string& name, int frame) {
        return std::vector<std::string>{"--screenshot", out + name + ".png@" + std::to_string(frame)};
    };
    std::vector<std::string> args = {"--paced", "--frames", "900"};
    for (const auto& part :
         std::vector<std::vector<std::string>>{shot("01-logo", 30),
                                               shot("02-welcome", 260),
                                               {"--tap", "300,130@270", "--text", "kuvex@275"},
                                               {"--tap", "320,232@280"},
                                               shot("03-skip", 286),
                                               {"--tap", "320,592@290", "--tap", "300,130@300"},
                                               {"--text", "Neo@305", "--tap", "320,232@310"},
                                               shot("04-signup", 340),
                                               {"--tap", "320,592@350"},
                                               shot("05-agreement", 370),
                                               {"--tap", "320,385@380"},
                                               shot("06-start", 640),
                                               {"--tap", "320,480@650"},
                                               shot("07-hub", 800),
                                               {"--back@820", "--tap", "245,585@850"}})
        args.insert(args.end(), part.begin(), part.end());
    const HostResult host = run.RunHost(args, kHostSeconds);
    run.server().Stop();

    EXPECT_EQ(host.exitCode, 0) << host.out << host.err;
    EXPECT_TRUE(contains(host.out, "the game ended")) << host.out;
    const std::vector<Request> record = run.server().record();
    expectRecordOrder(record, {/*signUp=*/true, /*game=*/false, /*pride=*/false});
    // The connect after the sign-up uses the password the server issued.
    const int connect = firstIndex(record, kConnect);
    ASSERT_GE(connect, 0);
    EXPECT_EQ(record[connect].result, "ok, password matched") << describe(record);
    // The lobby asked for something in the new session.
    EXPECT_GT(record.size(), static_cast<size_t>(connect + 1)) << describe(record);
    expectNoFailureLines(host);
    EXPECT_EQ(expectScreenshots(run.output()).size(), 7u);
    expectSecretsKept(run, host);
}

}  // namespace
}  // namespace zolt::test::e2e
