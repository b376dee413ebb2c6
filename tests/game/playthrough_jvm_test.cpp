// The whole game end to end: the dev game server and zolt_host with libgame.so and the Java side,
// each in a process of its own. A scripted session of taps first (start-up to the hub), then the
// play-through driver's runs: fresh, fresh with the developer nickname, the same player returning,
// and the game result's connection closed once and for good.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "PlayRun.h"

namespace zolt::test::e2e {
namespace {

// One host run is bounded well inside the suite's timeout per test.
constexpr int kHostSeconds = 420;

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

// What a play-through left: the host's result, the server's record, the game record and the
// summary, with the checks every play-through shares.
struct PlayThrough {
    HostResult host;
    std::vector<Request> record;
    std::vector<RecordedGame> games;
    std::string summary;
    std::vector<std::string> visited;      // the summary's screens, in order
    std::vector<std::string> screenshots;  // file names

    int visitedAt(const std::string& scene) const {
        const auto it = std::find(visited.begin(), visited.end(), scene);
        return it == visited.end() ? -1 : static_cast<int>(it - visited.begin());
    }
    bool visits(const std::string& scene) const { return visitedAt(scene) >= 0; }
    // The last game overtook friends (the rank-up screen follows it).
    bool overtook() const { return !games.empty() && contains(games.back().end, "\"rank_up\":true"); }
    // The games played, the tutorial's included.
    std::string gamesPlayed() const { return summaryValue(summary, "games").value_or(""); }
    std::string describe() const {
        return host.out + "\nstandard error:\n" + host.err + "\n" + e2e::describe(record);
    }
};

// Runs the host's play-through (`mode`: "" or "skip") over a started server, stops the server.
PlayThrough playThrough(PlayRun& run, const std::string& mode) {
    PlayThrough p;
    p.host = run.RunHost(
        {mode.empty() ? std::string("--autoplay") : "--autoplay=" + mode, "--output", run.output()},
        kHostSeconds);
    run.server().Stop();
    p.record = run.server().record();
    p.games = parseGameRecord(readText(run.output() + "/game-record.jsonl"));
    p.summary = readText(run.output() + "/summary.txt");
    std::istringstream screens(summaryValue(p.summary, "screens visited").value_or(""));
    for (std::string name; screens >> name;) p.visited.push_back(name);
    p.screenshots = expectScreenshots(run.output());
    return p;
}

// The checks of every play-through that reached a game's end: each recorded game scores as the
// model; the last one's score is the one the server booked and the summary's; the failure lines;
// a screenshot of every visited screen; no secret shown.
void expectPlayedAsRecorded(PlayRun& run, const PlayThrough& p) {
    SCOPED_TRACE(p.describe());
    ASSERT_FALSE(p.games.empty()) << "no game recorded";
    for (const RecordedGame& game : p.games) expectGameScoresAsTheModel(game);
    const RecordedGame& last = p.games.back();
    EXPECT_TRUE(contains(last.header, "\"tutorial\":false")) << last.header;
    const int finished = firstIndex(p.record, kGameFinished);
    ASSERT_GE(finished, 0) << "no game finished";
    const int64_t score = jsonInt(last.end, "score");
    EXPECT_EQ(finishedScore(p.record[finished]), score);
    // "final score: S (raw R, bonus B)"
    const std::string final = summaryValue(p.summary, "final score").value_or("");
    long long s = -1, raw = -1, bonus = -1;
    EXPECT_EQ(std::sscanf(final.c_str(), "%lld (raw %lld, bonus %lld)", &s, &raw, &bonus), 3) << p.summary;
    EXPECT_EQ(s, score) << p.summary;
    EXPECT_EQ(raw + bonus, score) << p.summary;
    EXPECT_EQ(summaryValue(p.summary, "best combo").value_or(""),
              std::to_string(jsonInt(last.end, "max_combo")))
        << p.summary;
    expectNoFailureLines(p.host);
    ASSERT_FALSE(p.visited.empty()) << p.summary;
    // A screenshot ("NN-<scene>.png") for every visit of a screen once settled. The network-error
    // screen replaces the one it follows before that one settles.
    for (size_t i = 0; i < p.visited.size(); ++i) {
        const std::string& scene = p.visited[i];
        if (i + 1 < p.visited.size() && p.visited[i + 1] == "NetworkErrorScene") continue;
        const auto visits = std::count(p.visited.begin(), p.visited.end(), scene);
        const auto shots =
            std::count_if(p.screenshots.begin(), p.screenshots.end(), [&](const std::string& f) {
                return f.size() == scene.size() + 7 && f.compare(3, scene.size(), scene) == 0;
            });
        EXPECT_GE(shots, visits) << "screenshots of " << scene;
    }
    expectSecretsKept(run, p.host);
}

// Back at the hub after the game and its results.
void expectBackAtTheHub(const PlayThrough& p) {
    EXPECT_EQ(p.host.exitCode, 0) << p.describe();
    EXPECT_EQ(summaryValue(p.summary, "play-through").value_or("").rfind("passed", 0), 0u) << p.summary;
    const int game = p.visitedAt("GameScene"), result = p.visitedAt("ResultScoreScene");
    EXPECT_GE(game, 0) << p.summary;
    EXPECT_GT(result, game) << p.summary;
    ASSERT_FALSE(p.visited.empty());
    EXPECT_EQ(p.visited.back(), "RankingScene") << p.summary;
}

// A fresh player: logo and loading, welcome, the first-run tutorial with its two games, the
// channel sign-up, login, the hub, game preparation, a game and its results, back at the hub.
TEST(PlayThrough, AFreshPlayerGoesThroughTheTutorialToAGameAndBack) {
    PlayRun run("fresh");
    ASSERT_TRUE(run.StartServer());
    const PlayThrough p = playThrough(run, "");
    expectBackAtTheHub(p);
    EXPECT_EQ(p.gamesPlayed(), "3") << p.summary;
    for (const char* scene : {"WelcomeScene", "SignupScene", "GameReadyScene"})
        EXPECT_TRUE(p.visits(scene)) << scene << "\n" << p.summary;
    const bool overtook = p.overtook();
    expectRecordOrder(p.record, {/*signUp=*/true, /*game=*/true, /*pride=*/overtook});
    expectPlayedAsRecorded(run, p);
}

// The developer nickname skips the tutorial; the next run with the kept state and writable
// folder is the same player returning: no sign-up, the stored password matches at the connect.
TEST(PlayThrough, TheSkipRunsStateReturnsAsTheSamePlayer) {
    const std::string kept = std::string(ZOLT_BINARY_DIR) + "/e2e/skip-kept";
    {
        PlayRun run("skip");
        ASSERT_TRUE(run.StartServer());
        const PlayThrough p = playThrough(run, "skip");
        expectBackAtTheHub(p);
        EXPECT_EQ(p.gamesPlayed(), "1") << p.summary;
        EXPECT_TRUE(p.visits("SignupScene")) << p.summary;
        const bool overtook = p.overtook();
        expectRecordOrder(p.record, {/*signUp=*/true, /*game=*/true, /*pride=*/overtook});
        expectPlayedAsRecorded(run, p);
        if (HasFailure()) return;
        run.KeepFor(kept);
    }
    PlayRun run("returning", kept);
    const std::string password = run.storedPassword();
    ASSERT_FALSE(password.empty());
    ASSERT_TRUE(run.StartServer());
    const PlayThrough p = playThrough(run, "");
    expectBackAtTheHub(p);
    EXPECT_EQ(p.gamesPlayed(), "1") << p.summary;
    for (const char* scene : {"WelcomeScene", "SignupScene"})
        EXPECT_FALSE(p.visits(scene)) << scene << "\n" << p.summary;
    const bool overtook = p.overtook();
    expectRecordOrder(p.record, {/*signUp=*/false, /*game=*/true, /*pride=*/overtook});
    const int connect = firstIndex(p.record, kConnect);
    ASSERT_GE(connect, 0);
    EXPECT_EQ(p.record[connect].result, "ok, password matched") << p.describe();
    EXPECT_EQ(run.storedPassword(), password) << "the password changed";
    expectPlayedAsRecorded(run, p);
}

// The records of requests the server's fault closed.
size_t closedByFault(const std::vector<Request>& record) {
    return static_cast<size_t>(std::count_if(record.begin(), record.end(), [](const Request& r) {
        return contains(r.line, "\"fault\":\"close\"");
    }));
}

// The game result's connection closed once: the game re-sends it, the server answers the
// re-send with the reply it kept, and the play-through goes on to the hub.
TEST(PlayThrough, AGameResultClosedOnceIsSentAgainAndAnswered) {
    PlayRun run("fault-once");
    ASSERT_TRUE(run.StartServer({"--fault", "close:1:1"}));
    const PlayThrough p = playThrough(run, "skip");
    expectBackAtTheHub(p);
    const bool overtook = p.overtook();
    expectRecordOrder(p.record, {/*signUp=*/true, /*game=*/true, /*pride=*/overtook});
    expectPlayedAsRecorded(run, p);
    const int finished = firstIndex(p.record, kGameFinished);
    ASSERT_GE(finished, 0);
    EXPECT_TRUE(contains(p.record[finished].line, "\"fault\":\"close\"")) << p.describe();
    EXPECT_EQ(closedByFault(p.record), 1u) << p.describe();
    // One re-send, answered, right after; the result is not sent as a new request again.
    ASSERT_GT(p.record.size(), static_cast<size_t>(finished + 1)) << p.describe();
    EXPECT_EQ(p.record[finished + 1].command, kResend) << p.describe();
    EXPECT_EQ(p.record[finished + 1].result, "resent") << p.describe();
    EXPECT_EQ(std::count_if(p.record.begin(), p.record.end(),
                            [](const Request& r) { return r.command == kResend; }),
              1)
        << p.describe();
    EXPECT_EQ(firstIndex(p.record, kGameFinished, finished + 1), -1) << p.describe();
}

// Closed 21 times: every try fails, the network-error screen follows the result, the driver
// confirms it and fails the run, naming that screen.
TEST(PlayThrough, AGameResultNeverAnsweredEndsOnTheNetworkErrorScreen) {
    PlayRun run("fault-always");
    ASSERT_TRUE(run.StartServer({"--fault", "close:1:21"}));
    const PlayThrough p = playThrough(run, "skip");
    SCOPED_TRACE(p.describe());
    EXPECT_EQ(p.host.exitCode, 1);
    const std::string verdict = summaryValue(p.summary, "play-through").value_or("");
    EXPECT_EQ(verdict.rfind("failed", 0), 0u) << p.summary;
    EXPECT_TRUE(contains(verdict, "NetworkErrorScene")) << p.summary;
    EXPECT_TRUE(contains(p.host.out, "NetworkErrorScene")) << "the exit names no screen";
    // The network error replaces the result screen before it settles, so the order is the one
    // the screens were entered in, from the driver's log.
    const size_t result = p.host.out.find("playthrough: screen ResultScoreScene\n");
    const size_t error = p.host.out.find("playthrough: screen NetworkErrorScene\n");
    ASSERT_NE(result, std::string::npos) << "the result screen never showed";
    ASSERT_NE(error, std::string::npos) << "the network error screen never showed";
    EXPECT_GT(error, result);
    // 21 connections carried the result (the request and its re-sends), every one closed, and
    // nothing was answered after the first.
    const int finished = firstIndex(p.record, kGameFinished);
    ASSERT_GE(finished, 0);
    size_t carried = 0;
    for (size_t i = static_cast<size_t>(finished); i < p.record.size(); ++i) {
        const Request& r = p.record[i];
        if (r.command != kGameFinished && r.command != kResend) continue;
        ++carried;
        EXPECT_TRUE(contains(r.line, "\"fault\":\"close\"")) << "answered: " << r.line;
    }
    EXPECT_EQ(carried, 21u);
    EXPECT_EQ(closedByFault(p.record), 21u);
    expectRecordOrder(p.record, {/*signUp=*/true, /*game=*/true, /*pride=*/false});
    expectPlayedAsRecorded(run, p);
}

}  // namespace
}  // namespace zolt::test::e2e
