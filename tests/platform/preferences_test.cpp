/*
 * Tests a store of integers and floats kept as prefs.json in a folder. Many tests take the same
 * path: open a fresh temporary folder, set values, call Save and WaitForSave, then look at the
 * result through a second store with a log of its own. Others put a damaged or odd file in place
 * first and check what Open keeps, what it moves aside and what it warns about. Failures come from
 * real obstacles in the folder or from a faulty file system, which has to be set before Open to
 * affect loading.
 */
#include "platform/preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "support/faulty_file_system.h"

using namespace platform;
namespace fs = std::filesystem;

class PreferencesTest : public ::testing::Test {
  protected:
    fs::path dir;
    Log log;
    // The store writes to `log`, so it is declared after it and destroyed before it.
    Preferences prefs{log};

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and `pattern` then
        // holds the real folder name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path File() const { return dir / "prefs.json"; }
    void WriteFile(const std::string& text) const { std::ofstream(File()) << text; }
    // A file that cannot be opened reads as an empty string, so whether it exists has to be
    // checked separately.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> DirNames() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            out.push_back(e.path().filename().string());
        // The directory iterator gives no fixed order; sorting lets tests compare whole lists.
        std::sort(out.begin(), out.end());
        return out;
    }
    /// A non-empty folder where the temporary file would go, so that no save can succeed.
    void Block() const { fs::create_directories(dir / "prefs.json.tmp" / "in the way"); }
    /// What a fresh store opened on the same folder sees.
    std::unique_ptr<Preferences> Reopened(Log& other) const {
        // The returned store logs to `other`, so the caller's log has to outlive it.
        auto p = std::make_unique<Preferences>(other);
        p->Open(dir);
        return p;
    }
    /// The names in the folder that start with "prefs.json.bad".
    std::vector<std::string> AsideNames() const {
        std::vector<std::string> out;
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        for (const auto& name : DirNames())
            if (name.rfind("prefs.json.bad", 0) == 0) out.push_back(name);
        return out;
    }
};

TEST_F(PreferencesTest, AbsentKeysReadAsTheGivenDefaultOrZero) {
    prefs.Open(dir);
    EXPECT_EQ(prefs.GetInt("Money"), 0);
    EXPECT_EQ(prefs.GetInt("Money", 7), 7);
    EXPECT_EQ(prefs.GetFloat("Timer"), 0.0f);
    EXPECT_EQ(prefs.GetFloat("Timer", 1.5f), 1.5f);
    // The reads above, with or without a default, must not have created the key.
    EXPECT_FALSE(prefs.HasKey("Money"));
}

TEST_F(PreferencesTest, IntegersAndFloatsAreSeparateKinds) {
    // No folder is opened here: the rules on kinds hold in memory alone.
    prefs.SetInt("i", 3);
    prefs.SetFloat("f", 2.5f);
    EXPECT_EQ(prefs.GetInt("i"), 3);
    EXPECT_EQ(prefs.GetFloat("f"), 2.5f);
    EXPECT_EQ(prefs.GetFloat("i", -1.0f), -1.0f) << "an integer does not read as a float";
    EXPECT_EQ(prefs.GetInt("f", -1), -1) << "a float does not read as an integer";
    prefs.SetFloat("i", 4.0f);
    EXPECT_EQ(prefs.GetFloat("i"), 4.0f) << "a write replaces the kind too";
    EXPECT_EQ(prefs.GetInt("i", -1), -1);
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll) {
    prefs.Open(dir);
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.DeleteKey("a");
    // Deleting a key that is not there does nothing.
    prefs.DeleteKey("never there");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetInt("a", 9), 9);
    EXPECT_EQ(prefs.GetInt("b"), 2);
    prefs.Save();
    prefs.WaitForSave();
    Log other;
    EXPECT_FALSE(Reopened(other)->HasKey("a")) << "the deletion is saved too";
    prefs.DeleteAll();
    prefs.Save();
    prefs.WaitForSave();
    // Emptying the store counts as a change, so the next save must replace the file that still
    // holds "b".
    EXPECT_TRUE(Reopened(other)->All().empty());
}

