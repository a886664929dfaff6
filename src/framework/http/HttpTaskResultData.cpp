#include "framework/http/HttpTaskResultData.h"

#include "framework/extensions/EncryptTool.h"
#include "framework/http/HttpTaskRecord.h"
#include "platform/base/Enums.h"
#include "platform/base/Strings.h"
#include "platform/engine/render/Texture.h"

namespace KavriFramework {

void HttpTaskResultDataBase::SetStatus(bool isSuccess) {
    SetStatus(isSuccess ? EMyHttpResultType::success : EMyHttpResultType::fail);
}

void HttpTaskResultDataBase::SetStatus(EMyHttpResultType statusType) {
    status = EnumName(statusType);
}

void HttpTaskResultDataBase::CopyFailInfo(const HttpTaskResultDataBase* copyFrom) {
    if (!copyFrom) return;
    status = copyFrom->status;
    msg = copyFrom->msg;
}

std::string HttpTaskResultDataBase::ToString() const {
    // The text form is for log lines, and `msg` may be a whole downloaded body.
    return "status:" + status + " msg:" + Strings::Excerpt(msg);
}

// Decoding this early keeps bytes that are no picture from replacing the file at the save path.
bool HttpTaskTexture2DResultDataBase::OnDeserializeObjectFinish(const HttpTaskRecord& httpData) {
    drawn = httpData.drawnSize;
    return Decode();
}

// The picture was decoded where the result was built, on a worker; only the texture is made here.
bool HttpTaskTexture2DResultDataBase::OnBeforeCallResultEvent() {
    if (file.empty() || !HasSuccessStatus() || texture || picture.Empty()) return true;
    texture = NewDownloadedTexture(std::exchange(picture, {}));
    return true;
}

bool HttpTaskTexture2DResultDataBase::Decode() {
    try {
        picture = DecodeImage(file, drawn);
        return true;
    } catch (const std::exception& failure) {
        SetStatus(false);
        msg = failure.what();
        return false;
    }
}

HttpTaskUploadToOssFileData::HttpTaskUploadToOssFileData(std::string file, std::string md5, int isBase64,
                                                         std::string fileExtension)
    : md5(md5.empty() && !file.empty() ? EncryptTool::GetMd5Encrypt(file) : std::move(md5)),
      type(std::move(fileExtension)),
      isBase64(isBase64),
      file(std::move(file)) {}

}  // namespace KavriFramework
