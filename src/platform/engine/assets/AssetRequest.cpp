#include "platform/engine/assets/AssetRequest.h"

#include "platform/base/Guard.h"
#include "platform/base/Log.h"
#include "platform/base/Threads.h"
#include "platform/engine/assets/AssetLibrary.h"
#include "platform/engine/scene/Scenes.h"

namespace Kiln {

/// An asset and those that it needs, each decoded by a pool job of its own.
struct AssetRequest::Batch {
    std::map<std::string, AssetFactory> factories;
    std::size_t arrived = 0;
};

AssetRequest::AssetRequest(Ref<AssetLibrary> library, std::string address, AssetType type)
    : library(std::move(library)), address(std::move(address)), type(type) {}

std::shared_ptr<AssetRequest> AssetRequest::Failed(std::string reason) {
    auto request = std::make_shared<AssetRequest>(nullptr, "", AssetType());
    request->Conclude(nullptr, reason);
    return request;
}

void AssetRequest::Start() {
    const std::shared_ptr<Operation> fetching = library->Fetch(library->Missing(address));
    if (!fetching) return DecodeOnPool();
    fetching->WhenDone({this, [this, outcome = fetching.get()] {
                            if (IsDone()) return;
                            outcome->Succeeded() ? DecodeOnPool() : Conclude(nullptr, outcome->Error());
                        }});
}

void AssetRequest::DecodeOnPool() {
    const std::vector<const AssetInfo*> missing = library->Missing(address);
    if (missing.empty()) return MainThread::Post({this, &AssetRequest::WaitForCompletion});

    const auto batch = std::make_shared<Batch>();
    const auto onDecoded = [this, batch] {
        if (IsDone()) return;
        SetProgress(SceneRequest::kReadyProgress * static_cast<float>(++batch->arrived) /
                    static_cast<float>(batch->factories.size()));
        if (batch->arrived < batch->factories.size()) return;
        const Ref<AssetLibrary> source = library;
        source->decoded = std::move(batch->factories);
        WaitForCompletion();
        if (source) source->decoded.clear();
    };
    for (const AssetInfo* info : missing) {
        AssetFactory& slot = batch->factories[info->address];
        ThreadPool::Run([batch, &slot, decode = library->Decoding(*info)] { slot = decode(); }, {this, onDecoded});
    }
}

void AssetRequest::WaitForCompletion() {
    if (IsDone()) return;
    const auto self = shared_from_this();
    Ref<Object> loaded;
    std::string failure = "There is no " + ShortTypeName(type.Info()) + " \"" + address + "\"";
    Guard([&] { loaded = library->LoadOrThrow(address, type); },
          [&](const Failure& caught) {
              failure = caught.message;
              Log::Error(failure);
          });
    if (!IsDone()) Conclude(loaded, failure);
}

void AssetRequest::Conclude(Ref<Object> loaded, const std::string& failure) {
    const auto self = shared_from_this();
    if (library) std::erase(library->pending, self);
    asset = std::move(loaded);
    SetProgress(1);
    asset ? Succeed() : Fail(failure);
}

void AssetRequest::Release() {
    const auto self = shared_from_this();
    released = true;
    asset = nullptr;
    if (IsDone()) return;
    if (library) std::erase(library->pending, self);
    SetProgress(1);
    Abandon("The load was given up");
}

void SceneRequest::AllowActivation() {
    allowed = true;
    ActivateIfReady();
}

void SceneRequest::OnLoaded(const AssetRequest& request) {
    content = request.Asset<SceneObject>();
    SetProgress(content ? kReadyProgress : 1);
    if (content) return ActivateIfReady();
    Log::Error("Scene \"" + name + "\" could not be loaded: " + request.Error());
    Fail(request.Error());
}

void SceneRequest::ActivateIfReady() {
    if (!allowed || !content) return;
    Scenes::Replace(name, std::exchange(content, nullptr), [self = shared_from_this()] {
        self->SetProgress(1);
        self->Succeed();
    });
}

}  // namespace Kiln
