/*
 * Checks how SaveDataManager keeps keyed values in save files, next to a manifest holding an MD5
 * digest per file. Values are written through the static calls, then the raw bytes on disk, the
 * reloaded values and the digest check are compared. Several tests write, damage or fail files
 * behind the manager's back and configure it again before reading, so that the result comes from
 * disk. Logged errors collect until TakeErrors is called, so tests that compare them depend on the
 * order of the calls before.
 */
#include "framework/FrameworkTest.h"
#include "framework/extensions/EncryptTool.h"
#include "framework/storage/SaveDataManager.h"

namespace KavriFramework {
namespace {

using testing::AnyOf;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::Optional;
using testing::StartsWith;

struct Note {
    std::string text;
};
BOOST_DESCRIBE_STRUCT(Note, (), (text))

class SaveFiles : public FrameworkTest {
protected:
    using Saves = SaveDataManager;

    void OnStart() override {
        FrameworkTest::OnStart();
        Configure();
    }

    // The user name becomes a folder, so another user sees other files, and isEncrypt changes the
    // extension from .sav to .save. A second call within a test makes the manager work from what
    // is on disk.
    void Configure(const std::string& user = "7", bool isEncrypt = false) {
        Saves::Instance()->SetSaveDataConfig(folder / "game", isEncrypt, true, user);
    }

    // Holds for user 7 alone; shared files lie in game/SaveData, outside the user's folder.
    Path File(const std::string& name) const { return folder / "game/7/SaveData" / name; }
};

TEST_F(SaveFiles, PlainFilesHaveTheStoredFormByteForByte) {
    // Configuring is enough to create the default file, with a byte order mark in front and a
    // newline at the end.
    EXPECT_EQ(Files::Read(File("playerprefs.sav")), "\uFEFF{\"Datas\":{}}\n");
    Saves::SetSaveData("level", 11);
    Saves::SetSaveData("name", "abc");
    // Overwriting keeps a key in its place: level still comes before name, now with 12.
    Saves::SetSaveData("level", 12);
    // A struct is stored as JSON text inside a JSON string, hence the escaped quotes in notes.sav.
    Saves::SetSaveData("note", Note{"中"}, "notes");

    EXPECT_EQ(Files::Read(File("playerprefs.sav")),
              "\uFEFF"
              R"({"Datas":{"level":"12","name":"abc"}})"
              "\n");
    EXPECT_EQ(Files::Read(File("notes.sav")),
              "\uFEFF"
              R"({"Datas":{"note":"{\"text\":\"中\"}"}})"
              "\n");
    // The digest of notes has 31 hex digits, where a full MD5 has 32. The comparison is literal,
    // so it must not be padded.
    EXPECT_EQ(
        Files::Read(File("manifest.sav")),
        "\uFEFF"
        R"({"Datas":{"playerprefs":"c997fe8df36a4367258884abe621cfc4","notes":"96d792c3bea54ed71b6c7663fbe451a"}})"
        "\n");
}

TEST_F(SaveFiles, ARecordOfDefaultsIsStoredEmptyAndItsEarlierFormStillLoads) {
    Saves::SetSaveData("note", Note{}, "notes");
    EXPECT_EQ(Files::Read(File("notes.sav")),
              "\uFEFF"
              R"({"Datas":{"note":""}})"
              "\n");
    EXPECT_EQ(Saves::GetSaveData<Note>("note", "notes").text, "");

    Files::Write(File("earlier.sav"),
                 "\uFEFF"
                 R"({"Datas":{"note":"{\"text\":\"\"}"}})"
                 "\n");
    // Asking for an optional tells a record that was loaded from one that fell back to the
    // default, since both would have an empty text.
    EXPECT_THAT(Saves::GetSaveData<std::optional<Note>>("note", "earlier"), Optional(Field(&Note::text, "")));
}

