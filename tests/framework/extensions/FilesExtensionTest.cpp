/*
 * Runs the file helpers on real files in the test's folder and checks what is left on disk, above
 * all after a failure or a clash. Text files are written and read through a pair of helpers that
 * treat line ends differently, so the tests compare the raw bytes as well as the text read back.
 * The helpers that write text report failure by their result, while moving and copying throw.
 */
#include "framework/extensions/FilesExtension.h"

#include "framework/Framework.h"
#include "framework/extensions/SystemFontCopy.h"
#include "support/RuntimeTest.h"

namespace KavriFramework {
namespace {

using namespace FilesExtension;
using testing::AnyOf;
using testing::Contains;
using testing::StartsWith;

using TextFiles = Kiln::Testing::RuntimeTest;

TEST_F(TextFiles, AreWrittenWithAMarkAndALineFeedAndReadAsCrLfLines) {
    const std::string path = folder / "note.txt";
    EXPECT_EQ(ReadTxtFile(path), "");
    // Truncate needs a file that exists. The failed call must not create one either, or CreateNew
    // on the next line would fail.
    EXPECT_FALSE(WriteStrToTxtFile(path, "x", FileMode::Truncate));
    EXPECT_TRUE(WriteStrToTxtFile(path, "a\nb\rc\r\nd", FileMode::CreateNew));
    EXPECT_FALSE(WriteStrToTxtFile(path, "x", FileMode::CreateNew));
    EXPECT_TRUE(WriteStrToTxtFile(path, "e", FileMode::Append));

    // Each write adds one line feed after its text, and appending does not repeat the mark. The
    // line ends inside the text are stored as given; it is reading that turns \n, \r and \r\n
    // alike into \r\n.
    EXPECT_EQ(Files::Read(path), "\uFEFFa\nb\rc\r\nd\ne\n");
    EXPECT_EQ(ReadTxtFile(path), "a\r\nb\r\nc\r\nd\r\ne\r\n");
}

TEST_F(TextFiles, AFailedWriteSaysSoAndLeavesTheOldOrTheNewText) {
    const std::string path = folder / "note.txt";
    ForEachFailingFileOperation([&] {
        // Puts the old text back within the repeated body, so that what an earlier round left
        // behind cannot decide this one.
        WriteStrToTxtFile(path, "old");
        bool written = false;
        WithFailure([&] { written = WriteStrToTxtFile(path, "new"); });
        // A write that reports success must have left the new text. One that reports failure may
        // have left either, but not a mixture or an empty file.
        EXPECT_THAT(ReadTxtFile(path), AnyOf("new\r\n", written ? "new\r\n" : "old\r\n"));
    });
}

TEST_F(TextFiles, MovingWithoutOverwritingLeavesWhatClashesWhereItWas) {
    // Every file contains its own path, so reading a file tells where it came from.
    for (const char* name : {"from/a", "from/b", "from/sub/c", "to/a", "to/sub/c"}) WriteFile(folder / name, name);

    // The clash on a makes the call throw, yet b, which clashes with nothing, has been moved by
    // then.
    EXPECT_THROW(MoveFiles(folder / "from", folder / "to", false, true), std::system_error);
    EXPECT_EQ(Files::Read(folder / "to/a"), "to/a");
    EXPECT_EQ(Files::Read(folder / "to/b"), "from/b");
    EXPECT_TRUE(FileExists(folder / "from/sub/c"));

    // With its defaults the copy overwrites to/a but does not enter subfolders, so to/sub/c keeps
    // its text.
    CopyFiles(folder / "from", folder / "to");
    EXPECT_EQ(Files::Read(folder / "to/a"), "from/a");
    EXPECT_EQ(Files::Read(folder / "to/sub/c"), "to/sub/c");

    // With false the files directly in the folder go and its subfolders stay.
    DeleteDirectoryFiles(folder / "to", false);
    EXPECT_FALSE(FileExists(folder / "to/a"));
    EXPECT_TRUE(FileExists(folder / "to/sub/c"));
    EXPECT_THROW(CopyFiles(folder / "missing", folder / "to"), std::system_error);
}

TEST_F(TextFiles, SizesAndFreeSpaceAreTold) {
    WriteFile(folder / "file", std::string(1536, 'x'));
    // 1536 / 1024 is 1.5, written with two decimals.
    EXPECT_EQ(GetFileSize(folder / "file"), "1.50 KB");
    // The folder does not exist yet, and the question must still be answered. The two checks
    // together log one error.
    EXPECT_TRUE(CheckDiskAvailableStorage(folder / "not/yet", 1));
    EXPECT_FALSE(CheckDiskAvailableStorage(folder / "not/yet", INT64_MAX));
    EXPECT_EQ(TakeErrors().size(), 1U);
}

// Names that an address would have to escape, and a font that has gone, which does not stop the others.
TEST_F(TextFiles, FontFilesAreCopiedIntoThePersistentFolder) {
    Files::Write(folder / "fonts" / "A [wght] #2?.ttf", "glyphs");
    Files::Write(folder / "fonts" / "B.ttc", "more");
    // The missing font comes first, so the other two show that the work goes on after it.
    MoveAllOSFontsToPersistentPath(
        {folder / "fonts" / "gone.ttf", folder / "fonts" / "A [wght] #2?.ttf", folder / "fonts" / "B.ttc"});
    // The copies are looked for after two frames, not as soon as the call returns.
    Frames(2);
    EXPECT_EQ(Files::TryRead(options.persistentFolder / "A [wght] #2?.ttf"), "glyphs");
    EXPECT_EQ(Files::TryRead(options.persistentFolder / "B.ttc"), "more");
    EXPECT_THAT(TakeLog(), Contains(StartsWith("MoveAllOSFontsToPersistentPath() finish!")));
}

}  // namespace
}  // namespace KavriFramework