TEST_F(PreferencesTest, SavedValuesComeBackInANewStoreExactly) {
    prefs.Open(dir);
    // This sum has no short decimal form, so it comes back equal only if enough digits are
    // written.
    const float awkward = 0.1f + 0.2f;
    prefs.SetInt("Money", 12);
    prefs.SetInt("min", INT_MIN);
    prefs.SetInt("max", INT_MAX);
    prefs.SetFloat("Timer", awkward);
    // The smallest positive float, which careless rounding would turn into zero.
    prefs.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    // Written as a bare 3 it would come back as an integer, and GetFloat would then return the
    // default of -1.
    prefs.SetFloat("whole", 3.0f);
    prefs.SetInt("key with \"quotes\" and ü", 5);
    prefs.Save();
    prefs.WaitForSave();
    EXPECT_FALSE(prefs.Dirty());

    Log other;
    auto back = Reopened(other);
    EXPECT_EQ(back->All(), prefs.All());
    EXPECT_EQ(back->GetFloat("whole", -1), 3.0f) << "a whole float stays a float";
    EXPECT_TRUE(other.Entries().empty());
}

// JSON has no numbers for infinity or NaN, so these values need a form of their own in the file.
// Written carelessly, they could make the whole file unreadable and lose "Money" with it.
TEST_F(PreferencesTest, NonFiniteFloatsDoNotCostTheOtherKeys) {
    prefs.Open(dir);
    prefs.SetInt("Money", 12);
    prefs.SetFloat("inf", std::numeric_limits<float>::infinity());
    prefs.SetFloat("-inf", -std::numeric_limits<float>::infinity());
    prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    prefs.Save();
    prefs.WaitForSave();
    Log other;
    auto back = Reopened(other);
    EXPECT_EQ(back->GetInt("Money"), 12);
    EXPECT_EQ(back->GetFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(back->GetFloat("-inf"), -std::numeric_limits<float>::infinity());
    // NaN is not equal to itself, so a plain comparison would fail even on a correct value.
    EXPECT_TRUE(std::isnan(back->GetFloat("nan")));
    EXPECT_TRUE(other.Entries().empty());
}

TEST_F(PreferencesTest, SaveReplacesTheFileAndLeavesNoTemporaryBehind) {
    prefs.Open(dir);
    prefs.Save();
    prefs.WaitForSave();
    // An unchanged store skips the write, so not even an empty prefs.json appears.
    EXPECT_TRUE(DirNames().empty()) << "nothing changed, nothing written";
    prefs.SetInt("a", 1);
    prefs.Save();
    prefs.WaitForSave();
    prefs.SetInt("a", 2);
    prefs.Save();
    EXPECT_TRUE(prefs.WaitForSave());
    EXPECT_EQ(DirNames(), (std::vector<std::string>{"prefs.json"}));
    Log other;
    EXPECT_EQ(Reopened(other)->GetInt("a"), 2);
}

TEST_F(PreferencesTest, FailedSaveWarnsAndIsRetried) {
    prefs.Open(dir);
    prefs.SetInt("a", 1);
    Block();
    // Three saves run into the same obstacle, but only the first may warn.
    for (int frame = 0; frame < 3; ++frame) {
        prefs.Save();
        prefs.WaitForSave();
    }
    // A failed save leaves the change pending, which is what lets a later Save write it without
    // another Set.
    EXPECT_TRUE(prefs.Dirty());
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u) << "once, not at every retry";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "could not be saved"));
    EXPECT_FALSE(fs::exists(File()));
    fs::remove_all(dir / "prefs.json.tmp");
    prefs.Save();
    EXPECT_TRUE(prefs.WaitForSave());
    EXPECT_FALSE(prefs.Dirty());
    Log other;
    EXPECT_EQ(Reopened(other)->GetInt("a"), 1);

    Block();
    prefs.SetInt("a", 2);
    prefs.Save();
    prefs.WaitForSave();
    // The success in between ended the first run of failures, so this one warns anew and the count
    // goes from 1 to 2.
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u) << "a new failure after a success is told";
}

