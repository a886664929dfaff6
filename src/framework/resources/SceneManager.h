#pragma once

#include <map>

#include <boost/describe.hpp>

#include "framework/tree/TreeNode.h"
#include "platform/base/Task.h"

namespace KavriFramework {

/// Whether a scene is built into the app or lies in the current package.
enum class EnumSceneLoadType { Kiln, AssetPackage };

/// Loads scenes. The nodes under it are disposed whenever the lobby scene is loaded, which its own non-forced dispose
/// does. The registry of scenes is only information: no load consults it. Main thread only.
class SceneManager : public TreeNode<SceneManager> {
public:
    enum class ESceneType { GameLobbyScene, OrvikScene };
    BOOST_DESCRIBE_NESTED_ENUM(ESceneType, GameLobbyScene, OrvikScene)

    using Parameters = std::vector<std::any>;

    struct SceneInfoData {
        /// Empty when there is no such parameter.
        std::any GetParamSafeAt(int index) const;

        std::string SceneName;
        Parameters SceneParames;
    };

    static Ref<SceneManager> Instance() { return RootManager<SceneManager>(); }

    bool Init(const std::any& parameter) override;
    bool Dispose(bool isForceClearAll) override;

    /// The scene changes at the frame's end. One that cannot be loaded gives an error line.
    void LoadScene(const std::string& sceneName, EnumSceneLoadType sceneLoadType);
    void LoadScene(ESceneType sceneType, EnumSceneLoadType sceneLoadType);

    /// For the caller to run on a routine host. Loads a built-in scene, which it activates after about 34 frames.
    Task<> AsyncLoadScene(std::string sceneName);
    /// The page that the next `AsyncLoadScene` opens when it activates its scene.
    void SetSceneOpenUI(std::string uiPath, Parameters uiParams = {});

    void RegisterAllSceneByType();
    void RegisterAllScene(const std::vector<std::string>& registerScenes);
    void RegisterScene(const std::string& sceneName, Parameters parames = {});
    void RegisterScene(ESceneType sceneType, Parameters parames = {});
    void UnRegisterScene(const std::string& sceneName) { sceneInfos.erase(sceneName); }
    bool IsRegisterScene(const std::string& sceneName) const { return sceneInfos.contains(sceneName); }
    void ClearScene() { sceneInfos.clear(); }

    /// Null, after an error line, for a scene that is not registered.
    const SceneInfoData* GetSceneInfo(const std::string& sceneName) const;
    const SceneInfoData* GetSceneInfo(ESceneType sceneType) const;

    std::string LastSceneName;

private:
    std::map<std::string, SceneInfoData> sceneInfos;
    std::string sceneOpenUIType;
    Parameters sceneOpenUIParams;
};

}  // namespace KavriFramework
