/*
 * Checks how the ads choice is turned into JSON text and back, and how that text is written to,
 * read from and deleted in the data folder. The text cases need no engine. The file cases run in
 * the ads fixture and compare both the file's contents and the log, since a save, a failed save, a
 * missing file and a bad file differ in the level and wording of their message. The last test
 * starts two engines in turn to show that the save path belongs to the current run.
 */
#include "ads/json_save_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/services.h"
#include "support/ads_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// These messages are compared whole, so a changed letter or full stop in the logged text fails the
// tests.
constexpr const char* kNotFound = "Файл сохранения не найден. Возвращаю новый объект.";
constexpr const char* kNothingToDelete = "Удаление не выполнено — файл не найден.";
constexpr const char* kDeleted = "Сохранение удалено.";

std::string ReadText(const std::filesystem::path& file) {
    // Binary mode keeps line endings as they are on disk, which the exact comparisons need. A file
    // that cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct TextCase {
    // Becomes part of the generated test name, so it has to be unique and hold only letters,
    // digits or underscores.
    const char* name;
    const char* text;
    std::optional<bool> adsDisabled;  // nothing: not a record
};

class JsonSaveSystemText : public ::testing::TestWithParam<TextCase> {};

// Whether there is a record is compared before its value, which keeps two results apart: "{}"
// gives a record with false, while a member of 1 gives no record at all.
TEST_P(JsonSaveSystemText, ReadsTheRecordOrSaysThereIsNone) {
    const TextCase& c = GetParam();
    std::optional<PlayerData> data = JsonSaveSystem::FromJson(c.text);
    ASSERT_EQ(data.has_value(), c.adsDisabled.has_value());
    if (data) {
        EXPECT_EQ(data->AdsDisabled, *c.adsDisabled);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Save, JsonSaveSystemText,
    ::testing::Values(TextCase{"Off", R"({"AdsDisabled": true})", true},
                      TextCase{"On", "{\n    \"AdsDisabled\": false\n}", false},
                      TextCase{"OtherMembersIgnored", R"({"Coins": 3, "AdsDisabled": true})", true},
                      TextCase{"MissingMemberReadsOn", "{}", false},
                      TextCase{"NotABoolean", R"({"AdsDisabled": 1})", std::nullopt},
                      TextCase{"AString", R"({"AdsDisabled": "true"})", std::nullopt},
                      TextCase{"NotAnObject", "[true]", std::nullopt},
                      TextCase{"Truncated", R"({"AdsDisabled": tr)", std::nullopt},
                      TextCase{"Empty", "", std::nullopt},
                      TextCase{"TrailingGarbage", R"({"AdsDisabled": true} x)", std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(JsonSaveSystemTextRoundTrip, WritesOnePrettyPrintedMemberThatReadsBack) {
    // The expected text fixes the layout as well: four spaces of indent and no line break at the
    // end.
    const std::string text = JsonSaveSystem::ToJson(PlayerData{true});
    EXPECT_EQ(text, "{\n    \"AdsDisabled\": true\n}");
    EXPECT_TRUE(JsonSaveSystem::FromJson(text)->AdsDisabled);
}

class JsonSaveSystemTest : public testing_support::AdsTest {};

TEST_F(JsonSaveSystemTest, WithoutAFileLoadsANewRecordWithAWarningAndCreatesNothing) {
    EXPECT_FALSE(JsonSaveSystem::LoadData().AdsDisabled);
    EXPECT_EQ(Warnings(), Strings{kNotFound});
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(JsonSaveSystemTest, SavesTheWholeFileAndSaysWhereOnlyOnceItIsThere) {
    JsonSaveSystem::SaveData(PlayerData{true});
    EXPECT_EQ(ReadText(SaveFile()), "{\n    \"AdsDisabled\": true\n}");
    EXPECT_EQ(Infos(), Strings{"Данные сохранены по пути: " + SaveFile().string()});
    // The temporary file must not be left beside the finished save.
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "save.json.tmp"));
    EXPECT_TRUE(JsonSaveSystem::LoadData().AdsDisabled);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(JsonSaveSystemTest, AFailedWriteIsAnErrorAndLeavesTheOldFile) {
    JsonSaveSystem::SaveData(PlayerData{false});
    const std::string before = ReadText(SaveFile());
    // Forgets the message of the first, successful save, so that an empty info list proves the
    // second one reported no success.
    engine.GetLog().ClearEntries();
    // A folder where the temporary file goes makes the write fail.
    std::filesystem::create_directory(data.Path() / "save.json.tmp");
    JsonSaveSystem::SaveData(PlayerData{true});
    EXPECT_TRUE(Infos().empty());
    EXPECT_EQ(Errors(), Strings{"Не удалось сохранить данные по пути: " + SaveFile().string()});
    EXPECT_EQ(ReadText(SaveFile()), before);
}

TEST_F(JsonSaveSystemTest, AFileThatHoldsNoRecordReadsAsNewWithAWarningAndStaysAsItIs) {
    // Cut off in the middle of the value, so parsing fails although the member's name is there.
    const std::string bad = "{\"AdsDisabled\": tru";
    data.Write("save.json", bad);
    EXPECT_FALSE(JsonSaveSystem::LoadData().AdsDisabled);
    ASSERT_EQ(Warnings().size(), 1u);
    // The warning only has to contain the path; the rest of its wording is left open.
    EXPECT_NE(Warnings()[0].find(SaveFile().string()), std::string::npos) << Warnings()[0];
    // Reading must not repair or replace the bad file.
    EXPECT_EQ(ReadText(SaveFile()), bad);
}

TEST_F(JsonSaveSystemTest, DeletingTwiceDeletesOnceThenWarns) {
    JsonSaveSystem::SaveData(PlayerData{true});
    // Removes the save message, which would otherwise stand before the deletion in the info list.
    engine.GetLog().ClearEntries();
    JsonSaveSystem::DeleteSave();
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    JsonSaveSystem::DeleteSave();
    EXPECT_EQ(Infos(), Strings{kDeleted});
    EXPECT_EQ(Warnings(), Strings{kNothingToDelete});
}

TEST(JsonSaveSystemPath, FollowsTheDataFolderOfEachRun) {
    testing_support::TempFolder first, second;
    // Each engine ends with its turn of the loop, before the next starts. The first run saves true
    // and the second false, so a path kept from the first run would show as wrong contents in both
    // checks.
    for (const auto* folder : {&first, &second}) {
        platform::Engine engine;
        platform::ServiceSettings services;
        services.dataFolder = folder->Path();
        platform::InstallStandardServices(engine, services);
        JsonSaveSystem::SaveData(PlayerData{folder == &first});
    }
    EXPECT_EQ(ReadText(first.Path() / "save.json"), JsonSaveSystem::ToJson(PlayerData{true}));
    EXPECT_EQ(ReadText(second.Path() / "save.json"), JsonSaveSystem::ToJson(PlayerData{false}));
}

}  // namespace