TEST_F(PreferencesTest, FinishRetriesTheLastSaveAndSaysWhetherItFailed) {
    prefs.Open(dir);
    prefs.SetInt("a", 1);
    Block();
    prefs.Save();  // the run's last frame, whose write fails
    prefs.WaitForSave();
    // Finish tries the write once more itself, and false means that this attempt failed too.
    EXPECT_FALSE(prefs.Finish()) << "still blocked: the change is lost, and that is told";

    fs::remove_all(dir / "prefs.json.tmp");
    prefs.SetInt("a", 2);
    Block();
    prefs.Save();
    prefs.WaitForSave();
    fs::remove_all(dir / "prefs.json.tmp");  // the fault passes before the app closes
    // Nobody calls Save after the obstacle is gone, so it is Finish's own retry that writes the 2.
    EXPECT_TRUE(prefs.Finish());
    Log other;
    EXPECT_EQ(Reopened(other)->GetInt("a"), 2);
}

TEST_F(PreferencesTest, StaleTemporaryFileOfAKilledRunIsRemovedAtOpen) {
    WriteFile("{\"a\": 1}");
    // What a kill before the rename leaves: a half-written temporary file beside a whole store. It
    // is dropped without a warning, since nothing that was fully saved is lost.
    std::ofstream(dir / "prefs.json.tmp") << "{\"a\": 2, \"half";
    prefs.Open(dir);
    EXPECT_EQ(prefs.GetInt("a"), 1);
    EXPECT_EQ(DirNames(), (std::vector<std::string>{"prefs.json"}));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PreferencesTest, WriteSyncsTheFileThenTheFolderAfterTheRename) {
    testing_support::FaultyFileSystem files;
    prefs.UseFileSystem(files);
    prefs.Open(dir);
    prefs.SetInt("a", 1);
    prefs.Save();
    ASSERT_TRUE(prefs.WaitForSave());
    const std::string tmp = (dir / "prefs.json.tmp").string();
    std::vector<std::string> journal = files.Journal();
    // Only the last six calls belong to the save; opening the store may have journalled others
    // before them.
    std::vector<std::string> writeSteps(journal.end() - 6, journal.end());
    // The order keeps a crash from losing both states. The contents are synced before the rename,
    // so the real name never points to a file whose data has not reached the disk; syncing the
    // folder then makes the rename itself last.
    EXPECT_EQ(writeSteps, (std::vector<std::string>{"open " + tmp, "write", "sync",
                                                    "rename " + tmp + " " + File().string(),
                                                    "open folder " + dir.string(), "sync"}));
}

// Before Open there is nowhere to save to, so Save does nothing and says nothing, while values
// still work in memory.
TEST_F(PreferencesTest, WithoutAFolderNothingIsWritten) {
    prefs.SetInt("a", 1);
    prefs.Save();
    prefs.WaitForSave();
    EXPECT_EQ(prefs.GetInt("a"), 1);
    EXPECT_TRUE(log.Entries().empty());
}

class PreferencesCorrupt : public PreferencesTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(PreferencesCorrupt, FileIsMovedAsideWithAWarningAndTheStoreStartsEmpty) {
    WriteFile(GetParam());
    prefs.Open(dir);
    EXPECT_TRUE(prefs.All().empty());
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "was moved to '" + (dir / "prefs.json.bad").string()));
    EXPECT_EQ(Read(dir / "prefs.json.bad"), GetParam()) << "kept as it was, for a look";
    EXPECT_FALSE(fs::exists(File()));

    // The store stays usable after a bad file, and the next save makes a new prefs.json that opens
    // without a warning.
    prefs.SetInt("fresh", 1);
    prefs.Save();
    prefs.WaitForSave();
    Log other;
    EXPECT_EQ(Reopened(other)->GetInt("fresh"), 1);
    EXPECT_TRUE(other.Entries().empty());
}

// The last three are valid JSON, but a store has to be an object at the top level, so they are
// refused as well.
INSTANTIATE_TEST_SUITE_P(Files, PreferencesCorrupt,
                         ::testing::Values("", "not json", "{\"a\": 1", "[1, 2]", "7", "\"text\""));

