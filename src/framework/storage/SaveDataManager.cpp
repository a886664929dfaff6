/*
 * Keeps string values under string keys in one record per file, cached in memory and stored as
 * JSON, encrypted if configured. A read goes through CachedOrLoaded, which turns to the disk for a
 * file that is not cached; a write goes from SetData into the cached record and through Save to
 * the whole file. With verification on, Save also maintains a manifest of digests, which
 * GetFileLegalStatus compares with the disk. SetSaveDataConfig should come first, since its
 * settings decide which path a name means.
 */
#include "framework/storage/SaveDataManager.h"

#include "framework/extensions/BuildPath.h"
#include "framework/extensions/DebugManager.h"
#include "framework/extensions/EncryptTool.h"
#include "framework/extensions/FilesExtension.h"
#include "platform/base/Files.h"
#include "platform/base/Strings.h"

namespace KavriFramework {
namespace {

constexpr const char* kMd5FileName = "manifest";

/// The manifest's key for the digest of content that is about to replace a file's.
std::string PendingKey(const std::string& fileName) {
    return fileName + ".pending";
}

// Looks the key up directly, because GetValue would log an error for an absent key, and a pending
// key is normally absent after a completed save.
bool Vouches(const SaveDataValues& manifest, const std::string& key, const std::string& digest) {
    const auto found = manifest.Datas.find(key);
    return found != manifest.Datas.end() && found->second == digest;
}

bool Refuse(const std::string& reason) {
    DebugManager::LogError(reason);
    return false;
}

void LogNotANumber(const std::string& key, const SaveDataManager::FileName& file) {
    DebugManager::LogError(
        "[" + key +
        "] GetKeyTypeError Return default fot T, FormatException: Input string was not in a correct format." +
        file.value_or(""));
}

std::optional<SaveDataValues> ParseRecord(const std::string& text) {
    return MethodExtension::ToObject<std::optional<SaveDataValues>>(text);
}

}  // namespace

std::optional<std::string> SaveDataValues::GetValue(const std::string& key) const {
    if (const auto found = Datas.find(key); found != Datas.end()) return found->second;
    DebugManager::LogError("[" + key + "] GetValue Key doesn't exist:" + key);
    return std::nullopt;
}

bool SaveDataManager::ContainsKey(const std::string& key, const FileName& overrideFileName) {
    const Ref<SaveDataManager> self = Instance();
    if (!self) return false;
    const bool isNamed = overrideFileName && !overrideFileName->empty();
    const SaveDataValues* record = self->CachedOrLoaded(isNamed ? *overrideFileName : self->saveDataFileName);
    return record && record->ContainsKey(key);
}

bool SaveDataManager::GetFileMd5LegalState(const FileName& fileName) {
    const Ref<SaveDataManager> self = Instance();
    return self && self->GetFileLegalStatus(fileName.value_or(self->saveDataFileName));
}

bool SaveDataManager::HasFileMd5(const std::string& fileName) {
    const Ref<SaveDataManager> self = Instance();
    // Loaded anew on each call, because UpdateMd5Manifest writes the manifest to disk without
    // touching the cached copy.
    if (!self || !self->Load(kMd5FileName)) return false;
    const SaveDataValues& manifest = self->saveDataCache[kMd5FileName];
    return manifest.ContainsKey(fileName) || manifest.ContainsKey(PendingKey(fileName));
}

// Counts braces and brackets separately outside strings, so it checks balance, not nesting or
// grammar; ReadRecord still guards the parse. A closing sign too many ends the loop with a
// negative count: {}}{} goes 1, 0, -1 and is refused.
bool SaveDataManager::IsJsonStringBasic(std::string_view text) {
    text = Strings::Trim(text);
    if (!(text.starts_with('{') && text.ends_with('}')) && !(text.starts_with('[') && text.ends_with(']')))
        return false;
    int braces = 0;
    int brackets = 0;
    bool isInString = false;
    for (std::size_t i = 0; i < text.size() && braces >= 0 && brackets >= 0; ++i) {
        const char c = text[i];
        if (c == '"') {
            isInString = !isInString;
        } else if (isInString) {
            // Skips the character after a backslash, so that an escaped quote does not end the
            // string: in {"a":"\"}"} the first closing brace is text and only the last one counts.
            if (c == '\\') ++i;
        } else {
            braces += (c == '{') - (c == '}');
            brackets += (c == '[') - (c == ']');
        }
    }
    return braces == 0 && brackets == 0;
}

bool SaveDataManager::Init(const std::any& parameter) {
    DisposeOrder = EITreeNodeDisposeOrder::SaveDataManager;
    return TreeNodeMono::Init(parameter);
}

bool SaveDataManager::Dispose(bool isForceClearAll) {
    // No save happens here: SetData has already tried to write each change, and a value whose
    // write failed is lost with the cache.
    saveDataCache.clear();
    OnMd5ManifestFileError = nullptr;
    return TreeNodeMono::Dispose(isForceClearAll);
}

void SaveDataManager::SetSaveDataConfig(const std::string& persistentSubPath, bool isEncrypt, bool isMd5Verify,
                                        const std::string& userFolderName, const std::string& defaultFileName,
                                        const std::string& defaultFolderName,
                                        const std::string& defaultFileExtensionName) {
    // Records are cached by bare file name, so one left over from another user would be read as,
    // and saved over, the new user's file of that name.
    saveDataCache.clear();
    saveDataFileName = defaultFileName;
    saveDataExtension = defaultFileExtensionName;
    isEncrypted = isEncrypt;
    isMd5Verified = isMd5Verify;
    shareFolderPath = persistentSubPath + "/" + defaultFolderName;
    folderPath =
        userFolderName.empty() ? shareFolderPath : persistentSubPath + "/" + userFolderName + "/" + defaultFolderName;
    DebugManager::Guarded("SetSaveDataConfig() error:", [&] {
        FilesExtension::CreateDirectory(folderPath);
        FilesExtension::CreateDirectory(shareFolderPath);
        Kiln::Files::RemoveAbandonedWrites(folderPath);
        Kiln::Files::RemoveAbandonedWrites(shareFolderPath);
    });

    // Runs only after the fields above are set, as they decide the path and the encryption. It
    // writes without Save, so a file made here gets no manifest entry until its first Save.
    const auto createIfMissing = [this](const std::string& fileName) {
        if (!FilesExtension::FileExists(GetTargetFilePath(fileName)))
            WritePlainText(fileName, ToJsonText(SaveDataValues()));
    };
    createIfMissing(saveDataFileName);
    if (isMd5Verified) createIfMissing(kMd5FileName);
}

// GetTargetFilePath consults this list on each call, so add a name before its file is first read
// or written; until then it resolves to the user's folder.
void SaveDataManager::AddShareFiles(const std::vector<std::string>& files) {
    for (const std::string& name : files)
        if (!shareFiles.insert(name).second)
            DebugManager::LogError("[" + name + "], DuplicateFileNameError, ShareFiles Already Contains File " + name);
}

bool SaveDataManager::Load(const std::string& fileName) {
    return LoadFile(fileName) == LoadResult::Loaded;
}

bool SaveDataManager::Save(const FileName& saveFileName) {
    const std::string fileName = saveFileName.value_or(saveDataFileName);
    const auto cached = saveDataCache.find(fileName);
    if (cached == saveDataCache.end()) return false;
    const std::string json = ToJsonText(cached->second);
    // The manifest vouches for the new content before the file is replaced, and forgets the old one afterwards, so
    // that a process killed in between leaves no file that looks tampered with.
    const bool isVouched = isMd5Verified && fileName != kMd5FileName;
    // Say the file holds A and B is to be written. Killed before the write, the file still matches
    // A under its own key; killed after it, the file matches B under the pending key. A manifest
    // that cannot be updated stops the save while the file still holds A.
    if (isVouched && !UpdateMd5Manifest(fileName, json, true)) return false;
    if (!WritePlainText(fileName, json)) return false;
    if (isVouched) UpdateMd5Manifest(fileName, json, false);
    return true;
}

bool SaveDataManager::SaveAll() {
    std::vector<std::string> fileNames;
    // The manifest follows from the others' saves; its cached copy may be out of date.
    for (const auto& [fileName, record] : saveDataCache)
        if (!isMd5Verified || fileName != kMd5FileName) fileNames.push_back(fileName);
    bool areAllSaved = true;
    for (const std::string& fileName : fileNames) areAllSaved &= Save(fileName);
    return areAllSaved;
}

// The "e" joins the extension: playerprefs with "sav" ends in playerprefs.sav when plain and
// playerprefs.save when encrypted, so changing only that flag leads to a different file.
std::string SaveDataManager::GetTargetFilePath(const std::string& fileName) const {
    const std::string& folder = shareFiles.contains(fileName) ? shareFolderPath : folderPath;
    return fmt::format("{}/{}.{}{}", folder.empty() ? BuildPath::PersistentFolder() : folder, fileName,
                       saveDataExtension, isEncrypted ? "e" : "");
}

std::string SaveDataManager::NumberText(int number) {
    return fmt::to_string(number);
}

std::string SaveDataManager::NumberText(float number) {
    return fmt::to_string(number);
}

void SaveDataManager::ReadNumber(const std::string& key, const FileName& file, const std::string& text, int& value) {
    const std::optional<int> number = Strings::ParseInt(text);
    if (!number) LogNotANumber(key, file);
    value = number.value_or(0);
}

void SaveDataManager::ReadNumber(const std::string& key, const FileName& file, const std::string& text, float& value) {
    const std::optional<double> number = Strings::ParseDouble(text);
    if (!number) LogNotANumber(key, file);
    value = static_cast<float>(number.value_or(0));
}

// The value in GetSaveData is assigned only once the parse has succeeded, so a failed shape check
// or an exception leaves it at T().
void SaveDataManager::ReadRecord(const std::string& key, const FileName& file, const std::string& text,
                                 FunctionRef<void()> parse) {
    if (!IsJsonStringBasic(text))
        return DebugManager::LogError("[" + key + "] GetKeyTypeError:读取了非json格式的字符串." +
                                      Kiln::Strings::Excerpt(text));
    DebugManager::Guarded(
        fmt::format("[{}][{}] GetDataError Return default fot T, JsonReaderException.", file.value_or(""), key), parse);
}

bool SaveDataManager::SetData(const std::string& key, std::string text, const FileName& overrideFileName) {
    const std::string fileName = overrideFileName.value_or(saveDataFileName);
    // A file that merely cannot be read now may be sound: starting it afresh would lose its other keys.
    if (!saveDataCache.contains(fileName) && LoadFile(fileName) == LoadResult::Unreadable) return false;
    // Creates the record when the file was missing or damaged, so a damaged file is replaced by
    // one with just this key. A cached record is used as it is, which keeps values whose write
    // failed earlier.
    saveDataCache[fileName].AddValue(key, std::move(text));
    return Save(fileName);
}

std::string SaveDataManager::GetDataValue(const std::string& key, const FileName& overrideFileName) {
    const SaveDataValues* record = CachedOrLoaded(overrideFileName.value_or(saveDataFileName));
    return record ? record->GetValue(key).value_or("") : "";
}

bool SaveDataManager::GetFileLegalStatus(const std::string& fileName) {
    if (!isMd5Verified) {
        DebugManager::LogRed("未开启文件MD5验证功能,忽略计算,返回验证成功");
        return true;
    }
    if (!Load(kMd5FileName))
        return Refuse(fmt::format("验证[{}]失败,没有找到对应记录的Md5文件,请检查存档文件夹", kMd5FileName));
    const std::string stored = FilesExtension::ReadTxtFile(GetTargetFilePath(fileName));
    if (stored.empty()) return Refuse("验证失败,没有找到对应的存档文件,请检查存档文件:" + fileName);
    const SaveDataValues& manifest = saveDataCache[kMd5FileName];
    if (!manifest.ContainsKey(fileName) && !manifest.ContainsKey(PendingKey(fileName)))
        return Refuse(fmt::format("验证失败,{0} 中没有找到对应的存档文件 {1}的md5, 请检查{0}", kMd5FileName, fileName));

    std::string json = isEncrypted ? EncryptTool::GetAesDecryptAuto(stored) : stored;
    // The digest covers the JSON before encryption, as in UpdateMd5Manifest, and line ends after
    // it must not count. In "{}\r\n" the last other character is at 1, so the text is cut from 2;
    // line ends alone give npos + 1, which is 0, and leave nothing.
    json.erase(json.find_last_not_of("\r\n") + 1);
    const std::string digest = EncryptTool::GetMd5(json);
    if (Vouches(manifest, fileName, digest) || Vouches(manifest, PendingKey(fileName), digest)) return true;
    DebugManager::LogRed(fileName + " 文件的MD5匹配失败,可能被篡改");
    return false;
}

bool SaveDataManager::UpdateMd5Manifest(const std::string& fileName, const std::string& writeStr, bool isPending) {
    SaveDataValues manifest;
    if (FilesExtension::FileExists(GetTargetFilePath(kMd5FileName))) {
        const std::optional<std::string> text = ReadPlainText(kMd5FileName);
        // An unreadable manifest may still be sound, and writing a new one would drop the entries
        // of other files.
        if (!text) return false;
        const std::string complaint = "对比的MD5文件异常或已损坏,重新写入 [" + fileName + "] MD5!  InfoMsg:";
        // When the parse throws, the manifest stays empty, the hook is called, and the write below
        // stores this file's entry alone; other files have none until their next save.
        if (!DebugManager::Guarded(complaint, [&] { manifest = ParseRecord(*text).value_or(SaveDataValues()); }))
            DebugManager::Guarded("OnMd5ManifestFileError error:", OnMd5ManifestFileError);
    }
    const std::string digest = EncryptTool::GetMd5(writeStr);
    if (isPending) {
        manifest.AddValue(PendingKey(fileName), digest);
    } else {
        manifest.AddValue(fileName, digest);
        manifest.Datas.erase(PendingKey(fileName));
    }
    return WritePlainText(kMd5FileName, ToJsonText(manifest));
}

// A missing file is found before reading and logs nothing here; no text means Unreadable, and text
// that yields no record means Damaged. SetData depends on this split. A failed load leaves an
// earlier cached record in place.
SaveDataManager::LoadResult SaveDataManager::LoadFile(const std::string& fileName) {
    if (!FilesExtension::FileExists(GetTargetFilePath(fileName))) return LoadResult::Missing;
    const std::optional<std::string> text = ReadPlainText(fileName);
    std::optional<SaveDataValues> record;
    const std::string complaint =
        "读取存档文件[" + fileName + "]失败,返回false => Load JsonToObject Error! To Return False. InfoMsg:";
    if (text && !DebugManager::Guarded(complaint, [&] { record = ParseRecord(*text); })) return LoadResult::Damaged;
    if (!record) {
        Refuse("解析存档文件[" + fileName + "]异常,返回false => Load JsonToObject Error! To Return False.");
        return text ? LoadResult::Damaged : LoadResult::Unreadable;
    }
    saveDataCache[fileName] = std::move(*record);
    return LoadResult::Loaded;
}

// The pointer leads into the cache, so use it at once, before a call that may change the cache. A
// failed load is not remembered: the next read of that file tries the disk again.
const SaveDataValues* SaveDataManager::CachedOrLoaded(const std::string& fileName) {
    return saveDataCache.contains(fileName) || Load(fileName) ? &saveDataCache[fileName] : nullptr;
}

std::optional<std::string> SaveDataManager::ReadPlainText(const std::string& fileName) const {
    const std::optional<std::string> stored = FilesExtension::TryReadTxtFile(GetTargetFilePath(fileName));
    return stored && isEncrypted ? EncryptTool::GetAesDecryptAuto(*stored) : stored;
}

// Refuses empty text, so an encryption that yields nothing cannot blank an existing file.
bool SaveDataManager::WritePlainText(const std::string& fileName, const std::string& json) const {
    const std::string text = isEncrypted ? EncryptTool::GetAesEncryptAuto(json) : json;
    return !text.empty() && FilesExtension::WriteStrToTxtFile(GetTargetFilePath(fileName), text, FileMode::Create);
}

}  // namespace KavriFramework
