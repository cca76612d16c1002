// A store that is killed or whose file calls fail must still read back as a whole state: the
// old one or the new one. Short loops by default; GAME_LONG_TESTS=1 runs them long.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "support/faulty_file_system.h"
#include "support/temp_folder.h"

using namespace platform;
using testing_support::FaultyFileSystem;
using testing_support::TempFolder;
namespace fs = std::filesystem;

namespace {

// Unset, empty and "0" all mean the short run; any other value selects the long one.
bool LongRun() {
    const char* v = std::getenv("GAME_LONG_TESTS");
    return v != nullptr && *v != '\0' && std::string(v) != "0";
}

constexpr int kKeys = 6;

/// One state of the store: every key holds the same number.
void SetState(Preferences& prefs, int n) {
    for (int k = 0; k < kKeys; ++k)
        prefs.SetInt("key" + std::to_string(k), n);
    // This key tells which state was saved. A file mixing two states shows up as some other key
    // that differs from it.
    prefs.SetInt("frame", n);
}

/// The state the store in `dir` reads back as; fails the test when it is no whole state.
int ReadBackState(const fs::path& dir) {
    Log log;
    Preferences back(log);
    back.Open(dir);
    // Opening a whole store logs nothing. front() is evaluated only when the check fails, and then
    // there is an entry to show.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
    // Saved states count from 1, so -1 can only mean that no state is there; then no other key may
    // be there either.
    const int n = back.GetInt("frame", -1);
    if (n < 0) {
        EXPECT_TRUE(back.All().empty()) << "keys without their frame";
        return -1;
    }
    EXPECT_EQ(back.All().size(), static_cast<std::size_t>(kKeys + 1));
    for (int k = 0; k < kKeys; ++k)
        EXPECT_EQ(back.GetInt("key" + std::to_string(k), -1), n) << "key" << k;
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".bad"), std::string::npos)
            << e.path() << ": a sound store was taken for a broken one";
    return n;
}

}  // namespace

TEST(PreferencesCrash, AKilledRunLeavesTheOldOrTheNewState) {
    const int rounds = LongRun() ? 1000 : 25;
    TempFolder dir;
    // The fixed seed repeats the same delays, though where a kill lands still depends on
    // scheduling.
    std::mt19937 random(12345);
    // Below any saved state, so early rounds may be killed before the first save is done.
    int last = -1;
    int kills = 0;
    for (int round = 0; round < rounds; ++round) {
        // A separate process can be stopped by SIGKILL at any point, with no destructor or final
        // save run. What is on disk is then what the store had written so far.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A game whose store changes in every frame, until it is killed.
            Engine engine;
            engine.GetLog().SetKeep(false);
            engine.Prefs().Open(dir.Path());
            // Counting goes on from the state the last round left, so the numbers only rise and an
            // older state coming back can be noticed.
            for (int n = engine.Prefs().GetInt("frame", 0) + 1; n < 100000000; ++n) {
                SetState(engine.Prefs(), n);
                engine.Step();
            }
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the folder is read, or it could still be writing to it.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that ended by itself would test nothing, so at the end the kills have to equal
        // the rounds.
        if (WIFSIGNALED(status)) ++kills;
        const int n = ReadBackState(dir.Path());
        EXPECT_GE(n, last) << "an older state came back after round " << round;
        last = n;
        if (HasFailure()) break;
    }
    EXPECT_EQ(kills, rounds);
    EXPECT_GT(last, 0) << "no round got as far as a save";
}

struct FaultCase {
    const char* name;
    FaultyFileSystem::Op op;
    // False fails just the nth call of that kind, true also those after it.
    bool sticky;
};

class PreferencesFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PreferencesFaults, TheGameGoesOnAndTheStoreHoldsTheOldOrTheNewState) {
    // Moving the failing call along by one each time tries the fault at successive points of
    // opening and saving. Once nth exceeds the calls made, no fault occurs and the run must stay
    // silent.
    const int maxNth = LongRun() ? 200 : 14;
    constexpr int kFrames = 6;
    for (int nth = 1; nth <= maxNth && !HasFailure(); ++nth) {
        SCOPED_TRACE("failing call " + std::to_string(nth));
        TempFolder dir;
        {
            Log log;
            Preferences seed(log);
            seed.Open(dir.Path());
            // State 1 is saved through the real file system, so the fault can only strike the
            // store under test.
            SetState(seed, 1);
            ASSERT_TRUE(seed.Finish());
        }
        FaultyFileSystem files;
        files.FailAt(GetParam().op, nth, GetParam().sticky);
        Log log;
        bool finished = false;
        // Stays 1 only if the seeded file was read; -1 means that the load failed.
        int opened = -1;
        {
            Preferences prefs(log);
            prefs.UseFileSystem(files);
            prefs.Open(dir.Path());
            opened = prefs.GetInt("frame", -1);
            for (int frame = 2; frame <= kFrames; ++frame) {
                SetState(prefs, frame);
                prefs.Save();
                // Each save ends before the next begins, so which call is the nth does not depend
                // on timing.
                prefs.WaitForSave();
            }
            finished = prefs.Finish();
        }
        EXPECT_LE(log.Texts(LogLevel::Warning).size(), 1u) << "one warning per run of failures";
        // A failed read that a retry made good costs nothing; every other failure is told.
        const bool readSide = GetParam().op == FaultyFileSystem::Op::Read ||
                              (GetParam().op == FaultyFileSystem::Op::Open && nth == 1);
        // The first Open call is the one that loads the store, which is why it counts with the
        // reads above.
        const bool told = !log.Texts(LogLevel::Warning).empty();
        if (files.Failures() == 0) {
            EXPECT_FALSE(told);
        } else if (!readSide || opened != 1) {
            EXPECT_TRUE(told);
        }
        const int n = ReadBackState(dir.Path());
        // -1 is not accepted: whatever fails, the seeded state must not be lost.
        EXPECT_TRUE(n == 1 || (n >= 2 && n <= kFrames)) << n;
        // Both conditions are needed: after a failed load the file on disk is left alone, so
        // Finish may succeed without frame 6 being there.
        if (opened == 1 && finished) {
            EXPECT_EQ(n, kFrames) << "the end of the run was saved";
        }
        // A single fault has to be made good by a later save or by the retry in Finish.
        if (!GetParam().sticky && opened == 1) {
            EXPECT_TRUE(finished);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, PreferencesFaults,
    ::testing::Values(FaultCase{"OpenOnce", FaultyFileSystem::Op::Open, false},
                      FaultCase{"OpenFromThenOn", FaultyFileSystem::Op::Open, true},
                      FaultCase{"WriteOnce", FaultyFileSystem::Op::Write, false},
                      FaultCase{"WriteFromThenOn", FaultyFileSystem::Op::Write, true},
                      FaultCase{"SyncOnce", FaultyFileSystem::Op::Sync, false},
                      FaultCase{"SyncFromThenOn", FaultyFileSystem::Op::Sync, true},
                      FaultCase{"RenameOnce", FaultyFileSystem::Op::Rename, false},
                      FaultCase{"RenameFromThenOn", FaultyFileSystem::Op::Rename, true},
                      FaultCase{"ReadOnce", FaultyFileSystem::Op::Read, false},
                      FaultCase{"ReadFromThenOn", FaultyFileSystem::Op::Read, true}),
    [](const auto& param) { return std::string(param.param.name); });
