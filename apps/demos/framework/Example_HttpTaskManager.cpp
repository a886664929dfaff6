#include "demos/framework/Example_HttpTaskManager.h"

#include "framework/extensions/BuildPath.h"
#include "framework/extensions/DebugManager.h"
#include "framework/http/HttpTaskManager.h"
#include "platform/base/Runtime.h"
#include "platform/engine/render/Texture.h"

namespace KilnDemos {
namespace {

void LogProgress(int percent) {
    DebugManager::Log(fmt::format("{}%", percent));
}

/// False, after an error line, when the request has failed.
bool Check(const HttpTaskRecord& task) {
    if (!task.IsSuccess()) DebugManager::LogError(task.GetResult()->msg);
    return task.IsSuccess();
}

void LogPicture(HttpTaskData<HttpTaskTexture2DResultDataBase>& task) {
    if (Check(task)) DebugManager::Log("Picture " + ToLogText(task.GetTexture2D()->Size()));
}

void LogFile(HttpTaskData<>& task) {
    if (Check(task)) DebugManager::Log(fmt::format("{} bytes in {}", task.result->file.size(), task.savePath));
}

void LogResponse(HttpTaskData<>& task) {
    if (Check(task)) DebugManager::Log(task.result->msg);
}

}  // namespace

void Example_HttpTaskManager::OnFirstFrame() {
    HttpTaskManager& http = *HttpTaskManager::Instance();
    http.SetGlobalHeaderDic({});

    const std::string avatar = Settings::RequireText("samples/avatars") + "7.png?resize=128";
    http.DownloadTexture2D(avatar, &LogPicture, {.isUseGlobalHeader = false, .ProgressEvent = &LogProgress});
    const std::string fontFile = BuildPath::ResourceFolder() + "latin.otf";
    http.DownloadFile(Settings::RequireText("samples/font"), &LogFile,
                      {.savePath = fontFile, .ProgressEvent = &LogProgress});

    const std::string echo = Settings::RequireText("samples/echo");
    http.Get(echo + "111", &LogResponse, {.ProgressEvent = &LogProgress});
    // The queue refuses an empty form, which shows the path of a failure.
    http.Post(echo + "222", &LogResponse, {});
    http.PostJson(echo + "333", &LogResponse, "json");
    http.PostJson(echo + "444", &LogResponse, Json::object());
}

}  // namespace KilnDemos
