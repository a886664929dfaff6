#include "framework/resources/SceneManager.h"

#include "framework/resources/AssetPackageManager.h"
#include "framework/ui/UIManager.h"
#include "platform/base/Enums.h"
#include "platform/base/Log.h"
#include "platform/engine/assets/Resources.h"
#include "platform/packages/ContentPackage.h"

namespace KavriFramework {
namespace {

constexpr int kPercentPerFrame = 3;
constexpr int kFullPercent = 100;

}  // namespace

std::any SceneManager::SceneInfoData::GetParamSafeAt(int index) const {
    return index >= 0 && index < std::ssize(SceneParames) ? SceneParames[static_cast<std::size_t>(index)] : std::any();
}

bool SceneManager::Init(const std::any& parameter) {
    DisposeOrder = EITreeNodeDisposeOrder::SceneManager;
    return TreeNode::Init(parameter);
}

bool SceneManager::Dispose(bool isForceClearAll) {
    if (!isForceClearAll) LoadScene(ESceneType::GameLobbyScene, EnumSceneLoadType::Kiln);
    return TreeNode::Dispose(isForceClearAll);
}

void SceneManager::LoadScene(const std::string& sceneName, EnumSceneLoadType sceneLoadType) {
    LastSceneName = sceneName;
    if (sceneLoadType == EnumSceneLoadType::Kiln) {
        Resources::LoadScene(sceneName);
    } else if (sceneLoadType == EnumSceneLoadType::AssetPackage) {
        if (const Ref<ContentPackage> package = AssetPackageManager::CurrentPackage())
            package->LoadSceneSync(sceneName);
        else
            Log::Error("Scene \"" + sceneName + "\" could not be loaded: there is no current package");
    }
    if (sceneName == EnumName(ESceneType::GameLobbyScene)) ITreeNodeExtend::DisposeAllChild(this, false);
}

void SceneManager::LoadScene(ESceneType sceneType, EnumSceneLoadType sceneLoadType) {
    LoadScene(EnumName(sceneType), sceneLoadType);
}

Task<> SceneManager::AsyncLoadScene(std::string sceneName) {
    const Ref<SceneManager> self = this;
    co_await EndOfFrame();
    const std::shared_ptr<SceneRequest> load = Resources::LoadSceneAsync(sceneName, false);
    int shownPercent = 0;
    while (load->Progress() < SceneRequest::kReadyProgress) {
        if (shownPercent < static_cast<int>(load->Progress() * kFullPercent)) shownPercent += kPercentPerFrame;
        co_await EndOfFrame();
    }
    if (load->IsDone()) co_return;
    for (; shownPercent < kFullPercent; shownPercent += kPercentPerFrame) co_await EndOfFrame();

    load->AllowActivation();
    if (self && !sceneOpenUIType.empty()) GetUIManager()->OpenUI(std::exchange(sceneOpenUIType, ""), sceneOpenUIParams);
    co_await EndOfFrame();
    co_await load;
}

void SceneManager::SetSceneOpenUI(std::string uiPath, Parameters uiParams) {
    sceneOpenUIType = std::move(uiPath);
    sceneOpenUIParams = std::move(uiParams);
}

void SceneManager::RegisterAllSceneByType() {
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<ESceneType>>(
        [this](auto sceneType) { RegisterScene(sceneType.value); });
}

void SceneManager::RegisterAllScene(const std::vector<std::string>& registerScenes) {
    for (const std::string& sceneName : registerScenes) RegisterScene(sceneName);
}

void SceneManager::RegisterScene(const std::string& sceneName, Parameters parames) {
    sceneInfos[sceneName] = {sceneName, std::move(parames)};
}

void SceneManager::RegisterScene(ESceneType sceneType, Parameters parames) {
    RegisterScene(EnumName(sceneType), std::move(parames));
}

const SceneManager::SceneInfoData* SceneManager::GetSceneInfo(const std::string& sceneName) const {
    if (const auto found = sceneInfos.find(sceneName); found != sceneInfos.end()) return &found->second;
    Log::Error("This Scene is not register! Name ID:" + sceneName);
    return nullptr;
}

const SceneManager::SceneInfoData* SceneManager::GetSceneInfo(ESceneType sceneType) const {
    return GetSceneInfo(EnumName(sceneType));
}

}  // namespace KavriFramework
