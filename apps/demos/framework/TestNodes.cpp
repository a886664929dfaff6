#include "demos/framework/TestNodes.h"

#include "framework/resources/SceneManager.h"
#include "lobby/launch/GameManager.h"
#include "platform/base/Runtime.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture.h"

namespace KilnDemos {
namespace {

using FileType = DownloadCollection::EFileType;

constexpr int kIconCount = 500;
constexpr std::size_t kIconsShown = 3;
constexpr int kMostAtOnce = 20;
constexpr int kAttempts = 3;

struct IconTable {
    IconTable() {
        const std::string avatars = Settings::RequireText("samples/avatars");
        for (int user = 1; user <= kIconCount; ++user) addresses.push_back(fmt::format("{}{}.png", avatars, user));
    }

    std::vector<std::string> addresses;
};
PerModule<IconTable> icons;

DownloadCollection::DownloadItems ListDownloads(const std::vector<std::string>& pictures) {
    DownloadCollection::DownloadItems items;
    const auto add = [&](const std::string& url, FileType type) {
        items.push_back(std::make_shared<DownloadCollection::DownloadData>(
            url, type, "", DownloadCollection::EConnectType::KilnWebRequest));
    };
    for (std::size_t index = 0; index < std::min(kIconsShown, pictures.size()); ++index)
        add(pictures[index], FileType::Texture2D);
    add(Settings::RequireText("samples/sound"), FileType::AudioClip);
    return items;
}

void LogProgress(const DownloadCollection::ProgressData& progress) {
    DebugManager::Log(progress.ToString(), "Test");
}

}  // namespace

Ref<TestOtherNodeMono> TestInitNodeMono::GetTestOtherNodeMono() {
    return ITreeNodeExtend::FindDirectChild<TestOtherNodeMono>(this);
}

void TestInitNodeMono::OnCreate() {
    TreeNodeMono::OnCreate();
    AssetsLobbyCoreApp::GameManager::EnsureInstance();
}

void TestInitNodeMono::OnFirstFrame() {
    ITreeNodeExtend::InitAndSetParent(this, GetSceneManager(), false);
    DebugManager::Log(ITreeNodeExtend::ToSelfAndAllChildString(this), "Test");
}

std::vector<std::string>& TestOtherNodeMono::TestIconList() {
    return icons->addresses;
}

Ref<TestInitNodeMono> TestOtherNodeMono::GetTestInitNodeMono() {
    return ITreeNodeExtend::FindNodeFromParent<TestInitNodeMono>(this);
}

bool TestOtherNodeMono::Init(const std::any& parameter) {
    if (!LoggingNode::Init(parameter)) return false;
    StartDownload();
    return true;
}

void TestOtherNodeMono::StartDownload() {
    DebugManager::Log("StartDownload()", "test");
    const auto downloader = ITreeNodeExtend::Create<DownloadCollection>(Root());
    const DownloadCollection::DownloadItems items = ListDownloads(TestIconList());
    DebugManager::Log(fmt::format("downloadDatas.Count:{}", items.size()));
    downloader->DownloadParallel({this, &TestOtherNodeMono::DownloadFinish}, items, kMostAtOnce, &LogProgress,
                                 kAttempts);
}

void TestOtherNodeMono::DownloadFinish(const DownloadCollection::CollectionPtr& collection) {
    if (!collection) return;
    DebugManager::Log("DownloadFinish() " + collection->ToString(), "test");
    for (std::size_t index = 0; index < std::min(kIconsShown, imageList.size()); ++index) {
        if (const Ref<Texture> picture = collection->GetFile<Texture>(static_cast<int>(index))) {
            imageList[index]->SetSprite(Sprite::Of(picture));
        }
    }
}

}  // namespace KilnDemos
