/*
 * Feeds arbitrary bytes to the save-data manager as a save file and checks that a record which
 * loads can be saved and loaded again without change. The seeds are two files, one plain and one
 * encrypted, written through the same manager that later reads them. Each input goes through both
 * modes; the manager is shared, so `Open` has to switch its mode before a file is written or read.
 */
#include <fstream>

#include "framework/FrameworkTest.h"
#include "framework/storage/SaveDataManager.h"
#include "fuzz/Fuzzer.h"
#include "games/quillon/data/SideRecords.h"
#include "games/quillon/data/UserData.h"

namespace Kiln::Testing {
namespace {

using namespace QuillonApp;
using KavriFramework::SaveDataManager;

constexpr const char* kFile = "slot";

/// An input is a whole file, which is read both as plain and as encrypted text.
class SaveFiles : public FuzzerIn<KavriFramework::FrameworkTest> {
public:
    SaveFiles() {
        // A manager that already lives is used again, as the code below reaches it through
        // `Instance()` and static calls.
        if (!SaveDataManager::Instance()) KavriFramework::ITreeNodeExtend::Create<SaveDataManager>(root);
    }

    std::vector<std::string> Seeds() override {
        UserData user;
        user.LevelData.AddLevelState({.styleType = StyleType::T_90, .LevelId = 4});
        user.GameData.Items.push_back({ItemTypeEnum::Broom, 2});
        std::vector<std::string> seeds;
        for (const bool isEncrypted : {false, true}) {
            const Path file = Open(isEncrypted);
            // The file starts anew, so that a seed holds only the entries set below.
            std::filesystem::remove(file);
            SaveDataManager::SetSaveData("level", 4, kFile);
            SaveDataManager::SetSaveData("volume", 0.5f, kFile);
            SaveDataManager::SetSaveData("user", ToJsonText(user), kFile);
            SaveDataManager::SetSaveData("postcards", ToJsonText(PostcardData()), kFile);
            seeds.push_back(Files::Read(file));
        }
        return seeds;
    }

private:
    /// Also empties the cache.
    Path Open(bool isEncrypted) {
        SaveDataManager::Instance()->SetSaveDataConfig(folder / "saves", isEncrypted, true);
        return SaveDataManager::Instance()->GetTargetFilePath(kFile);
    }

    bool Take(const std::string& input) override {
        bool accepted = false;
        for (const bool isEncrypted : {false, true}) {
            // The temporary stream closes at the end of this statement, so the whole input is in
            // the file before the manager reads it.
            std::ofstream(Open(isEncrypted), std::ios::binary) << input;
            SaveDataManager::GetFileMd5LegalState(kFile);
            if (!SaveDataManager::ContainsKey("user", kFile)) continue;
            SaveDataManager::GetSaveData<int>("level", kFile);
            SaveDataManager::GetSaveData<float>("volume", kFile);
            // The postcards are read only if the user record was. One mode that yields both is
            // enough to accept the input.
            accepted |= ReadRecord<UserData>("user") && ReadRecord<PostcardData>("postcards");
        }
        return accepted;
    }

    template <class Record>
    static bool ReadRecord(const char* key) {
        const auto record = SaveDataManager::GetSaveData<std::optional<Record>>(key, kFile);
        if (!record) return false;
        const std::string saved = ToJsonText(*record);
        Require(ToJsonText(FromJsonText<Record>(saved)) == saved, "what was loaded survives the next save");
        return true;
    }
};

}  // namespace

std::unique_ptr<Fuzzer> Fuzzer::Create() {
    return std::make_unique<SaveFiles>();
}

}  // namespace Kiln::Testing
