/*
 * Tests the command table and the routines that read it. Each table entry pairs a protocol command
 * with its code, an argument flag, the expected reply length, a timeout and a trace name. The
 * fixture refills the table in SetUp, so every test starts from the default layout and may change
 * entries freely. BuildCommandFrame turns a table index, a unit id and FrameArgs into a frame.
 * CheckReplyText and ClassifyReply judge incoming replies, and GetErrorText turns an error code
 * into text. Several of these take a LinkOwner that switches to the back-up tool's variants.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/kvd/CommandTable.h"

namespace {

class CommandTableTest : public ::testing::Test {
protected:
    // No owner is passed here, so every test sees the default layout unless it fills its own
    // table, as the back-up check below does.
    void SetUp() override { InitCommandTable(table); }

    // Unit 1 is the default because most cases expect replies addressed to unit 01.
    int check(int index, const std::string& reply, int unitId = 1)
    {
        return CheckReplyText(table, index, unitId, reply.data(), reply.size());
    }

    // Holds CommandCount entries; the rows below list 24, and the refusal test shows index 24 is
    // already out of range.
    CommandEntry table[CommandCount];
};

TEST_F(CommandTableTest, EntriesMatchTheProtocol)
{
    struct Row {
        const char* code;
        unsigned hasArgs, replyLength, timeoutTicks;
        const char* traceName;
    };
    // Rows are in index order, so row i must match table[i]; adding a command means adding a row
    // at the same position.
    const Row rows[CommandCount] = {
        {"hello", 0, 8, 100, "hello.kv~"},     {"bye", 0, 6, 20, "bye.kv~"},
        {"CD", 0, 4, 100, "plock.kv~"},        {"CE", 0, 4, 100, "aplock.kv~"},
        {"A", 0, 20, 100, "ver.kv~"},          {"$", 1, 7, 100, "paredt.kv~"},
        {"%", 1, 22, 100, "pargiv.kv~"},       {"N", 0, 5, 100, "cpinf.kv~"},
        {"R", 1, 7, 100, "recall.kv~"},        {"S", 1, 7, 100, "store.kv~"},
        {"G", 1, 4, 100, "pgdell.kv~"},        {"Q", 1, 1030, 200, "pdatget.kv~"},
        {"P", 1, 6, 100, "pdatset.kv~"},       {"I", 1, 308, 200, "pinfget.kv~"},
        {"J", 1, 8, 100, "pinfset.kv~"},       {"L000E", 1, 4, 100, "rcallr.kv~"},
        {"L000D", 1, 4, 100, "rcallr.kv~"},    {"W000E", 1, 4, 100, "pprt.kv~"},
        {"W000D", 1, 4, 100, "pprt.kv~"},      {"X", 0, 260, 200, "devinfget.kv~"},
        {"Y", 1, 4, 100, "devinfset.kv~"},     {"ME", 0, 4, 20, "levon.kv~"},
        {"MD", 0, 4, 20, "levoff.kv~"},        {"K", 0, 5, 20, "pnllock.kv~"},
    };
    for (int i = 0; i < CommandCount; ++i) {
        // The index tags each failure because several rows share a trace name, as the L000 and
        // W000 pairs do.
        SCOPED_TRACE(i);
        EXPECT_STREQ(table[i].code, rows[i].code);
        EXPECT_EQ(table[i].hasArgs, rows[i].hasArgs);
        EXPECT_EQ(table[i].replyLength, rows[i].replyLength);
        EXPECT_EQ(table[i].timeoutTicks, rows[i].timeoutTicks);
        EXPECT_STREQ(table[i].traceName, rows[i].traceName);
    }

    // A table filled for LinkOwner::BackupTool differs at CmdGetPanelLock, with its own trace name
    // and a reply length of 5, while other entries such as hello stay as in the default table.
    CommandEntry backup[CommandCount];
    InitCommandTable(backup, LinkOwner::BackupTool);
    EXPECT_STREQ(backup[CmdGetPanelLock].traceName, "plockinf.kv~");
    EXPECT_EQ(backup[CmdGetPanelLock].replyLength, 5u);
    EXPECT_STREQ(backup[CmdHello].traceName, "hello.kv~");
}

TEST_F(CommandTableTest, BuildsFramesByIndex)
{
    // Each FrameArgs fills only the slots its commands read: code and value for set-parameter,
    // programNo for program commands, data for the payload, text for names and device info, and
    // code, arg2 and arg3 for get-parameter.
    FrameArgs param;
    param.code = "0535";
    param.value = "000";
    FrameArgs prog;
    prog.programNo = "005";
    FrameArgs payload;
    payload.programNo = "012";
    // 1015 payload bytes; the expected frame is the 7-character head "(01P012" followed by these
    // bytes.
    payload.data = std::string(1015, 'A');
    FrameArgs info;
    info.programNo = "007";
    info.code = "2";
    info.text = "NAME.................";
    FrameArgs lock;
    lock.code = "012";
    FrameArgs device;
    device.text = std::string(256, '.');
    FrameArgs get;
    get.code = "012";
    get.arg2 = "1";
    get.arg3 = "05";

    // Each frame starts with '(' and the two-digit unit id, so 42 gives "(42". Lock and protect
    // commands put the three-digit number between the letter and the trailing E or D of their
    // code, so "L000E" with code 012 gives "L012E". Set-parameter is followed by a second frame
    // with code ME for the same unit.
    struct Case {
        int index, unitId;
        const FrameArgs* args;
        std::string frame;
    } cases[] = {
        {CmdHello, 1, &prog, "(01hello"}, // arguments of a command without any are ignored
        {CmdBye, 42, &prog, "(42bye"},
        {CmdRecall, 1, &prog, "(01R005"},
        {CmdStore, 1, &prog, "(01S005"},
        {CmdDelete, 1, &prog, "(01G005"},
        {CmdGetProgramData, 1, &prog, "(01Q005"},
        {CmdGetProgramInfo, 99, &prog, "(99I005"},
        {CmdSetParam, 1, &param, "(01$0535000(01ME"},
        {CmdSetParam, 7, &param, "(07$0535000(07ME"},
        {CmdGetParam, 1, &get, "(01%012105"},
        {CmdSetProgramData, 1, &payload, "(01P012" + std::string(1015, 'A')},
        {CmdSetProgramInfo, 1, &info, "(01J0072NAME................."},
        {CmdRecallLockOff, 1, &lock, "(01L012E"},
        {CmdRecallLockOn, 1, &lock, "(01L012D"},
        {CmdProtectOff, 1, &lock, "(01W012E"},
        {CmdProtectOn, 1, &lock, "(01W012D"},
        {CmdSetDeviceInfo, 1, &device, "(01Y" + std::string(256, '.')},
        {CmdLevelOn, 3, &prog, "(03ME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        std::string frame;
        ASSERT_TRUE(BuildCommandFrame(table, c.index, c.unitId, *c.args, frame));
        EXPECT_EQ(frame, c.frame);
    }

    // The back-up tool's parameter frame carries no level-stream restart.
    std::string frame;
    // Same table and arguments as the cases above; only the owner argument changes the frame.
    ASSERT_TRUE(BuildCommandFrame(table, CmdSetParam, 1, param, frame, LinkOwner::BackupTool));
    EXPECT_EQ(frame, "(01$0535000");
}

TEST_F(CommandTableTest, RefusesFramesThatCouldCarryAnotherFrame)
{
    // Copies ok and replaces one string slot through a member pointer, so each case differs from
    // valid arguments in exactly one field.
    auto with = [](std::string FrameArgs::*slot, const std::string& text, FrameArgs base) {
        base.*slot = text;
        return base;
    };
    // ok is valid for every command used below, so each refusal comes from the one changed field,
    // the unit id or the index.
    FrameArgs ok;
    ok.code = "0535";
    ok.value = "000";
    ok.programNo = "005";
    ok.data = std::string(1015, '0');
    ok.text = "text";

    // The cases cover fields holding a '(' that would open a new frame, program or lock numbers
    // that are empty or not three digits, unit ids outside 1-99 and indices outside 0-23.
    struct Case {
        const char* what;
        int index, unitId;
        FrameArgs args;
    } cases[] = {
        {"value with a frame", CmdSetParam, 1, with(&FrameArgs::value, "000(01R001", ok)},
        {"code with a frame", CmdSetParam, 1, with(&FrameArgs::code, "(01bye", ok)},
        {"empty code", CmdSetParam, 1, with(&FrameArgs::code, "", ok)},
        {"empty value", CmdSetParam, 1, with(&FrameArgs::value, "", ok)},
        {"program number with a frame", CmdRecall, 1, with(&FrameArgs::programNo, "0(1", ok)},
        {"empty program number", CmdGetProgramData, 1, with(&FrameArgs::programNo, "", ok)},
        {"long program number", CmdStore, 1, with(&FrameArgs::programNo, "0050", ok)},
        {"sub-field with a frame", CmdSetProgramInfo, 1, with(&FrameArgs::code, "(", ok)},
        {"get parameter", CmdGetParam, 1, with(&FrameArgs::arg3, "(", ok)},
        {"lock without number", CmdRecallLockOn, 1, with(&FrameArgs::code, "12", ok)},
        {"lock with non-digits", CmdProtectOff, 1, with(&FrameArgs::code, "(01", ok)},
        {"unit 0", CmdHello, 0, ok},
        {"unit 100", CmdHello, 100, ok},
        {"index -1", -1, 1, ok},
        {"index 24", 24, 1, ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A refused build must leave the output as it was; starting from "untouched" shows that no
        // partial frame is written.
        std::string frame = "untouched";
        EXPECT_FALSE(BuildCommandFrame(table, c.index, c.unitId, c.args, frame));
        EXPECT_EQ(frame, "untouched");
    }

    // A command with arguments of a kind the builder does not know.
    table[CmdGetUpdateState].hasArgs = 1;
    std::string frame;
    // The hasArgs change only affects this test's table, since SetUp refills it before the next
    // test.
    EXPECT_FALSE(BuildCommandFrame(table, CmdGetUpdateState, 1, ok, frame));
}

TEST_F(CommandTableTest, TextsFromFilesAndDevicesGoOutFrameSafe)
{
    // Stored texts keep their bytes; the frame carries blanks for "(" and
    // for bytes outside 0x20-0x7D, so a name like "A(B" still uploads.
    FrameArgs args;
    args.programNo = "000";
    args.code = "2";
    // The length is given explicitly because the text holds control and high bytes. Only the
    // closing '}' (0x7D) survives besides A and B, giving "A B    }".
    args.text = std::string("A(B\x7e\x7f\n\xe9}", 8);
    std::string frame;
    ASSERT_TRUE(BuildCommandFrame(table, CmdSetProgramInfo, 1, args, frame));
    EXPECT_EQ(frame, "(01J0002A B    }");

    // A short payload is accepted here; only its bytes are rewritten, so the embedded "(01G005"
    // travels as " 01G005" inside the P frame.
    args.data = "00(01G005";
    ASSERT_TRUE(BuildCommandFrame(table, CmdSetProgramData, 1, args, frame));
    EXPECT_EQ(frame, "(01P00000 01G005");

    args.text = "(01bye";
    ASSERT_TRUE(BuildCommandFrame(table, CmdSetDeviceInfo, 1, args, frame));
    EXPECT_EQ(frame, "(01Y 01bye");
}

TEST_F(CommandTableTest, ChecksReplies)
{
    // Result 0 means the reply answers the command, a positive result is the device's code from an
    // "e" reply, and -1 means the text answers something else. An e00 reply maps to
    // ReplyErrorIdDiffers instead of 0.
    struct Case {
        int index;
        std::string reply;
        int result;
    } cases[] = {
        {CmdHello, "(01hello", 0},
        {CmdHello, "(01hellO", -1}, // hello and bye compare the whole echo
        {CmdHello, "(01hell", -1},
        {CmdBye, "(01bye", 0},
        {CmdBye, "(02bye", -1},
        {CmdRecall, "(01R012", 0}, // others compare the first four characters only
        {CmdRecall, "(01Rxyz", 0},
        {CmdRecall, "(01S012", -1},
        {CmdRecall, "(02R012", -1},
        {CmdGetPanelLock, "(01Kx", 0},
        {CmdRecallLockOff, "(01L", 0},
        {CmdRecallLockOff, "(01", -1},
        {CmdSetProgramData, "(01e13", 13},
        {CmdGetProgramInfo, "(01e11", 11},
        {CmdSetProgramData, "(01e00", ReplyErrorIdDiffers}, // never taken for a match
        {CmdSetProgramData, "(01e1", -1},                  // an error reply needs six characters
        {CmdSetProgramData, "(01exx", -1},
        {CmdSetProgramData, "(01e1x", -1},
        {CmdSetProgramData, "(02e13", -1}, // another unit's error answers nothing of ours
        {CmdHello, "x01e13", -1},
        {CmdHello, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(check(c.index, c.reply), c.result);
    }
    // The expected unit id comes from the caller, so a reply for unit 07 matches only when 7 is
    // passed.
    EXPECT_EQ(check(CmdRecall, "(07R012", 7), 0);
    EXPECT_EQ(check(CmdRecall, "(07R012", 1), -1);
}

TEST_F(CommandTableTest, ErrorTextsAreTheDevicesOwn)
{
    // Texts are compared byte for byte, including trailing blanks and spellings.
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {0, "ID_No differs."},
        {ReplyErrorIdDiffers, "ID_No differs."},
        {2, "The argument of the command is wrong."},
        {3, "The command is wrong."},
        {10, "The program number that I sent is wrong.  "},
        {11, "The program of the number is not effective."},
        {12, "There is not the space of new preservation."},
        {13, "The program is protected."},
        {14, "It is not able to store it as a normal program because the present program is "
             "special."},
        {15, "It is not able to store it as a special program because the present program is "
             "normal."},
        {16, "The program of the number is not effective.[Noraml]"},
        {17, "The program of the number is not effective.[Special]"},
        {20, "It was designated the parameter index that is not effective."},
        {21, "It was designated the parameter value that is not effective."},
        {22, "The range of the parameter value is not effective."},
        {23, "Index is wrong."},
        {24, "The value of the parameter that was designated is not able to change it. "},
        {30, "There was injustice data in the data that received it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::string text;
        EXPECT_TRUE(GetErrorText(c.code, text));
        EXPECT_EQ(text, c.text);
    }
    // Unknown codes, including gaps such as 4, 19 and 25, return false but still fill the text, so
    // a caller gets something to show either way.
    for (int code : {-1, 1, 4, 19, 25, 31, 99}) {
        SCOPED_TRACE(code);
        std::string text;
        EXPECT_FALSE(GetErrorText(code, text));
        EXPECT_EQ(text, "Non Err Code.");
    }

    // The back-up tool wording differs for the id and storage errors but keeps the others, such as
    // 13.
    std::string text;
    EXPECT_TRUE(GetErrorText(0, text, LinkOwner::BackupTool));
    EXPECT_EQ(text, "ID_No is wrong");
    EXPECT_TRUE(GetErrorText(ReplyErrorIdDiffers, text, LinkOwner::BackupTool));
    EXPECT_EQ(text, "ID_No is wrong");
    EXPECT_TRUE(GetErrorText(12, text, LinkOwner::BackupTool));
    EXPECT_EQ(text, "There is not the space of new storing.");
    EXPECT_TRUE(GetErrorText(13, text, LinkOwner::BackupTool));
    EXPECT_EQ(text, "The program is protected.");
}

TEST_F(CommandTableTest, ClassifiesRepliesAsTheyArrive)
{
    // ClassifyReply sees the bytes received so far and the table entry. A reply shorter than
    // replyLength is incomplete, and a reply whose first byte is not '(' is malformed. An "e"
    // reply counts as an error once its two code digits are in, even before a long reply's length
    // is reached. Bytes beyond the expected length do not stop a reply being complete.
    struct Case {
        int index;
        std::string received;
        ReplyProgress progress;
    } cases[] = {
        {CmdGetPanelLock, "", ReplyIncomplete},
        {CmdGetPanelLock, "(01K", ReplyIncomplete},
        {CmdGetPanelLock, "(01Kx", ReplyComplete},
        {CmdGetPanelLock, "(01KEextra", ReplyComplete},
        {CmdGetPanelLock, "x01KE", ReplyMalformed},
        {CmdHello, "h", ReplyMalformed},
        // A four-character command's error reply waits for its code digits.
        {CmdDelete, "(01e", ReplyIncomplete},
        {CmdDelete, "(01e1", ReplyIncomplete},
        {CmdDelete, "(01e12", ReplyError},
        {CmdDelete, "(01G", ReplyComplete},
        // An error reply ends a long reply's wait, even with more behind it.
        {CmdGetProgramData, "(01e11", ReplyError},
        {CmdGetProgramData, "(01e11(01M", ReplyError},
        {CmdGetProgramData, "(01Q005", ReplyIncomplete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.received);
        EXPECT_EQ(ClassifyReply(table[c.index], c.received.data(), c.received.size()),
                  c.progress);
    }
    // Needs '(' first and all six characters, that is two code digits after the e.
    EXPECT_TRUE(IsCompleteErrorReply("(01e03", 6));
    EXPECT_FALSE(IsCompleteErrorReply("(01e0", 5));
    EXPECT_FALSE(IsCompleteErrorReply("x01e03", 6));
}

} // namespace