TEST_F(SaveFiles, AnEncipheredLiteralLoadsAndWhatIsWrittenDeciphers) {
    Files::Write(File("stored.save"), "\uFEFFMDEyMzQ1Njc4OWFiY2RlZsLi9uKy5fjBJPWUfXXSCjfObBRPOXATIo2QaMUR4Wiz\n");
    Configure("7", true);
    EXPECT_EQ(Saves::GetSaveData<int>("level", "stored"), 12);

    // Writing a second key into the loaded file must keep level, so the deciphered text holds
    // both.
    Saves::SetSaveData("speed", 1.5f, "stored");
    // The byte order mark takes three bytes in UTF-8 and stands outside the enciphered text.
    EXPECT_EQ(EncryptTool::GetAesDecryptAuto(Files::Read(File("stored.save")).substr(3)),
              R"({"Datas":{"level":"12","speed":"1.5"}})");
    EXPECT_TRUE(Saves::GetFileMd5LegalState("stored"));
}

TEST_F(SaveFiles, AFailedOperationLeavesTheOldOrTheNewRecordWhole) {
    ForEachFailingFileOperation([&] {
        // The body runs again for each failing operation, so the values must be set back before
        // the failure is armed; otherwise level would still be 2 from the run before.
        Saves::SetSaveData("other", "kept", "second");
        Saves::SetSaveData("name", "kept");
        Saves::SetSaveData("level", 1);
        Configure();
        bool isStored = false;
        WithFailure([&] { isStored = Saves::SetSaveData("level", 2); });
        TakeErrors();
        Restart();

        const int level = Saves::GetSaveData<int>("level");
        // A save that reported success must read 2. One that reported failure may read 1 or 2, as
        // the failure can strike after the new record is in place, but nothing else is allowed.
        EXPECT_THAT(level, AnyOf(2, isStored ? 2 : 1));
        EXPECT_EQ(Saves::GetSaveData<std::string>("name"), "kept");
        EXPECT_TRUE(Saves::GetFileMd5LegalState("playerprefs"));
        // The second file was not being saved, so this fails if a broken manifest update loses the
        // entries of other files.
        EXPECT_TRUE(Saves::GetFileMd5LegalState("second"));
    });
}

TEST_F(SaveFiles, AProcessKilledAtAnyFileOperationKeepsTheLastCompletedSaveAndPassesTheCheck) {
    for (int killedAt = 1;; ++killedAt) {
        SCOPED_TRACE(testing::Message() << "killed at file operation " << killedAt);
        Saves::SetSaveData("level", 1);
        // A new name per round makes the second save create its file, not replace one left by an
        // earlier round.
        const std::string fresh = "fresh" + std::to_string(killedAt);
        int operations = 0;
        // Once the count reaches killedAt, all later operations fail too, as if the process were
        // gone. With killedAt 3, operations 1 and 2 succeed and nothing after them does.
        Files::SetFaultHook([&](FileOperation, const Path&) { return ++operations >= killedAt; });
        const bool isStored = Saves::SetSaveData("level", 2);
        const bool isFreshStored = Saves::SetSaveData("first", 1, fresh);
        // The hook refers to the local counter and must go before the round ends; the checks below
        // also need working files.
        Files::SetFaultHook(nullptr);
        // Drops the errors of the failed saves, so that the later check for no errors covers
        // loading alone.
        TakeErrors();
        Configure();

        EXPECT_EQ(Saves::GetSaveData<int>("level"), isStored ? 2 : 1);
        EXPECT_TRUE(Saves::GetFileMd5LegalState("playerprefs"));
        EXPECT_EQ(Saves::ContainsKey("first", fresh), isFreshStored);
        // The file may exist although its save reported failure; it must then still match the
        // manifest.
        if (Files::Exists(File(fresh + ".sav"))) EXPECT_TRUE(Saves::GetFileMd5LegalState(fresh));
        EXPECT_THAT(TakeErrors(), IsEmpty());
        // Fewer operations than killedAt means that both saves ran without a failure, so all
        // points of interruption have been tried.
        if (operations < killedAt) break;
    }
}

