#pragma once

#include <boost/describe.hpp>
#include <memory>
#include <string>
#include <vector>

#include "framework/Framework.h"
#include "platform/base/Ref.h"
#include "platform/engine/render/Bitmap.h"

namespace Kiln {
class Texture;
}

namespace KavriFramework {

class HttpTaskRecord;

enum class EMyHttpResultType { success = 0, fail = 1 };
BOOST_DESCRIBE_ENUM(EMyHttpResultType, success, fail)

/// How a request of `HttpTaskManager` has ended.
class HttpTaskResultDataBase {
public:
    virtual ~HttpTaskResultDataBase() = default;

    /// Whether `OnDeserializeObjectFinish` decodes the body, which is too much work for the main thread.
    static constexpr bool kIsDecoded = false;

    template <class T>
    static std::shared_ptr<T> GetSuccessResultData(std::string msg) {
        auto result = std::make_shared<T>();
        result->msg = std::move(msg);
        return result;
    }

    template <class T>
    static std::shared_ptr<T> GetFailResultData(std::string failMsg) {
        auto result = GetSuccessResultData<T>(std::move(failMsg));
        result->SetStatus(false);
        return result;
    }

    /// Only the code 200 counts.
    bool IsSuccess() const { return HasSuccessStatus() && code == 200; }
    bool HasSuccessStatus() const { return status == "success"; }
    void SetStatus(bool isSuccess);
    void SetStatus(EMyHttpResultType statusType);
    void CopyFailInfo(const HttpTaskResultDataBase* copyFrom);

    virtual std::string ToString() const;
    /// Runs once the body is stored, perhaps on a pool thread. False fails the result.
    virtual bool OnDeserializeObjectFinish(const HttpTaskRecord& /*httpData*/) { return true; }
    /// Runs on the main thread, just before the caller's callback.
    virtual bool OnBeforeCallResultEvent() { return true; }

    std::string status = "success";
    /// The HTTP status; 0 without a reply.
    int code = 200;
    /// The body as text, or what went wrong.
    std::string msg;
    /// The body of a file download.
    std::string file;
    /// The file itself was refused (`IsRefusal`): its body is over its limit, it does not decode, or its address or a
    /// redirect's target is never fetched. Asking again would meet the same refusal.
    bool isRefused = false;

    BOOST_DESCRIBE_CLASS(HttpTaskResultDataBase, (), (status, code, msg), (), ())
};

/// Bytes that are no PNG or JPEG picture give a failed result without a texture. The picture is decoded on a worker as
/// the result is built, no larger than the record's `drawnSize` needs; the texture is made on the main thread.
class HttpTaskTexture2DResultDataBase : public HttpTaskResultDataBase {
public:
    static constexpr bool kIsDecoded = true;

    bool OnDeserializeObjectFinish(const HttpTaskRecord& httpData) override;
    bool OnBeforeCallResultEvent() override;

    Ref<Texture> texture;

private:
    bool Decode();

    PictureSize drawn;
    Bitmap picture;
};

/// The object store's answer to where a file can be downloaded.
class HttpTaskGetOssUrlResultData : public HttpTaskResultDataBase {
public:
    std::string url;
    std::string fail;

    BOOST_DESCRIBE_CLASS(HttpTaskGetOssUrlResultData, (), (file, url, fail), (), ())
};

/// One file to upload and, in the server's answer, where and how to put it.
struct HttpTaskUploadToOssFileData {
    HttpTaskUploadToOssFileData() = default;
    /// An empty `md5` is worked out from `file`.
    HttpTaskUploadToOssFileData(std::string file, std::string md5, int isBase64, std::string fileExtension);

    std::string md5;
    std::string type;
    int isBase64 = 0;
    int isExist = 0;
    std::string downloadUrl;
    std::string uploadUrl;
    std::string file;
    std::string id;
    std::string policy;
    std::string signature;
    std::string key;

    BOOST_DESCRIBE_CLASS(HttpTaskUploadToOssFileData, (),
                         (md5, type, isBase64, isExist, downloadUrl, uploadUrl, file, id, policy, signature, key), (),
                         ())
};

class HttpTaskPostUploadFilesToOssResultData : public HttpTaskResultDataBase {
public:
    std::vector<HttpTaskUploadToOssFileData> uploadFile;

    BOOST_DESCRIBE_CLASS(HttpTaskPostUploadFilesToOssResultData, (HttpTaskResultDataBase), (uploadFile), (), ())
};

}  // namespace KavriFramework
