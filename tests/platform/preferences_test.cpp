#include "platform/preferences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"

using namespace platform;
namespace fs = std::filesystem;

class PreferencesTest : public ::testing::Test {
  protected:
    fs::path dir;
    Log log;
    Preferences prefs{log};

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path File() const { return dir / "prefs.json"; }
    void WriteFile(const std::string& text) const { std::ofstream(File()) << text; }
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
        std::sort(out.begin(), out.end());
        return out;
    }
    /// A non-empty folder where the temporary file would go, so that no save can succeed.
    void Block() const { fs::create_directories(dir / "prefs.json.tmp" / "in the way"); }
    /// What a fresh store opened on the same folder sees.
    Preferences Reopened(Log& other) const {
        Preferences p(other);
        p.Open(dir);
        return p;
    }
};

TEST_F(PreferencesTest, AbsentKeysReadAsTheGivenDefaultOrZero) {
    prefs.Open(dir);
    EXPECT_EQ(prefs.GetInt("Money"), 0);
    EXPECT_EQ(prefs.GetInt("Money", 7), 7);
    EXPECT_EQ(prefs.GetFloat("Timer"), 0.0f);
    EXPECT_EQ(prefs.GetFloat("Timer", 1.5f), 1.5f);
    EXPECT_FALSE(prefs.HasKey("Money"));
}

TEST_F(PreferencesTest, IntegersAndFloatsAreSeparateKinds) {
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
    prefs.DeleteKey("never there");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetInt("a", 9), 9);
    EXPECT_EQ(prefs.GetInt("b"), 2);
    prefs.Save();
    Log other;
    EXPECT_FALSE(Reopened(other).HasKey("a")) << "the deletion is saved too";
    prefs.DeleteAll();
    prefs.Save();
    EXPECT_TRUE(Reopened(other).All().empty());
}

TEST_F(PreferencesTest, SavedValuesComeBackInANewStoreExactly) {
    prefs.Open(dir);
    const float awkward = 0.1f + 0.2f;
    prefs.SetInt("Money", 12);
    prefs.SetInt("min", INT_MIN);
    prefs.SetInt("max", INT_MAX);
    prefs.SetFloat("Timer", awkward);
    prefs.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    prefs.SetFloat("whole", 3.0f);
    prefs.SetInt("key with \"quotes\" and ü", 5);
    prefs.Save();
    EXPECT_FALSE(prefs.Dirty());

    Log other;
    Preferences back = Reopened(other);
    EXPECT_EQ(back.All(), prefs.All());
    EXPECT_EQ(back.GetFloat("whole", -1), 3.0f) << "a whole float stays a float";
    EXPECT_TRUE(other.Entries().empty());
}

TEST_F(PreferencesTest, NonFiniteFloatsDoNotCostTheOtherKeys) {
    prefs.Open(dir);
    prefs.SetInt("Money", 12);
    prefs.SetFloat("inf", std::numeric_limits<float>::infinity());
    prefs.SetFloat("-inf", -std::numeric_limits<float>::infinity());
    prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    prefs.Save();
    Log other;
    Preferences back = Reopened(other);
    EXPECT_EQ(back.GetInt("Money"), 12);
    EXPECT_EQ(back.GetFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(back.GetFloat("-inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(back.GetFloat("nan")));
    EXPECT_TRUE(other.Entries().empty());
}

TEST_F(PreferencesTest, SaveReplacesTheFileAndLeavesNoTemporaryBehind) {
    prefs.Open(dir);
    prefs.Save();
    EXPECT_TRUE(DirNames().empty()) << "nothing changed, nothing written";
    prefs.SetInt("a", 1);
    prefs.Save();
    prefs.SetInt("a", 2);
    prefs.Save();
    EXPECT_EQ(DirNames(), (std::vector<std::string>{"prefs.json"}));
    Log other;
    EXPECT_EQ(Reopened(other).GetInt("a"), 2);
}

TEST_F(PreferencesTest, FailedSaveWarnsAndIsRetried) {
    prefs.Open(dir);
    prefs.SetInt("a", 1);
    Block();
    for (int frame = 0; frame < 3; ++frame)
        prefs.Save();
    EXPECT_TRUE(prefs.Dirty());
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u) << "once, not at every retry";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "could not be saved"));
    EXPECT_FALSE(fs::exists(File()));
    fs::remove_all(dir / "prefs.json.tmp");
    prefs.Save();
    EXPECT_FALSE(prefs.Dirty());
    Log other;
    EXPECT_EQ(Reopened(other).GetInt("a"), 1);

    Block();
    prefs.SetInt("a", 2);
    prefs.Save();
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u) << "a new failure after a success is told";
}

TEST_F(PreferencesTest, WithoutAFolderNothingIsWritten) {
    prefs.SetInt("a", 1);
    prefs.Save();
    EXPECT_EQ(prefs.GetInt("a"), 1);
    EXPECT_TRUE(log.Entries().empty());
}

class PreferencesCorrupt : public PreferencesTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(PreferencesCorrupt, FileIsMovedAsideWithAWarningAndTheStoreStartsEmpty) {
    WriteFile(GetParam());
    prefs.Open(dir);
    EXPECT_TRUE(prefs.All().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "prefs.json.bad"));
    EXPECT_EQ(Read(dir / "prefs.json.bad"), GetParam()) << "kept as it was, for a look";
    EXPECT_FALSE(fs::exists(File()));

    prefs.SetInt("fresh", 1);
    prefs.Save();
    Log other;
    EXPECT_EQ(Reopened(other).GetInt("fresh"), 1);
    EXPECT_TRUE(other.Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, PreferencesCorrupt,
                         ::testing::Values("", "not json", "{\"a\": 1", "[1, 2]", "{\"a\": \"x\"}",
                                           "{\"a\": true}", "{\"a\": null}", "{\"a\": [1]}",
                                           "{\"a\": 4294967296}", "{\"a\": 1e300}"));

TEST(EnginePreferences, ChangesOfAFrameAreSavedAtItsEnd) {
    std::string pattern = (fs::temp_directory_path() / "prefs-engine-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    {
        Engine engine;
        engine.Prefs().Open(pattern);
        engine.Step();
        engine.Prefs().SetInt("CurrentCheckPoint", 3);
        EXPECT_EQ(engine.Prefs().GetInt("CurrentCheckPoint"), 3) << "a read sees the write at once";
        engine.Step();
        EXPECT_FALSE(engine.Prefs().Dirty());
    }
    Log log;
    Preferences back(log);
    back.Open(pattern);
    EXPECT_EQ(back.GetInt("CurrentCheckPoint"), 3);
    fs::remove_all(pattern);
}