struct UnreadableValue {
    const char* name;
    const char* json;
};

class PreferencesUnreadableValue : public PreferencesTest,
                                   public ::testing::WithParamInterface<UnreadableValue> {};

TEST_P(PreferencesUnreadableValue, OnlyThatKeyIsDroppedAndTheFileIsKeptAside) {
    // Good keys stand both before and after the odd one, so reading has to go on past the bad
    // value.
    const std::string text = std::string("{\"Money\": 12, \"Timer\": 3.5, \"odd\": ") +
                             GetParam().json + ", \"CurrentCheckPoint\": 2}";
    WriteFile(text);
    prefs.Open(dir);
    EXPECT_EQ(prefs.GetInt("Money"), 12);
    EXPECT_EQ(prefs.GetFloat("Timer"), 3.5f);
    EXPECT_EQ(prefs.GetInt("CurrentCheckPoint"), 2);
    EXPECT_FALSE(prefs.HasKey("odd"));
    ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "under the keys 'odd'"));
    // The copy holds the original text, so the dropped value can still be found there.
    EXPECT_EQ(Read(dir / "prefs.json.bad"), text);

    // Nothing was set since Open, yet this must write a file: dropping a value leaves the store
    // with something to save.
    prefs.Save();
    prefs.WaitForSave();
    Log other;
    auto back = Reopened(other);
    EXPECT_EQ(back->All(), prefs.All()) << "written again without the unreadable value";
    EXPECT_TRUE(other.Entries().empty());
}

// The number cases guard against silent narrowing: 4294967296 cut to 32 bits would read as 0, and
// the largest unsigned value as -1. -2147483649 is one below the smallest int, and 1e300 is far
// beyond the largest float.
INSTANTIATE_TEST_SUITE_P(
    Values, PreferencesUnreadableValue,
    ::testing::Values(UnreadableValue{"String", "\"x\""}, UnreadableValue{"Bool", "true"},
                      UnreadableValue{"Null", "null"}, UnreadableValue{"List", "[1]"},
                      UnreadableValue{"Object", "{\"b\": 1}"},
                      UnreadableValue{"BeyondInt", "4294967296"},
                      UnreadableValue{"BelowInt", "-2147483649"},
                      UnreadableValue{"LargestUnsigned", "18446744073709551615"},
                      UnreadableValue{"BeyondFloat", "1e300"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PreferencesTest, ASecondBadStartKeepsTheFirstCopy) {
    WriteFile("first");
    prefs.Open(dir);
    // This one parses and only "a" is unreadable, so partly damaged files take their turn in the
    // numbering too.
    WriteFile("{\"a\": [], \"b\": 1}");
    prefs.Open(dir);
    WriteFile("third");
    prefs.Open(dir);
    // Each copy takes the next free name, counting from 2, so an earlier copy is not written over.
    EXPECT_EQ(AsideNames(),
              (std::vector<std::string>{"prefs.json.bad", "prefs.json.bad.2", "prefs.json.bad.3"}));
    EXPECT_EQ(Read(dir / "prefs.json.bad"), "first");
    EXPECT_EQ(Read(dir / "prefs.json.bad.2"), "{\"a\": [], \"b\": 1}");
    EXPECT_EQ(Read(dir / "prefs.json.bad.3"), "third");
}

TEST_F(PreferencesTest, ABadCopyNameTakenByAFolderIsPassedOverAndTheWarningSaysWhere) {
    // A file cannot be renamed onto a folder, so this name counts as taken although no bad copy is
    // there.
    fs::create_directories(dir / "prefs.json.bad" / "in the way");
    WriteFile("not json");
    prefs.Open(dir);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "was moved to '" + (dir / "prefs.json.bad.2").string() + "'"));
    EXPECT_EQ(Read(dir / "prefs.json.bad.2"), "not json");
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(PreferencesTest, ALinkToADeviceOrAFifoIsNoStore) {
    // The first round links to a device that never ends, the second makes a FIFO, where a plain
    // open for reading waits for a writer. The second depends on the first: mkfifo fails unless
    // the link was moved away.
    for (int round = 0; round < 2; ++round) {
        if (round == 0)
            fs::create_symlink("/dev/zero", File());
        else
            ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);
        // Without this, the second round could pass on the warnings of the first.
        log.ClearEntries();
        prefs.Open(dir);  // must neither read for ever nor block
        EXPECT_TRUE(prefs.All().empty());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "it is not a regular file")) << round;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "was moved to")) << round;
        // symlink_status looks at the link itself; a plain exists would follow it to its target.
        EXPECT_FALSE(fs::exists(fs::symlink_status(File()))) << round;
    }
}

