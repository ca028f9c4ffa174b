/*
 * Tests the program data file at three levels: the byte formats, the disk helpers, and how saves
 * treat links, permissions and names that are no regular file. ControllerProgramFileBytes and
 * BackupProgramFileBytes write the formats, and ParseProgramFile reads each file back to be
 * compared with the record it came from. WriteFileAtomically and ReadWholeFile are the disk
 * helpers. Each disk test gets a fresh directory from mkdtemp, removed afterwards, and counts its
 * entries to show that a save leaves no stray file. Failure cases also check that the output
 * record, the read buffer and any old file on disk stay as they were.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <csignal>
#include <dirent.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "backup/kvd/BackupFile.h"
#include "core/kvd/ProgramDataText.h"
#include "core/kvd/ProgramFile.h"
#include "core/kvd/ProgramRecord.h"
#include "tests/support/NoWait.h"
#include "tests/support/NonRegularFiles.h"

namespace {

// Resets the global program table and returns a copy of slot 0, so every test starts from the same
// defaults whatever earlier tests left in g_programs.
ProgramRecord DefaultRecord()
{
    SetDefaultProgram();
    return g_programs[0];
}

// A program unlike the defaults in many fields, name and information
// included; display masks stay 0 as the file does not carry them.
ProgramRecord SampleRecord()
{
    ProgramRecord rec = DefaultRecord();
    // Each field gets a value unlike its default, so a field the writer drops or the reader
    // misplaces makes the round-trip comparison fail.
    rec.programNo = 7;
    rec.recallLock = 255;
    std::memset(rec.name, ' ', sizeof rec.name);
    std::memcpy(rec.name, "ABC", 3);
    std::memset(rec.info, ' ', sizeof rec.info);
    std::memcpy(rec.info, "stage left", 10);
    rec.inputSelect[8] = 0xAB;
    rec.geqGain[30][1] = 48;
    rec.peqBand[10][1] = EqBand{5, 121, 0, 72};
    rec.masterDelay[1] = 131071;
    rec.output[5].delay = 0x12345;
    rec.output[5].outputOn = 0;
    for (auto& out : rec.output)
        out.displayMask = 0;
    return rec;
}

TEST(ProgramFileTest, ControllerFileIsHeaderCrLfAndText)
{
    const ProgramRecord rec = DefaultRecord();
    // The file is the 17-byte header followed by the encoded text with no line end after it. The
    // 1018-character cut further down counts as one short, so the text is 1019 characters and the
    // whole file 17 + 1019 = 1036 bytes.
    const std::string bytes = ControllerProgramFileBytes(rec);
    ASSERT_EQ(bytes.size(), ControllerProgramFileSize);
    EXPECT_EQ(bytes.substr(0, 17), "KVD-A480VER1.50\r\n");
    EXPECT_EQ(bytes.substr(17), EncodeProgramDataText(rec));
}

TEST(ProgramFileTest, BothWritersReadBack)
{
    const ProgramRecord rec = SampleRecord();
    ProgramRecord read{};
    // The bytes go straight from writer to reader, so writing and reading are checked as a pair.
    ASSERT_TRUE(ParseProgramFile(ControllerProgramFileBytes(rec), read));
    EXPECT_EQ(read, rec);

    // The back-up tool's file, from a text that still holds its line feed.
    const std::string text = EncodeProgramDataText(rec);
    const std::string backup = BackupProgramFileBytes(text + "\n");
    // 16 + 1019 shows that the writer drops the line feed it was given: a 16-byte header ended by
    // LF, then the bare text.
    ASSERT_EQ(backup.size(), 16u + 1019u);
    EXPECT_EQ(backup.substr(0, 16), "KVD-A480VER1.10\n");
    ProgramRecord fromBackup{};
    ASSERT_TRUE(ParseProgramFile(backup, fromBackup));
    EXPECT_EQ(fromBackup, rec);
}

TEST(ProgramFileTest, ReaderAcceptsItsVariants)
{
    const ProgramRecord rec = SampleRecord();
    const std::string text = EncodeProgramDataText(rec);
    std::string lower = text;
    // Only the part after the first 297 characters is lowered. The name and information keep their
    // case, so the expected record still applies, and the case shows that the rest is read in
    // either case.
    for (std::size_t i = 297; i < lower.size(); ++i) // past name and information
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[i])));
    // Guards the case itself: had nothing past 297 held a letter, the lowered file would repeat
    // the first one and test nothing new.
    ASSERT_NE(lower, text);

    // Any header line that starts with KVD-A480 and ends in LF or CR LF is accepted, whatever
    // stands between. After the text, at most one line end of either kind may follow.
    const std::string files[] = {
        "KVD-A480VER1.50\r\n" + text,
        "KVD-A480VER1.10\n" + text,
        "KVD-A480 anything at all\n" + text,
        "KVD-A480\n" + text,
        "KVD-A480VER1.10\n" + text + "\n",
        "KVD-A480VER1.50\r\n" + text + "\r\n",
        "KVD-A480VER1.50\r\n" + lower,
    };
    for (const std::string& file : files) {
        // The first 20 bytes take in the whole header line, enough to tell which file failed.
        SCOPED_TRACE(file.substr(0, 20));
        ProgramRecord read{};
        ASSERT_TRUE(ParseProgramFile(file, read));
        EXPECT_EQ(read, rec);
    }
}

TEST(ProgramFileTest, ReaderRefusesAnythingElseAndKeepsTheRecord)
{
    const std::string text = EncodeProgramDataText(SampleRecord());
    std::string nonHex = text;
    // Index 1018 is the text's last character, so the reader must check the whole text and not
    // only its start.
    nonHex[1018] = 'G';
    std::string halfGroup = text;
    // A blank at 707 keeps the length at 1019 but leaves one group without all its digits.
    halfGroup[707] = ' ';
    const std::string header = "KVD-A480VER1.50\r\n";

    // Each case breaks one rule. The short and over cases differ from 1019 by a single character.
    // LF inside the text keeps the total at 500 + 1 + 518 = 1019 characters, yet puts a line end
    // within it. The back-up file's body is "--" plus the text, two characters over.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", "KVD-A480VER1.10\n"},
        {"no line end", "KVD-A480VER1.50" + text},
        {"wrong header", "KVD-A481VER1.50\r\n" + text},
        {"short header", "KVD-A48\n" + text},
        {"lower-case header", "kvd-a480VER1.50\r\n" + text},
        {"text after the header's LF", "XKVD-A480\n" + text},
        {"one character short", header + text.substr(0, 1018)},
        {"one character over", header + text + "0"},
        {"two line ends", header + text + "\n\n"},
        {"CR alone after the text", header + text + "\r"},
        {"LF inside the text", header + text.substr(0, 500) + "\n" + text.substr(500, 518)},
        {"non-hex digit", header + nonHex},
        {"incomplete group", header + halfGroup},
        {"a back-up file", "KVD-A480BUVER1.00\n--" + text + "\n"},
    };
    const ProgramRecord before = DefaultRecord();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh copy of the defaults, and the later check shows that a
        // refused file leaves the output record as it was rather than half filled.
        ProgramRecord rec = before;
        EXPECT_FALSE(ParseProgramFile(c.bytes, rec));
        EXPECT_EQ(rec, before);
    }
}

TEST(ProgramFileTest, BackupWriterWritesNoFileThatCannotBeOpened)
{
    const std::string text = EncodeProgramDataText(SampleRecord());
    // The back-up writer returns an empty string, not a file, for an empty text, for a
    // 1018-character text and for a text holding 'z', which is no hex digit.
    EXPECT_EQ(BackupProgramFileBytes(""), "");
    EXPECT_EQ(BackupProgramFileBytes(text.substr(0, 1018)), "");
    std::string bad = text;
    bad[400] = 'z';
    EXPECT_EQ(BackupProgramFileBytes(bad), "");
}

class ProgramFileDiskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so tmpl holds the created directory's path
        // afterwards.
        std::string tmpl = ::testing::TempDir() + "kvdfileXXXXXX";
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        // The path is quoted for the shell. The test that takes away the directory's write
        // permission gives it back first, so rm can empty the directory.
        std::string cmd = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    std::string read(const std::string& path)
    {
        std::string bytes;
        // The 1 MiB limit is far above anything these tests write, so a result other than Read
        // here means the read failed for another reason than size.
        EXPECT_EQ(ReadWholeFile(path, bytes, 1 << 20), FileReadResult::Read);
        return bytes;
    }

    // Counts the names in the test directory other than . and .., so a temporary file left by a
    // save shows up as one entry too many.
    int entries()
    {
        int n = 0;
        DIR* d = ::opendir(dir.c_str());
        while (dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                ++n;
        ::closedir(d);
        return n;
    }

    std::string dir;
};

TEST_F(ProgramFileDiskTest, WritesAndReplaces)
{
    const std::string path = dir + "/program.kvd";
    const std::string first = ControllerProgramFileBytes(DefaultRecord());
    ASSERT_TRUE(WriteFileAtomically(path, first));
    EXPECT_EQ(read(path), first);

    const std::string second = ControllerProgramFileBytes(SampleRecord());
    ASSERT_TRUE(WriteFileAtomically(path, second));
    EXPECT_EQ(read(path), second);
    EXPECT_EQ(entries(), 1); // no temporary file left behind

    ProgramRecord rec{};
    std::string bytes;
    // Using ProgramFileReadLimit here shows that a full controller file fits within the limit
    // meant for program files.
    ASSERT_EQ(ReadWholeFile(path, bytes, ProgramFileReadLimit), FileReadResult::Read);
    ASSERT_TRUE(ParseProgramFile(bytes, rec));
    EXPECT_EQ(rec, SampleRecord());
}

TEST_F(ProgramFileDiskTest, FailedWriteKeepsTheOldFile)
{
    const std::string path = dir + "/program.kvd";
    const std::string old = "old contents";
    ASSERT_TRUE(WriteFileAtomically(path, old));
    const std::string bytes = ControllerProgramFileBytes(SampleRecord());

    // The disk refuses the data part-way (file size limit: EFBIG).
    {
        // The file size limit is lowered to 100 bytes, below the 1036-byte file, so the write
        // fails part-way with EFBIG. SIGXFSZ is ignored because by default it would end the test
        // process.
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        auto* previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 100;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        std::string error;
        const bool written = WriteFileAtomically(path, bytes, &error);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        EXPECT_FALSE(written);
        EXPECT_FALSE(error.empty());
    }
    // The old contents and a single entry show that the failed save neither touched the target nor
    // left its partial data beside it.
    EXPECT_EQ(read(path), old);
    EXPECT_EQ(entries(), 1);

    // The target is a directory.
    const std::string sub = dir + "/folder.kvd";
    ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
    // A directory under the target name must stay a directory. Two entries, program.kvd and
    // folder.kvd, show that no temporary file was left.
    EXPECT_FALSE(WriteFileAtomically(sub, bytes));
    struct stat st {};
    ASSERT_EQ(::stat(sub.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(entries(), 2);

    // The directory does not exist.
    EXPECT_FALSE(WriteFileAtomically(dir + "/missing/program.kvd", bytes));
}

TEST_F(ProgramFileDiskTest, UnwritableDirectoryKeepsTheOldFile)
{
    // The superuser is skipped because mode 0555 would not stop it from creating files, and the
    // save would then succeed.
    if (::geteuid() == 0)
        GTEST_SKIP() << "directory permissions do not bind the superuser";
    const std::string path = dir + "/program.kvd";
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    // Without write permission on the directory no new file can be made beside the target, so the
    // save must fail and leave the existing file alone.
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    EXPECT_FALSE(WriteFileAtomically(path, ControllerProgramFileBytes(DefaultRecord())));
    ::chmod(dir.c_str(), 0755);
    EXPECT_EQ(read(path), "old");
}

// Both kinds of saves: a program data file and a back-up file.
struct SavedFile {
    // Suffix of the instantiated test names.
    const char* name;
    // File name the save uses inside the test directory.
    const char* file;
    // Builds the bytes to save. It is called again for every comparison, so it must give the same
    // bytes each time.
    std::string (*bytes)();
};

class SaveThroughLinks : public ProgramFileDiskTest, public ::testing::WithParamInterface<SavedFile> {
protected:
    // Permission bits of the file the path leads to, with links followed; the 07777 mask drops the
    // file-type bits.
    mode_t Mode(const std::string& path)
    {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    }
    // lstat looks at the name itself, so this is true for a link even when its target is missing
    // or part of a loop.
    bool IsLink(const std::string& path)
    {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }
};

TEST_P(SaveThroughLinks, KeepsThePermissionsOfTheFileItReplaces)
{
    const std::string path = dir + "/" + GetParam().file;
    // 0444 makes the old file read-only; the save must still replace it and give the new file that
    // same mode.
    for (const mode_t mode : {0600, 0640, 0444, 0755}) {
        ASSERT_TRUE(WriteFileAtomically(path, "old"));
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(WriteFileAtomically(path, GetParam().bytes()));
        EXPECT_EQ(read(path), GetParam().bytes());
        EXPECT_EQ(Mode(path), mode) << std::oct << mode;
    }
    EXPECT_EQ(entries(), 1);
}

TEST_P(SaveThroughLinks, WritesTheFileALinkNamesAndKeepsTheLink)
{
    ASSERT_EQ(::mkdir((dir + "/real").c_str(), 0755), 0);
    const std::string target = dir + "/real/" + GetParam().file;
    ASSERT_TRUE(WriteFileAtomically(target, "old"));
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // The relative link is resolved from the link's own directory, and the chained one leads
    // through the absolute link, so three ways of reaching the target are tried.
    const struct { const char* link; std::string to; } links[] = {
        {"absolute", target},
        {"relative", std::string("real/") + GetParam().file},
        {"chained", dir + "/absolute"},
    };
    for (const auto& l : links) {
        const std::string link = dir + "/" + l.link;
        ASSERT_EQ(::symlink(l.to.c_str(), link.c_str()), 0) << l.link;
        // Appending the link name makes each round write different bytes, so reading the target
        // shows that this round's save reached it.
        ASSERT_TRUE(WriteFileAtomically(link, GetParam().bytes() + l.link)) << l.link;
        EXPECT_TRUE(IsLink(link)) << l.link;
        EXPECT_EQ(read(target), GetParam().bytes() + l.link);
        EXPECT_EQ(Mode(target), 0640u) << l.link;
    }

    // A link to a file not yet there creates that file.
    const std::string dangling = dir + "/dangling";
    ASSERT_EQ(::symlink("real/new.file", dangling.c_str()), 0);
    ASSERT_TRUE(WriteFileAtomically(dangling, GetParam().bytes()));
    EXPECT_TRUE(IsLink(dangling));
    EXPECT_EQ(read(dir + "/real/new.file"), GetParam().bytes());

    // A loop of links is refused and creates nothing.
    ASSERT_EQ(::symlink("loop", (dir + "/loop").c_str()), 0);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(dir + "/loop", GetParam().bytes(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(IsLink(dir + "/loop"));
}

// A name that is a pipe, a device or a directory, or a link to one, is
// never replaced: the save fails at once and leaves nothing beside it.
TEST_P(SaveThroughLinks, RefusesANameThatIsNoRegularFile)
{
    bool device = false;
    // MakeNotRegularFiles reports through device whether it could make a device node. A link to a
    // folder is added by hand, with the kind and link flag expected of it.
    std::vector<NotRegularFile> names = MakeNotRegularFiles(dir, "", &device);
    ASSERT_FALSE(names.empty());
    ASSERT_EQ(::mkdir((dir + "/folder").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("folder", (dir + "/to-folder").c_str()), 0);
    names.push_back({dir + "/to-folder", S_IFDIR, true});
    // The listing is taken once; comparing it after each name shows that no refused save left a
    // temporary file.
    const std::vector<std::string> before = DirectoryEntries(dir);
    NoWaitGuard guard;
    for (const NotRegularFile& n : names) {
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(n.path, GetParam().bytes(), &error)) << n.path;
        EXPECT_FALSE(error.empty()) << n.path;
        EXPECT_EQ(FileKind(n.path), n.kind) << n.path;
        EXPECT_EQ(IsLink(n.path), n.link) << n.path;
        EXPECT_EQ(DirectoryEntries(dir), before) << n.path;
    }
    // The skip comes only after every case ran, so it marks the result without dropping the pipe
    // and folder checks.
    if (!device)
        GTEST_SKIP() << "no device node may be made here; the pipe and folder cases ran";
}

INSTANTIATE_TEST_SUITE_P(
    ProgramFileDiskTest, SaveThroughLinks,
    ::testing::Values(SavedFile{"ProgramDataFile", "program.kvd",
                                [] { return ControllerProgramFileBytes(SampleRecord()); }},
                      SavedFile{"BackupFile", "backup.kvb",
                                [] {
                                    // A back-up with only slot 0 filled and a device name gives a
                                    // non-empty back-up file to save.
                                    BackupData d;
                                    d.present[0] = true;
                                    d.text[0] = EncodeProgramDataText(SampleRecord());
                                    d.deviceInfo = "Hall";
                                    return BackupFileBytes(d);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a regular file within the limit is read, and nothing waits: a pipe
// with no writer is refused as quickly as a directory.
TEST_F(ProgramFileDiskTest, ReadWholeFileTakesOnlyARegularFileWithinTheLimit)
{
    const std::string big = dir + "/big.kvd";
    ASSERT_TRUE(WriteFileAtomically(big, std::string(5000, 'x')));
    const std::string fifo = dir + "/pipe.kvd";
    ASSERT_TRUE(MakeFifo(fifo));
    ASSERT_EQ(::symlink("pipe.kvd", (dir + "/link.kvd").c_str()), 0);
    // A 5000-byte file is read at limit 5000, so the limit is inclusive, and the same file is too
    // large for ProgramFileReadLimit. A path through a regular file, like big + "/inside", counts
    // as missing, as an empty path does.
    const struct {
        std::string path;
        std::size_t limit;
        FileReadResult result;
    } cases[] = {
        {big, 5000, FileReadResult::Read},
        {big, ProgramFileReadLimit, FileReadResult::TooLarge},
        {dir + "/none.kvd", ProgramFileReadLimit, FileReadResult::Missing},
        {big + "/inside", ProgramFileReadLimit, FileReadResult::Missing},
        {"", ProgramFileReadLimit, FileReadResult::Missing},
        {dir, ProgramFileReadLimit, FileReadResult::Unreadable},
        {fifo, ProgramFileReadLimit, FileReadResult::Unreadable},
        {dir + "/link.kvd", ProgramFileReadLimit, FileReadResult::Unreadable},
        {"/dev/null", ProgramFileReadLimit, FileReadResult::Unreadable},
    };
    NoWaitGuard guard;
    for (const auto& c : cases) {
        // The preset contents show that a refused read leaves the caller's buffer untouched.
        std::string bytes = "kept";
        EXPECT_EQ(ReadWholeFile(c.path, bytes, c.limit), c.result) << c.path;
        if (c.result == FileReadResult::Read)
            EXPECT_EQ(bytes.size(), 5000u);
        else
            EXPECT_EQ(bytes, "kept") << c.path;
    }
}

// Refusing is done on the name alone: a pipe is never opened (that may
// wait for a writer), nor a device (that may act on it). The watch sees the
// regular file opened, so it would see the others.
TEST_F(ProgramFileDiskTest, ReadWholeFileOpensNothingItRefuses)
{
    const std::string plain = dir + "/plain.kvd";
    ASSERT_TRUE(WriteFileAtomically(plain, "data"));
    bool device = false;
    const std::vector<NotRegularFile> refused = MakeNotRegularFiles(dir, ".kvd", &device);
    ASSERT_FALSE(refused.empty());

    // The watch is non-blocking, so opened() returns false at once when no open event is queued
    // instead of waiting for one.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, plain.c_str(), IN_OPEN), 0);
    for (const NotRegularFile& n : refused) {
        ASSERT_GE(::inotify_add_watch(watch, n.path.c_str(), IN_OPEN), 0) << n.path;
    }
    const auto opened = [&] {
        // Drains the events queued so far; any data at all means that a watched name was opened.
        alignas(inotify_event) char events[4096];
        return ::read(watch, events, sizeof events) > 0;
    };
    NoWaitGuard guard;
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(plain, bytes, ProgramFileReadLimit), FileReadResult::Read);
    // Shows that the watch sees ReadWholeFile's own open, and empties the queue before the refused
    // names are tried.
    EXPECT_TRUE(opened());
    for (const NotRegularFile& n : refused) {
        EXPECT_EQ(ReadWholeFile(n.path, bytes, ProgramFileReadLimit), FileReadResult::Unreadable) << n.path;
        EXPECT_FALSE(opened()) << n.path;
    }
    ::close(watch);
    if (!device)
        GTEST_SKIP() << "no device node may be made here; the pipe cases ran";
}

} // namespace
