/*
 * Checks a component that makes requests and reports through event objects: a Result callback
 * shared by all kinds, and for some kinds a handler that takes the content. A noted result reads
 * as outcome, text and HTTP status, and on success the content handler is called before it. The
 * component sits on a scene object made when the test starts, and its life bounds that of its
 * requests. Downloads to a path share one rule: the old file stays until a usable one has arrived.
 */
#include "framework/http/HttpNetWorkRequest.h"

#include "HttpClientTest.h"
#include "pack/ZipWriter.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/render/Sprite.h"
#include "platform/packages/Bundle.h"

namespace KavriFramework {
namespace {

class RequestComponent : public HttpClientTest {
protected:
    void OnStart() override {
        HttpClientTest::OnStart();
        requests = SceneObject::Create("Screen")->AddComponent<HttpNetWorkRequest>();
    }

    Ref<HttpNetWorkRequest> requests;
};

TEST_F(RequestComponent, APostReportsItsResultUnlessItsObjectIsGone) {
    // The fault set for "/" also applies to /post, and it answers with status 500 and the body
    // "fault".
    sandbox->SetFault({.path = "/", .kind = FaultKind::Status});
    requests->Post(Https("/post"), "{}", {{.DownloadProgress = Note("progress"), .Result = Note("result")}});
    EXPECT_THAT(Hear(2), ElementsAre("progress|1", "result|ProtocolError|fault|500"));
    EXPECT_THAT(TakeLog(), Contains(HasSubstr("(500)Post API request failed: ProtocolError  Message:HTTP/1.1 500")));

    requests->Post(Https("/post"), "{}", {{.Result = Note("result")}});
    // The object goes before a frame has run, so the request is still open; its Result must then
    // stay silent.
    DestroyNow(requests->GetSceneObject());
    EXPECT_THAT(Hear(0), IsEmpty());
}

TEST_F(RequestComponent, AFileIsReplacedOnlyByAGoodDownload) {
    const std::string saved = folder / "new" / "file";
    // The third member is called when the folder for the file cannot be had.
    HttpNetWorkRequest::HttpResponseFileEvent fileEvent{{.Result = Note("file")}, {}, Note("no folder")};
    requests->DownloadFile(Serve("/file", "content"), saved, fileEvent);
    EXPECT_THAT(Hear(1), ElementsAre("file|Success|" + saved + "|200"));
    requests->DownloadFile(Https("/missing"), saved, fileEvent);
    EXPECT_THAT(Hear(1), ElementsAre("file|DataProcessingError||404"));
    // `saved` is a file by now, so no folder can be made below it. The folder handler is called in
    // place of Result, and the line logged for it is the second of the two errors below.
    requests->DownloadFile(Https("/file"), saved + "/below/a/file", fileEvent);
    EXPECT_THAT(Hear(1), ElementsAre("no folder"));
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("下载错误:"), StartsWith("目标路径文件夹不存在:")));

    const auto onSprite = [this](const Ref<Sprite>& sprite, const std::string&) {
        Note("width")(sprite->GetTexture()->Width());
    };
    // The junk arrives well but does not decode, so the content handler is not called and the file
    // from the first download stays.
    requests->DownaloadSprite(Serve("/junk", "junk"), saved, {{.Result = Note("sprite")}, onSprite});
    EXPECT_THAT(Hear(1), ElementsAre(StartsWith("sprite|DataProcessingError|")));
    EXPECT_EQ(Files::Read(saved), "content");
    requests->DownaloadSprite(Serve("/picture", Picture(6)), saved, {{.Result = Note("sprite")}, onSprite});
    EXPECT_THAT(Hear(2), ElementsAre("width|6", "sprite|Success||200"));
    EXPECT_EQ(Files::Read(saved), Picture(6));
}

TEST_F(RequestComponent, EachKindIsHandedOverDecodedOrReportedAsUnreadable) {
    const std::string junk = Serve("/junk", "junk");
    requests->DownloadText(junk, {{.Result = Note("text")}});
    // Text is handed over in Result itself, whereas raw data goes to its own handler and leaves
    // the text of Result empty.
    EXPECT_THAT(Hear(1), ElementsAre("text|Success|junk|200"));
    requests->DownloadData(junk, {{.Result = Note("result")}, Note("data")});
    EXPECT_THAT(Hear(2), ElementsAre("data|junk", "result|Success||200"));
    requests->DownloadData(ClosedUrl(), {{.Result = Note("result")}, Note("data")});
    EXPECT_THAT(Hear(1), ElementsAre(StartsWith("result|ConnectionError|")));

    const auto onBundle = [this](const std::shared_ptr<Bundle>& bundle) { Note("file")(bundle->Read("a")); };
    const auto onClip = [this](const Ref<AudioClip>& clip) { Note("clip")(clip->Frequency()); };
    // Result is left empty here and for the sound, and the content handlers are still called.
    requests->DownaloadAssetBundle(Serve("/bundle", Pack::WriteZip({{"a", "packed"}})), {{}, onBundle});
    requests->DownloadAudioClip(Serve("/wave", Wave()), {{}, onClip});
    EXPECT_THAT(Hear(2), UnorderedElementsAre("file|packed", "clip|8000"));
    // With content that cannot be read just Result is called, so two downloads bring two lines.
    requests->DownaloadAssetBundle(junk, {{.Result = Note("result")}, onBundle});
    requests->DownloadAudioClip(junk, {{.Result = Note("result")}, onClip});
    EXPECT_THAT(Hear(2), AllOf(SizeIs(2), Each(StartsWith("result|DataProcessingError|"))));
}

// Every kind has the limit of its kind, not the default for requests that name none.
TEST_F(RequestComponent, EachKindIsCutPastTheBodyLimitOfItsKind) {
    // Both bodies are one byte over their limit, the smallest excess that has to be cut.
    const std::string reply = Serve("/reply", std::string(BodyLimit::kServerReply + 1, 'x'));
    const std::string text = Serve("/text", std::string(BodyLimit::kText + 1, 'x'));
    requests->Post(reply, "{}", {{.Result = Note("post")}});
    EXPECT_THAT(Hear(1), ElementsAre(StartsWith("post|ConnectionError|")));
    // Raw data is held to the limit for server replies, 393216 bytes, and a body cut there counts
    // as a failed connection although the server did answer.
    requests->DownloadData(reply, {{.Result = Note("data")}, Note("bytes")});
    EXPECT_THAT(Hear(1), ElementsAre(StartsWith("data|ConnectionError|The reply is longer than the 393216 bytes")));
    requests->DownloadText(text, {{.Result = Note("text")}});
    EXPECT_THAT(Hear(1), ElementsAre(StartsWith("text|ConnectionError|")));
    TakeLog();
}

}  // namespace
}  // namespace KavriFramework