TEST_F(PreferencesTest, ALinkToItselfIsToldAndMovedAside) {
    // The target is relative to the link's own folder, so the link resolves to itself.
    fs::create_symlink("prefs.json", File());
    prefs.Open(dir);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "a link that leads round in a loop"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "was moved to"));
    prefs.SetInt("a", 1);
    prefs.Save();
    // With the link out of the way, the name is free for a normal file again.
    EXPECT_TRUE(prefs.WaitForSave());
}

TEST_F(PreferencesTest, AFileLargerThanAnyStoreIsNotReadIn) {
    {
        // The inner block closes the stream, so the text is on file before the size is changed.
        std::ofstream out(File());
        out << "{\"a\": 1, \"pad\": \"";
    }
    // One byte past the limit. Growing the file this way avoids writing all those bytes out.
    fs::resize_file(File(), static_cast<std::uintmax_t>(Preferences::kMaxFileBytes) + 1);
    prefs.Open(dir);
    EXPECT_TRUE(prefs.All().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "larger than any store"));
}

TEST_F(PreferencesTest, AReadErrorIsRetriedAndThenTheFileIsLeftUntouched) {
    const std::string text = "{\"Money\": 40}";
    WriteFile(text);
    {
        testing_support::FaultyFileSystem files;
        // Only the first read fails, so the retry finds the file's contents and nothing needs to
        // be told.
        files.FailAt(testing_support::FaultyFileSystem::Op::Read, 1, false);
        Preferences once(log);
        once.UseFileSystem(files);
        once.Open(dir);
        EXPECT_EQ(once.GetInt("Money"), 40) << "one failed read is retried";
        EXPECT_TRUE(log.Entries().empty());
    }
    testing_support::FaultyFileSystem files;
    // Now every read fails, retries included, so the store cannot know what the file holds.
    files.FailAt(testing_support::FaultyFileSystem::Op::Read, 1, true);
    prefs.UseFileSystem(files);
    prefs.Open(dir);
    EXPECT_TRUE(prefs.All().empty());
    ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    // A read error does not prove that the contents are bad. The file is therefore neither moved
    // aside nor replaced, unlike a file that was read and found broken.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "left as it is"));
    prefs.SetInt("Money", 41);
    prefs.Save();
    // True although 41 is not written: keeping the unread file is not counted as a failed save.
    EXPECT_TRUE(prefs.Finish());
    EXPECT_EQ(Read(File()), text) << "not moved aside, not written over";
    EXPECT_EQ(AsideNames(), std::vector<std::string>{});
}

TEST(EnginePreferences, ChangesOfAFrameAreSavedAtItsEnd) {
    std::string pattern = (fs::temp_directory_path() / "prefs-engine-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    {
        // The engine lives in a block of its own, so it is gone before a second store opens the
        // folder.
        Engine engine;
        engine.Prefs().Open(pattern);
        engine.Step();
        engine.Prefs().SetInt("CurrentCheckPoint", 3);
        EXPECT_EQ(engine.Prefs().GetInt("CurrentCheckPoint"), 3) << "a read sees the write at once";
        // The test never calls Save: the step itself has to save what changed since the last one.
        engine.Step();
        EXPECT_FALSE(engine.Prefs().Dirty());
    }
    Log log;
    Preferences back(log);
    back.Open(pattern);
    EXPECT_EQ(back.GetInt("CurrentCheckPoint"), 3);
    fs::remove_all(pattern);
}
