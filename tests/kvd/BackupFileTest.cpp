/*
 * Checks the backup file writer BackupFileBytes and the reader ParseBackupFile against each other
 * and against exact bytes. A BackupData holds a present flag and a program data text for each of
 * slots 0 to 50, a panel lock state and a device information text. The writer emits a header line,
 * a "--" line for slot 0, one line for each other slot it writes, a panel lock section and a
 * device information section. Helpers build program texts from the default program, and the tests
 * cover exact layout, what the writer leaves out, line-end variants, damaged, reordered and
 * truncated lines, and refusal without the header. A second group checks what the reader reports
 * in BackupUnreadLines about lines it passed over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "backup/kvd/BackupFile.h"
#include "core/kvd/ProgramDataText.h"
#include "core/kvd/ProgramRecord.h"

namespace {

ProgramRecord Program(int no, const char* name)
{
    SetDefaultProgram();
    // The record is copied from g_programs[0] right after SetDefaultProgram, so records made in
    // different tests start from the same state as far as that call sets it.
    ProgramRecord rec = g_programs[0];
    rec.programNo = static_cast<std::uint8_t>(no);
    rec.notUsed = 0;
    // The name is padded with blanks and cut to the field's size, so "ONE" becomes "ONE" followed
    // by blanks to the end of the field; copy writes no terminating NUL.
    const std::string padded = (name + std::string(sizeof rec.name, ' ')).substr(0, sizeof rec.name);
    padded.copy(rec.name, sizeof rec.name);
    // The number is also stored in one gain value, so the texts of two programs differ in their
    // body and not only in their number and name.
    rec.geqGain[30][1] = static_cast<std::uint8_t>(no);
    return rec;
}

// The program data text the writer and reader handle; the size sum in the first test counts it as
// 1019 characters.
std::string Text(int no, const char* name = "P") { return EncodeProgramDataText(Program(no, name)); }

void Put(BackupData& d, int slot, const std::string& text)
{
    // Both are set because a text stored without the present flag is not written, as slot 2 in the
    // second test shows.
    d.present[slot] = true;
    d.text[slot] = text;
}

// Programs 0 (numbered 3), 1, 4 and 10 ("0A"), unlocked, a device
// information of the length a device sends.
BackupData Sample()
{
    BackupData d;
    Put(d, 0, Text(3, "CURRENT"));
    Put(d, 1, Text(1, "ONE"));
    Put(d, 4, Text(4, "FOUR"));
    Put(d, 10, Text(10, "TEN"));
    d.panelLock = "E";
    // 250 bytes plus "Hall A" give 256 bytes, the length the first test's size sum counts for the
    // last line.
    d.deviceInfo = std::string(250, 'x') + "Hall A";
    return d;
}

TEST(BackupFileTest, WritesTheLayoutByteForByte)
{
    const BackupData d = Sample();
    // Only slot 0's line has "--" in front, the others follow in slot order, state "E" is written
    // as "Panel Lock = No", and the device information ends the file with no line feed.
    const std::string expected = std::string("KVD-A480BUVER1.00\n")
        + "--" + d.text[0] + "\n" + d.text[1] + "\n" + d.text[4] + "\n" + d.text[10] + "\n"
        + "PanelLock Information\nPanel Lock = No\nDevice Information\n" + d.deviceInfo;
    const std::string bytes = BackupFileBytes(d);
    EXPECT_EQ(bytes, expected);
    // 18 for the header and its line feed, 1022 for the current line, 3 × 1020 for programs 1, 4
    // and 10, 22 + 16 + 19 for the three fixed lines and 256 for the information: 4413 bytes in
    // all.
    EXPECT_EQ(bytes.size(), 17u + 1 + (2 + 1019 + 1) + 3 * (1019 + 1) + 22 + 16 + 19 + 256);
    // The current line's text starts 20 bytes in, after the 18-byte header line and "--"; its
    // first two characters are the program number in hex, 3 here.
    EXPECT_EQ(bytes.substr(18 + 2, 2), "03");
}

TEST(BackupFileTest, WriterLeavesOutWhatCouldNotBeReadBackAndSaysSo)
{
    BackupData d = Sample();
    d.present[0] = false;                      // "--" alone
    Put(d, 5, Text(6));                        // numbered for another slot
    std::string bad = Text(7);
    bad[400] = 'G';
    Put(d, 7, bad);                            // not a program data text
    Put(d, 8, Text(8).substr(0, 1018));        // short
    Put(d, 9, Text(9) + "\n");                 // kept line feed: first 1019 used
    d.text[2] = Text(2);                       // not present
    // An empty state writes the title without a state line, as the expected text shows.
    d.panelLock = "";
    // 23 bytes: CR and LF are each written as a blank and the NUL ends the text, so "after" is not
    // written.
    d.deviceInfo = std::string("line one\r\nline two\0after", 23);

    const std::string expected = std::string("KVD-A480BUVER1.00\n--\n")
        + d.text[1] + "\n" + d.text[4] + "\n" + Text(9) + "\n" + d.text[10] + "\n"
        + "PanelLock Information\nDevice Information\nline one  line two";
    // Starting with 99 in the list shows the writer replaces its contents rather than adding to
    // them.
    std::vector<int> leftOut{99};
    EXPECT_EQ(BackupFileBytes(d, leftOut), expected);
    // Slot 9 is written from its first 1019 characters and slot 2 is not present, so neither is
    // listed; the listed slots come in ascending order.
    EXPECT_EQ(leftOut, (std::vector<int>{5, 7, 8}));

    Put(d, 0, bad);
    BackupFileBytes(d, leftOut);
    // A bad text in slot 0 is reported as well, ahead of the others.
    EXPECT_EQ(leftOut, (std::vector<int>{0, 5, 7, 8}));

    // "E" reads as unlocked; "D" and "?" both give "Panel Lock = Yes".
    const struct { const char* state; const char* line; } states[] = {
        {"E", "Panel Lock = No\n"}, {"D", "Panel Lock = Yes\n"}, {"?", "Panel Lock = Yes\n"},
    };
    for (const auto& s : states) {
        d.panelLock = s.state;
        EXPECT_NE(BackupFileBytes(d).find(std::string("PanelLock Information\n") + s.line
                                          + "Device Information\n"),
                  std::string::npos) << s.state;
    }

    d.deviceInfo = std::string(400, 'y');
    const std::string bytes = BackupFileBytes(d);
    // 400 characters are cut to DeviceInfoCapacity, so exactly that many bytes follow the last
    // line feed.
    EXPECT_EQ(bytes.size() - bytes.rfind('\n') - 1, DeviceInfoCapacity);
}

// A name or information text with line breaks and other control bytes, as a
// device or a program data file may hand over, still gives a file that
// reads back; the written form then stays as it is.
TEST(BackupFileTest, ControlBytesAreWrittenAsBlanksSoEveryFileReadsBack)
{
    // LF, CR and tab in the name each become a blank in the file, so the name reads back as "A B C
    // D ".
    ProgramRecord rec = Program(2, "A\nB\rC\tD");
    // 14 bytes copied with no NUL; CR, LF and the 0x1f byte become blanks, giving "first  second
    // ".
    std::memcpy(rec.info, "first\r\nsecond\x1f", 14);
    ProgramRecord zero = Program(0, "Z");
    zero.name[1] = '\0';
    zero.name[2] = '\n';   // after the name's end: the text has blanks there

    BackupData d;
    Put(d, 0, EncodeProgramDataText(zero));
    Put(d, 2, EncodeProgramDataText(rec));
    d.deviceInfo = "Hall\rStage\nBack\x01";

    std::vector<int> leftOut;
    const std::string bytes = BackupFileBytes(d, leftOut);
    // Control bytes do not make the writer leave a program out.
    EXPECT_TRUE(leftOut.empty());
    BackupData read;
    ASSERT_TRUE(ParseBackupFile(bytes, read));
    ASSERT_TRUE(read.present[2]);
    EXPECT_EQ(std::string(read.info[2].name, 8), "A B C D ");
    EXPECT_EQ(std::string(read.info[2].info, 14), "first  second ");
    // From position 297 on, the text read equals the text put in, so only what comes before that
    // position changed on writing.
    EXPECT_EQ(read.text[2].substr(297), d.text[2].substr(297));
    EXPECT_TRUE(read.present[0]);
    // CR, LF and 0x01 each give a blank.
    EXPECT_EQ(read.deviceInfo, "Hall Stage Back ");
    // The written form is stable: writing what was read gives the same bytes again.
    EXPECT_EQ(BackupFileBytes(read), bytes);
}

// Read, write, read gives what the first read gave, whatever the line holds.
TEST(BackupFileTest, DeviceInformationReadsAsItIsWritten)
{
    // Only the device information section follows the header, so each case's line is the last
    // thing in the file.
    const std::string head = "KVD-A480BUVER1.00\nDevice Information\n";
    // One CR or CR LF at the very end is taken as the line end; a second CR, a CR inside or a tab
    // becomes a blank; a NUL ends the text; 330 characters are cut to DeviceInfoCapacity.
    const struct { const char* what; std::string line; const char* info; } cases[] = {
        {"plain", "Hall A", "Hall A"},
        {"CR LF end", "Hall A\r\n", "Hall A"},
        {"CR at the end of the file", "Hall A\r", "Hall A"},
        {"CR inside", "Hall\rA", "Hall A"},
        {"two CRs at the end", "Hall A\r\r", "Hall A "},
        {"NUL", std::string("Hall\0A", 6), "Hall"},
        {"tab", "Hall\tA", "Hall A"},
        {"too long", std::string(330, 'x'), nullptr},
    };
    for (const auto& c : cases) {
        BackupData read;
        ASSERT_TRUE(ParseBackupFile(head + c.line, read)) << c.what;
        EXPECT_EQ(read.deviceInfo, c.info ? c.info : std::string(DeviceInfoCapacity, 'x')) << c.what;
        BackupData again;
        ASSERT_TRUE(ParseBackupFile(BackupFileBytes(read), again)) << c.what;
        EXPECT_EQ(again.deviceInfo, read.deviceInfo) << c.what;
    }
}

// Compares a parse result with the data written over slots 0 to 50: an absent slot must have its
// information marked unused with 255, and a present one must have an equal text and information
// equal to what ExtractProgramInfo gives for the decoded text.
void ExpectSame(const BackupData& read, const BackupData& written)
{
    for (int n = 0; n <= 50; ++n) {
        ASSERT_EQ(read.present[n], written.present[n]) << n;
        if (!written.present[n]) {
            EXPECT_EQ(read.info[n].notUsed, 255) << n;
            continue;
        }
        EXPECT_EQ(read.text[n], written.text[n]) << n;
        ProgramRecord rec{};
        ASSERT_TRUE(DecodeProgramDataText(written.text[n].data(), 1019, rec));
        EXPECT_EQ(read.info[n], ExtractProgramInfo(rec)) << n;
    }
    EXPECT_EQ(read.panelLock, written.panelLock);
    EXPECT_EQ(read.deviceInfo, written.deviceInfo);
}

TEST(BackupFileTest, RoundTripsWithLfAndCrLf)
{
    BackupData full = Sample();
    full.panelLock = "D";
    // A default BackupData, so the round trip must also hold when nothing at all is present.
    BackupData bare;          // no programs, no state, no device information
    BackupData noZero = Sample();
    noZero.present[0] = false;
    noZero.text[0].clear();
    noZero.panelLock = "";

    for (const BackupData* d : {&full, &bare, &noZero}) {
        std::string bytes = BackupFileBytes(*d);
        BackupData read;
        ASSERT_TRUE(ParseBackupFile(bytes, read));
        ExpectSame(read, *d);

        // Putting a CR before every LF gives CR LF line ends; the added "\r\n" ends the last line,
        // which the writer never does.
        std::string crlf;
        for (char c : bytes) {
            if (c == '\n')
                crlf += '\r';
            crlf += c;
        }
        BackupData readCrlf;
        ASSERT_TRUE(ParseBackupFile(crlf + "\r\n", readCrlf));
        ExpectSame(readCrlf, *d);

        // Replacing each LF by CR gives CR-only line ends, and the trailing CR ends the last line
        // too.
        std::string cr = bytes;
        std::replace(cr.begin(), cr.end(), '\n', '\r');
        BackupData readCr;
        ASSERT_TRUE(ParseBackupFile(cr + "\r", readCr));
        ExpectSame(readCr, *d);
    }
}

TEST(BackupFileTest, ReaderTakesLinesInAnyOrderAndOtherVersions)
{
    const std::string first = Text(4, "FIRST");
    const std::string second = Text(4, "SECOND");
    std::string lower = Text(10);
    lower[1] = 'a';   // "0a"
    // Program lines come after the panel lock title, slot 4 appears twice, and a "--" is followed
    // by 1019 NUL bytes: the later slot 4 line wins, lowercase hex and version 9.99 are read, the
    // NUL line sets no current program and the title followed by a program line gives no state.
    const std::string bytes = "KVD-A480BUVER9.99\n" + first + "\nPanelLock Information\n"
        + lower + "\n--" + std::string(1019, '\0') + "\n" + second
        + "\nDevice Information\n";
    BackupData read;
    ASSERT_TRUE(ParseBackupFile(bytes, read));
    EXPECT_FALSE(read.present[0]);
    EXPECT_EQ(read.text[4], second);
    EXPECT_EQ(std::string(read.info[4].name, 6), "SECOND");
    EXPECT_TRUE(read.present[10]);
    EXPECT_EQ(read.info[10].programNo, 10);
    EXPECT_EQ(read.panelLock, "");
    EXPECT_EQ(read.deviceInfo, "");
}

TEST(BackupFileTest, RefusesOnlyAFileWithoutTheHeaderAndKeepsTheOldData)
{
    const std::string tail = "PanelLock Information\nPanel Lock = No\nDevice Information\ninfo";
    const struct { const char* what; std::string bytes; } cases[] = {
        {"empty", ""},
        {"program data file", "KVD-A480VER1.10\n" + Text(1)},
        {"short header", "KVD-A480B\n" + tail},
        {"header on the second line", "\nKVD-A480BUVER1.00\n" + tail},
    };
    // Slot 1's information carries a marked name, so any write into out on refusal would show in
    // the comparison.
    BackupData sentinel = Sample();
    sentinel.info[1].name[0] = '#';
    for (const auto& c : cases) {
        BackupData out = sentinel;
        EXPECT_FALSE(ParseBackupFile(c.bytes, out)) << c.what;
        EXPECT_TRUE(out.present == sentinel.present && out.text == sentinel.text
                    && out.info == sentinel.info && out.panelLock == sentinel.panelLock
                    && out.deviceInfo == sentinel.deviceInfo) << c.what;
    }

    BackupData bare = sentinel;
    // The ten bytes "KVD-A480BU" alone are accepted where the nine of "KVD-A480B" are refused;
    // accepting clears every old slot, marks its information unused and empties both strings.
    ASSERT_TRUE(ParseBackupFile("KVD-A480BU", bare));
    EXPECT_EQ(bare.present, (std::array<bool, 51>{}));
    EXPECT_EQ(bare.info[1].notUsed, 255);
    EXPECT_EQ(bare.panelLock, "");
    EXPECT_EQ(bare.deviceInfo, "");
}

// One damaged line costs that line alone: programs 0, 1 and 4 around it load.
// The pieces of the files are made when a test runs, after the defaults
// they are made from are set up.
struct FilePieces {
    // Header, a current line for program 3 and a line for program 1, which every damaged file
    // starts with.
    std::string head = "KVD-A480BUVER1.00\n--" + Text(3, "CURRENT") + "\n" + Text(1, "ONE") + "\n";
    std::string four = Text(4, "FOUR") + "\n";
    std::string lock = "PanelLock Information\nPanel Lock = No\n";
    std::string info = "Device Information\ninfo";
    // Program 2's text, the line the cases damage; it must never load.
    std::string two = Text(2);
    // The usual file with `bad` as its own line after program 1.
    std::string With(const std::string& bad) const { return head + bad + "\n" + four + lock + info; }
};

// Takes the text by value so the piece it was taken from stays unchanged.
std::string Changed(std::string text, std::size_t at, char c)
{
    text[at] = c;
    return text;
}

// One damaged-file case: its name, a function building its bytes from the pieces, and what must be
// read for program 0, the panel lock state and the device information.
struct DamagedFile {
    const char* name;
    std::string (*bytes)(const FilePieces&);
    bool current = true;       // program 0 loaded
    // "E" is what "Panel Lock = No" reads back as.
    const char* lock = "E";
    const char* info = "info";
};

class DamagedLine : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedLine, IsIgnoredAndTheRestLoads)
{
    const DamagedFile& f = GetParam();
    // Sample has slot 10 present, so starting from it checks that a successful parse drops slots
    // the file does not hold.
    BackupData read = Sample();
    ASSERT_TRUE(ParseBackupFile(f.bytes(FilePieces{}), read));
    EXPECT_EQ(read.present[0], f.current);
    EXPECT_EQ(read.text[0], f.current ? Text(3, "CURRENT") : "");
    for (int n = 1; n <= 50; ++n)
        EXPECT_EQ(read.present[n], n == 1 || n == 4) << n;
    EXPECT_EQ(read.text[1], Text(1, "ONE"));
    EXPECT_EQ(read.text[4], Text(4, "FOUR"));
    EXPECT_EQ(std::string(read.info[4].name, 4), "FOUR");
    EXPECT_EQ(read.info[2].notUsed, 255);
    EXPECT_EQ(read.panelLock, f.lock);
    EXPECT_EQ(read.deviceInfo, f.info);
}

using P = const FilePieces&;
// A non-current line numbered 00, or 51 ("33" in hex), is refused; a second "--" line that is no
// text clears a good current program; an unknown or missing state line gives an empty state; lines
// after the device information, a "--" included, are ignored.
const DamagedFile DamagedFiles[] = {
    {"BadHexInTheNumber", [](P p) { return p.With(Changed(p.two, 1, 'G')); }},
    {"BadHexAfterTheInformation", [](P p) { return p.With(Changed(p.two, 298, 'z')); }},
    {"BadLastGroup", [](P p) { return p.With(Changed(p.two, 1018, ' ')); }},
    {"ShortLine", [](P p) { return p.With(p.two.substr(0, 1018)); }},
    {"OverlongLine", [](P p) { return p.With(p.two + "0"); }},
    {"Program00", [](P p) { return p.With(Changed(p.two, 1, '0')); }},
    {"Program51", [](P p) { return p.With(Changed(Changed(p.two, 0, '3'), 1, '3')); }},
    {"EmptyLine", [](P p) { return p.With(""); }},
    {"StrayText", [](P p) { return p.With("hello"); }},
    {"StateLineOutOfPlace", [](P p) { return p.With("Panel Lock = Yes"); }},
    {"SecondCurrentLineThatIsNoText", [](P p) { return p.With("--" + p.two.substr(0, 500)); }, false},
    {"CurrentLineThatIsNoText",
     [](P p) {
         // The current line is damaged at position 600, so slot 0 stays absent while programs 1
         // and 4 load.
         return "KVD-A480BUVER1.00\n--" + Changed(Text(3), 600, 'Q') + "\n" + Text(1, "ONE") + "\n"
             + p.four + p.lock + p.info;
     },
     false},
    {"UnknownStateLine",
     [](P p) { return p.head + p.four + "PanelLock Information\nPanel Lock = Maybe\n" + p.info; }, true,
     ""},
    {"TitleWithoutStateLine", [](P p) { return p.head + p.four + "PanelLock Information\n" + p.info; },
     true, ""},
    {"ProgramLineRightAfterTheLockTitle",
     [](P p) { return p.head + "PanelLock Information\n" + p.four + p.info; }, true, ""},
    {"LinesAfterTheDeviceInformation",
     [](P p) { return p.head + p.four + p.lock + p.info + "\n" + p.two + "\n--\n"; }},
    {"NoDeviceInformationSection", [](P p) { return p.head + p.four + p.lock; }, true, "E", ""},
    {"NoDeviceInformationLine",
     [](P p) { return p.head + p.four + p.lock + "Device Information"; }, true, "E", ""},
};

// Each instance is named by its case's name field.
INSTANTIATE_TEST_SUITE_P(BackupFileTest, DamagedLine, ::testing::ValuesIn(DamagedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A file cut short keeps every program whose text is whole before the cut.
TEST(BackupFileTest, TruncatedFileKeepsTheProgramsBeforeTheCut)
{
    const BackupData d = Sample();
    const std::string bytes = BackupFileBytes(d);
    // Offset just past "Device Information\n", which is 19 characters.
    const std::size_t title = bytes.rfind("Device Information\n") + 19;
    // For each cut length: below BackupFileMagicLength the file is refused; otherwise a program is
    // present once its whole text lies before the cut, and the information is what follows the
    // title, e.g. a cut 3 bytes past it gives "xxx".
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        BackupData out;
        const bool ok = ParseBackupFile(bytes.substr(0, cut), out);
        ASSERT_EQ(ok, cut >= BackupFileMagicLength) << cut;
        if (!ok)
            continue;
        for (int n : {0, 1, 4, 10}) {
            const std::size_t end = bytes.find(d.text[n]) + ProgramDataTextLength;
            EXPECT_EQ(out.present[n], cut >= end) << cut << " " << n;
        }
        EXPECT_EQ(out.deviceInfo, cut > title ? d.deviceInfo.substr(0, cut - title) : "") << cut;
    }
}

}  // namespace

namespace {

// What the reader says it passed over, beside what it took.
struct UnreadCase {
    const char* name;
    std::string (*bytes)();
    // Slots expected present, in ascending order.
    std::vector<int> present;
    // Slots the reader must report as passed over.
    std::vector<int> unread;
    int otherLines = 0;
    bool cutShort = false;
    bool nothingRead = false;
};

std::string Whole() { return BackupFileBytes(Sample()); }
// Cuts 600 characters into the slot's text, leaving that line incomplete.
std::string CutInside(int slot)
{
    const BackupData d = Sample();
    const std::string bytes = BackupFileBytes(d);
    return bytes.substr(0, bytes.find(d.text[slot]) + 600);
}
std::string CutAfter(int slot)
{
    const BackupData d = Sample();
    const std::string bytes = BackupFileBytes(d);
    // Cuts right after the slot's line feed, before any later line.
    return bytes.substr(0, bytes.find(d.text[slot]) + ProgramDataTextLength + 1);
}
std::string Lines(const std::vector<std::string>& lines)
{
    // Puts the given lines between the header and the usual panel lock and device information
    // sections.
    std::string bytes = "KVD-A480BUVER1.00\n";
    for (const std::string& line : lines)
        bytes += line + "\n";
    return bytes + "PanelLock Information\nPanel Lock = No\nDevice Information\ninfo";
}

// A file that stops before its end sets cutShort even at a line end; a bare "--" line reads
// nothing yet does not set nothingRead; a damaged line followed by a good one for the same slot is
// not reported, while a damaged "--" line after a good one leaves slot 0 absent and reported.
const UnreadCase UnreadCases[] = {
    {"WholeFile", Whole, {0, 1, 4, 10}, {}},
    {"TruncatedInAProgramLine", [] { return CutInside(4); }, {0, 1}, {4}, 0, true},
    {"TruncatedInTheCurrentLine", [] { return CutInside(0); }, {}, {0}, 0, true, true},
    {"TruncatedAtALineEnd", [] { return CutAfter(4); }, {0, 1, 4}, {}, 0, true},
    // Read as the same file with LF line ends.
    {"CrOnlyLineEnds",
     [] {
         std::string bytes = Whole();
         for (char& c : bytes)
             if (c == '\n')
                 c = '\r';
         return bytes;
     },
     {0, 1, 4, 10}, {}},
    {"HeaderAlone", [] { return std::string(BackupFileHeader); }, {}, {}, 0, true, true},
    {"NoReadableLine", [] { return Lines({"hello", "--" + Text(3).substr(0, 9), Text(4).substr(0, 1018)}); },
     {}, {0, 4}, 1, false, true},
    // Not read, but a program there is named; other lines there are not.
    {"ProgramLinesAfterTheDeviceInformation",
     [] { return Lines({"--" + Text(3), Text(1)}) + "\n" + Text(4) + "\n" + Text(1) + "\nhello\n" + Text(5).substr(0, 9); },
     {0, 1}, {4}},
    {"OneDamagedLine", [] { return Lines({"--" + Text(3), Text(1), Text(4).substr(0, 1018) + "G"}); }, {0, 1}, {4}},
    {"DamagedLineThenAGoodOne", [] { return Lines({"--" + Text(3), Text(4).substr(0, 900), Text(4)}); }, {0, 4}, {}},
    {"GoodCurrentLineThenADamagedOne", [] { return Lines({"--" + Text(3), Text(1), "--" + Text(3).substr(0, 9)}); },
     {1}, {0}},
    {"NoProgramLine", [] { return Lines({"--"}); }, {}, {}},
    {"LinesOfNoProgram",
     [] {
         std::string numbered51 = Text(1);
         // "33" in hex is 51, past the last slot.
         numbered51.replace(0, 2, "33");
         // "hello", the line starting with 'G', the line numbered 51, program 0 without "--" and
         // the out-of-place state line are the five other lines.
         return Lines({"--" + Text(3), "hello", "G" + Text(4).substr(1), numbered51, Text(0), "Panel Lock = Yes"});
     },
     {0}, {}, 5},
    {"EmptyLinesAndNoCurrentProgram", [] { return Lines({"--" + std::string(1019, '\0'), "", Text(1), ""}); }, {1}, {}},
};

class UnreadLines : public ::testing::TestWithParam<UnreadCase> {};

TEST_P(UnreadLines, AreReportedByTheProgramTheyName)
{
    const UnreadCase& c = GetParam();
    BackupData read;
    BackupUnreadLines unread;
    // Each field of unread starts with a wrong value, so the checks show the parser sets every
    // one.
    unread.programs = {49};
    unread.otherLines = 9;
    unread.cutShort = true;
    ASSERT_TRUE(ParseBackupFile(c.bytes(), read, unread));
    std::vector<int> present;
    for (int n = 0; n <= 50; ++n)
        if (read.present[static_cast<std::size_t>(n)])
            present.push_back(n);
    EXPECT_EQ(present, c.present);
    EXPECT_EQ(unread.programs, c.unread);
    EXPECT_EQ(unread.otherLines, c.otherLines);
    EXPECT_EQ(unread.cutShort, c.cutShort);
    EXPECT_EQ(unread.nothingRead, c.nothingRead);
}

INSTANTIATE_TEST_SUITE_P(BackupFileTest, UnreadLines, ::testing::ValuesIn(UnreadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
