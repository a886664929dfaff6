/*
 * Logs folders and tries SaveDataManager by writing, checking and reading saves. ShowPath sets the
 * manager's configuration and runs from OnCreate, so that Save, MD5Inspect and Load find it in
 * place afterwards.
 */
#include "demos/tools/PathTest.h"

#include "framework/extensions/BuildPath.h"
#include "framework/extensions/DebugManager.h"
#include "framework/storage/SaveDataManager.h"
#include "lobby/canvases/CenterInfoMsgCanvas.h"
#include "platform/base/Log.h"

namespace KilnDemos {

void PathTest::ShowPath() {
    Log::Info("data:" + BuildPath::DataFolder());
    Log::Info("persistent:" + BuildPath::PersistentFolder());
    const std::string gameFilePath = BuildPath::ResourceCustomFolder("game/kiln/XXXX", false);
    Log::Info("gameFilePath:" + gameFilePath);
    SaveDataManager::Instance()->SetSaveDataConfig(gameFilePath, /*isEncrypt=*/true, /*isMd5Verify=*/true, "",
                                                   "playerprefs", "SaveData", "sav");
}

void PathTest::Save() {
    SaveDataManager::SetSaveData("GZ", "哈哈哈");
}

void PathTest::MD5Inspect() {
    for (const char* file : {"ABCD", "我的测试文件", "我的固定文件"}) {
        Log::Info(fmt::format("MD5Inspect {}:{}", file, ToLogText(SaveDataManager::GetFileMd5LegalState(file))));
    }
}

void PathTest::Load() {
    AssetsLobbyCoreApp::CenterInfoMsgCanvas::Open(testText, 2, /*isAutoMultiline=*/false);
    // The first argument differs from the one Save passes, so this does not read back the value
    // written there.
    Log::Info(ToLogText(SaveDataManager::GetSaveData<int>("int", "不存在文件")));
}

}  // namespace KilnDemos