TEST_F(SaveFiles, ValuesOfTheWrongShapeGiveAnErrorLineAndTheDefault) {
    // A quote, a brace and a backslash would each upset a reader that looks for the end of a value
    // without regard to escapes.
    for (const char* text : {"5\" tall", "}", "\\"}) {
        Saves::SetSaveData("note", Note{text});
        EXPECT_EQ(Saves::GetSaveData<Note>("note").text, text);
    }
    Saves::SetSaveData("speed", 1.5f);
    Saves::SetSaveData("list", "[1]");
    EXPECT_EQ(Saves::GetSaveData<float>("speed"), 1.5f);
    EXPECT_THAT(TakeErrors(), IsEmpty());

    EXPECT_EQ(Saves::GetSaveData<int>("speed"), 0);
    // The three keys fail in different ways: 1.5 is not taken as JSON, [1] is not an object, and
    // absent has no entry. With the int read above that makes four error lines, in call order.
    for (const char* key : {"speed", "list", "absent"}) EXPECT_FALSE(Saves::GetSaveData<std::optional<Note>>(key));
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("[speed] GetKeyTypeError Return default fot T, FormatException"),
                                          StartsWith("[speed] GetKeyTypeError:读取了非json格式的字符串.1.5"),
                                          StartsWith("[][list] GetDataError Return default fot T"),
                                          StartsWith("[absent] GetValue Key doesn't exist:absent")));
}

TEST_F(SaveFiles, AnEditedFileFailsTheCheckButStillLoads) {
    Saves::SetSaveData("level", 1);
    // The replacement has no byte order mark and no newline and still loads; the digest check
    // reports the change but does not block reading.
    Files::Write(File("playerprefs.sav"), R"({"Datas":{"level":"99"}})");
    Configure();
    EXPECT_FALSE(Saves::GetFileMd5LegalState("playerprefs"));
    EXPECT_EQ(Saves::GetSaveData<int>("level"), 99);
}

TEST_F(SaveFiles, ADamagedFileHarmsNoOther) {
    Saves::SetSaveData("level", 1);
    Files::Write(File("cut.sav"), "{\"Datas\":{\"a");
    Files::Write(File("empty.sav"), "");
    Files::Write(File("manifest.sav"), "[");
    int manifestErrors = 0;
    Saves::Instance()->OnMd5ManifestFileError = [&] { ++manifestErrors; };

    EXPECT_FALSE(Saves::ContainsKey("a", "empty"));
    // The unreadable file is started afresh, and the damaged manifest is written anew with the
    // digest of cut, raising the manifest event once.
    EXPECT_TRUE(Saves::SetSaveData("a", 2, "cut"));
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("解析存档文件[empty]异常"), StartsWith("读取存档文件[cut]失败"),
                                          StartsWith("对比的MD5文件异常或已损坏,重新写入 [cut] MD5!")));
    EXPECT_EQ(manifestErrors, 1);
    EXPECT_TRUE(Saves::GetFileMd5LegalState("cut"));

    // The check has cached the manifest, which then goes out of date.
    Saves::SetSaveData("a", 3, "later");
    // SaveAll brings the digests up to date, including that of playerprefs, whose manifest entry
    // was lost when the file was overwritten.
    EXPECT_TRUE(Saves::Instance()->SaveAll());
    for (const char* name : {"playerprefs", "cut", "later"}) EXPECT_TRUE(Saves::GetFileMd5LegalState(name));
}

TEST_F(SaveFiles, ASharedFileIsCommonToAllUsersButVouchedForByEach) {
    Saves::Instance()->AddShareFiles({"config"});
    Saves::SetSaveData("version", 3, "config");
    Saves::SetSaveData("level", 1);
    EXPECT_TRUE(Files::Exists(folder / "game/SaveData/config.sav"));

    Configure("8");
    EXPECT_EQ(Saves::GetSaveData<int>("version", "config"), 3);
    EXPECT_FALSE(Saves::ContainsKey("level", ""));
    // User 8 reads the shared value but has a manifest of its own, which has no digest for config
    // because user 7 wrote it.
    EXPECT_FALSE(Saves::GetFileMd5LegalState("config"));
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("验证失败,manifest 中没有找到对应的存档文件 config的md5")));

    LeaveGame();
    Configure();
    // AddShareFiles has not been called again since LeaveGame, so the shared value is no longer
    // reached under this name.
    EXPECT_FALSE(Saves::ContainsKey("version", "config"));
}

}  // namespace
}  // namespace KavriFramework
