#pragma once

#include <optional>
#include <set>

#include "framework/extensions/JsonExtension.h"
#include "framework/tree/TreeNodeMono.h"

namespace KavriFramework {

/// One save file's content.
struct SaveDataValues {
    void AddValue(const std::string& key, std::string value) { Datas[key] = std::move(value); }
    bool ContainsKey(const std::string& key) const { return Datas.contains(key); }
    /// A missing key is an error line.
    std::optional<std::string> GetValue(const std::string& key) const;

    OrderedMap<std::string, std::string> Datas;
};
BOOST_DESCRIBE_STRUCT(SaveDataValues, (), (Datas))

/// Per-user key-value save files, read on first use and written whole on every change, with an optional manifest of
/// their digests. Nothing is thrown: a problem gives an error line, and false or the type's default. Main thread only.
class SaveDataManager : public TreeNodeMono {
public:
    /// Absent means the default file.
    using FileName = std::optional<std::string>;

    static Ref<SaveDataManager> Instance() { return RootManager<SaveDataManager>(); }

    /// Stores an int, a float or a text as such, and anything else as `MethodExtension::ToJsonString` gives it: a
    /// record of defaults as "", which reads back as `T()`, not as a `std::optional` that holds one. False when the
    /// file could not be read or written; after a failed write the value stays in the cache.
    template <class T>
    static bool SetSaveData(const std::string& key, const T& data, const FileName& overrideFileName = {}) {
        const Ref<SaveDataManager> self = Instance();
        if constexpr (std::is_convertible_v<const T&, std::string_view>)
            return self && self->SetData(key, std::string(data), overrideFileName);
        else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>)
            return self && self->SetData(key, NumberText(data), overrideFileName);
        else
            return self && self->SetData(key, MethodExtension::ToJsonString(data), overrideFileName);
    }

    /// `T()` when the value is absent or unreadable: ask for a `std::optional` or `shared_ptr` of a record to tell.
    template <class T>
    static T GetSaveData(const std::string& key, const FileName& overrideFileName = {}) {
        T value{};
        const Ref<SaveDataManager> self = Instance();
        const std::string text = self ? self->GetDataValue(key, overrideFileName) : std::string();
        if (text.empty()) return value;
        if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>)
            value = text;
        else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>)
            ReadNumber(key, overrideFileName, text, value);
        else
            ReadRecord(key, overrideFileName, text, [&] { value = MethodExtension::ToObject<T>(text); });
        return value;
    }

    /// Here an empty name means the default file too.
    static bool ContainsKey(const std::string& key, const FileName& overrideFileName = {});
    /// Whether the file on disk is what was last written; true when verification is off. A file that fails still loads.
    static bool GetFileMd5LegalState(const FileName& fileName);
    /// Whether this user's manifest has an entry for the file. It has none for a shared file that only others have
    /// saved, for which the check above logs an error.
    static bool HasFileMd5(const std::string& fileName);

    /// Whether the text is bracketed like a JSON object or array.
    static bool IsJsonStringBasic(std::string_view text);

    bool Init(const std::any& parameter) override;
    bool Dispose(bool isForceClearAll) override;

    /// Empties the cache, and makes the default file and the manifest when they are missing.
    void SetSaveDataConfig(const std::string& persistentSubPath, bool isEncrypt = false, bool isMd5Verify = false,
                           const std::string& userFolderName = {}, const std::string& defaultFileName = "playerprefs",
                           const std::string& defaultFolderName = "SaveData",
                           const std::string& defaultFileExtensionName = "sav");
    /// Names the files that all users of the device share. The list lasts as long as the node.
    void AddShareFiles(const std::vector<std::string>& files);

    /// Reads the file into the cache, in place of what was there.
    bool Load(const std::string& fileName);
    /// Writes a cached record, and after that its manifest entry.
    bool Save(const FileName& saveFileName = {});
    bool SaveAll();

    std::string GetTargetFilePath(const std::string& fileName) const;

    /// Called when a damaged manifest is about to be written anew.
    Action OnMd5ManifestFileError;

private:
    enum class LoadResult { Loaded, Missing, Unreadable, Damaged };

    static std::string NumberText(int number);
    static std::string NumberText(float number);
    static void ReadNumber(const std::string& key, const FileName& file, const std::string& text, int& value);
    static void ReadNumber(const std::string& key, const FileName& file, const std::string& text, float& value);
    static void ReadRecord(const std::string& key, const FileName& file, const std::string& text,
                           FunctionRef<void()> parse);

    bool SetData(const std::string& key, std::string text, const FileName& overrideFileName);
    std::string GetDataValue(const std::string& key, const FileName& overrideFileName);
    bool GetFileLegalStatus(const std::string& fileName);
    /// Pending: the digest of content that is about to be written, beside the digest of what the file holds now.
    /// False when the manifest could not be read or written.
    bool UpdateMd5Manifest(const std::string& fileName, const std::string& writeStr, bool isPending);
    LoadResult LoadFile(const std::string& fileName);
    const SaveDataValues* CachedOrLoaded(const std::string& fileName);
    std::optional<std::string> ReadPlainText(const std::string& fileName) const;
    bool WritePlainText(const std::string& fileName, const std::string& json) const;

    OrderedMap<std::string, SaveDataValues> saveDataCache;
    std::string saveDataFileName = "playerprefs";
    std::string saveDataExtension = "sav";
    bool isEncrypted = false;
    bool isMd5Verified = false;
    std::string folderPath;
    std::string shareFolderPath;
    std::set<std::string> shareFiles;
};

}  // namespace KavriFramework
