#include "games/orvik/OrvikManager.h"

#include "framework/extensions/DebugManager.h"
#include "framework/messaging/MessageCenter.h"
#include "framework/scheduling/TimerManager.h"
#include "games/orvik/ActionData.h"
#include "games/orvik/OrvikClick.h"
#include "lobby/launch/GameManager.h"
#include "platform/base/Guard.h"
#include "platform/base/Log.h"
#include "platform/base/PerModule.h"
#include "platform/base/Threads.h"
#include "platform/engine/model/ModelPackage.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/scene/Scenes.h"
#include "platform/packages/Packages.h"

namespace Orvik {
namespace {

using AssetsLobbyCoreApp::GameManager;
using AssetsLobbyCoreApp::LobbyAppManager;

constexpr std::string_view kDebugConsoleName = "DebugConsole";
constexpr Seconds kFileDataLifetime = 3;

/// The engine draws through this API alone, so the darker ambient light that suits OpenGL ES 2 (110) has no use.
constexpr std::string_view kGraphicsApi = "OpenGLES3";
constexpr float kAmbientLevel = 170 / 255.0f;

PerModule<Ref<OrvikManager>> instance;

/// A failure whose text quotes the host's extra: the host is sent back its own text whole, the error line its excerpt.
void SendFailureQuoting(std::string_view before, const std::string& extra, const std::string& after = {}) {
    OrvikClick::SendLoadFailedMsg(fmt::format("{}{}{}", before, extra, after),
                                  fmt::format("{}{}{}", before, Strings::Excerpt(extra), after));
}

}  // namespace

/// What the pool makes of the model file: the model, or why there is none.
struct OrvikManager::Reading {
    std::optional<ModelPackage::Imported> model;
    std::string failure;
};

Ref<OrvikManager> OrvikManager::Instance() {
    return *instance;
}

void OrvikManager::OnFirstFrame() {
    *instance = this;
    MessageCenter::Instance()->AddListener(GameManager::MESSAGE_EXIT_GAME, &OrvikClick::ReturnLobby);
    GameManager::Instance()->GCLastTime = 0;
    if (const Ref<SceneObject> console = Scenes::Find(kDebugConsoleName)) console->SetActive(false);
    DebugManager::Log(fmt::format("Graphics API:{}", kGraphicsApi));
    Graphics::SetAmbientLight({kAmbientLevel, kAmbientLevel, kAmbientLevel, 1});

    const std::string extra = LobbyAppManager::Instance()->Extra();
    if (extra.empty()) return OrvikClick::SendLoadFailedMsg("Orvik model path is empty:" + extra);
    try {
        LoadModel(extra);
    } catch (const std::exception&) {
        SendFailureQuoting("Load Model ", extra, " error:" + DebugManager::FailureText());
    }
}

void OrvikManager::LoadModel(const std::string& extra) {
    const std::optional<std::string> path = ActionData::Find(extra, "filePath");
    if (!path) return SendFailureQuoting("Extra not contain filePath:", extra);
    DebugManager::Log("OrvikManager start, filePath:" + Strings::Excerpt(*path));
    // Reading and checking a model takes longer than a frame may.
    const auto reading = std::make_shared<Reading>();
    ThreadPool::Run(
        [reading, file = *path] {
            Guard([&] { reading->model = ModelPackage::Import(file); },
                  [&](const Failure& failure) { reading->failure = failure.message; });
        },
        {this, [this, reading, extra, file = *path] {
             try {
                 ShowModel(std::move(*reading), file, extra);
             } catch (const std::exception&) {
                 SendFailureQuoting("Load Model ", extra, " error:" + DebugManager::FailureText());
             }
         }});
}

void OrvikManager::ShowModel(Reading reading, const std::string& file, const std::string& extra) {
    // The host is told only that it failed, so the reason goes to the log.
    if (!reading.model) {
        Log::Warning(fmt::format("Cannot load {}: {}", Strings::Excerpt(file), Strings::Excerpt(reading.failure)));
        return SendFailureQuoting("Load orvik model is empty:", extra);
    }
    package = New<ModelPackage>(std::move(*reading.model));

    const Ref<SceneObject> model = Instantiate(package->LoadTemplate(OrvikClick::kModelName));
    model->SetName(OrvikClick::kModelName);
    model->GetOrAddComponent<OrvikClick>();
    TimerManager::Register("OrvikManager", kFileDataLifetime, {this, &OrvikManager::ReleaseFileData}, true);
    initMatrix = ActionData::Find(extra, "modeMatrix");
}

void OrvikManager::ReleaseFileData() {
    Packages::UnloadAllBundles(false);
    if (package) package->ReleaseFileData();
}

void OrvikManager::UnloadModel() {
    Destroy(package);
}

void OrvikManager::OnDisable() {
    *instance = nullptr;
}

}  // namespace Orvik
