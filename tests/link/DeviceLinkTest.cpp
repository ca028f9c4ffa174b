// The device link on the manual clock, against an in-memory line.
#include "core/kvd/LevelData.h"
#include "core/kvd/Settings.h"
#include "core/link/DeviceLink.h"
#include "platform/SerialDevice.h"
#include "platform/Timers.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Connects the link to the test timers: DeviceLink's timer requests become TimerOwner timers, and
// their expiry is passed back to OnLinkTimer, so advancing the ManualClock drives polling,
// timeouts and restarts.
class TestLink : public DeviceLink, public platform::TimerOwner {
public:
    explicit TestLink(Variant v = Variant::Controller) : DeviceLink(v) {}
    // Stops the timers while the link part still exists, so no pending timer calls into a
    // destroyed object.
    ~TestLink() override { KillAllTimers(); }
    void LinkSetTimer(int id, int ms) override { SetTimer(id, ms); }
    void LinkKillTimer(int id) override { KillTimer(id); }
    void OnTimer(int id) override { OnLinkTimer(id); }
    // decoded counts complete level packets and is read by the level-stream tests.
    void OnLevelsDecoded() override { ++decoded; }
    int decoded = 0;
};

// Each test gets a fresh link opened on an in-memory line as unit 1.
class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory must be in place before OpenDevicePort, which gets its device from it; the
        // lambda reads the fixture's line each time it is called.
        platform::SetSerialDeviceFactory([this] { return platform::CreateMemorySerialDevice(line); });
        // Frames carry the connected id, which gives the "(01" prefix; 0 means disconnected, and
        // then nothing is sent.
        g_connectedId = 1;
        link.ResetLink();
        std::string port = "1";
        // OpenDevicePort reports success as 1.
        ASSERT_EQ(link.OpenDevicePort(port), 1);
    }
    void TearDown() override
    {
        // Resetting stops every link timer (see ResetStopsEveryLinkTimer) before the globals are
        // cleared, so no later test sees this line or id.
        link.ResetLink();
        g_connectedId = 0;
        platform::SetSerialDeviceFactory({});
    }
    // Advances by whole 50 ms polls.
    void Polls(int n) { clock.advance(50 * n); }

    // Timers fire only when the clock is advanced; members are destroyed in reverse order, so the
    // link goes before the line and the clock.
    platform::ManualClock clock;
    // The line records each written frame in frames, delivers text given to put on later reads,
    // counts purges, and can be set to fail writes.
    std::shared_ptr<platform::MemoryLine> line = std::make_shared<platform::MemoryLine>();
    TestLink link;
};

TEST_F(LinkTest, FramesOfTheProtocolExamples)
{
    // The program number is taken as three-digit text, so 5 becomes "005".
    std::snprintf(link.m_programNoText, sizeof link.m_programNoText, "%03d", 5);
    link.SendCommand(CmdRecall);
    EXPECT_EQ(line->frames.back(), "(01R005");
    // Echoing the recall completes it; otherwise the following commands would queue behind the
    // awaited reply instead of being written.
    line->put("(01R005");
    Polls(1);

    link.m_pArgCode = "0530";
    link.m_pArgValue = "000";
    link.SendCommand(CmdSetParam);
    // In the controller variant a parameter frame carries a trailing "(01ME" that re-enables the
    // level stream.
    EXPECT_EQ(line->frames.back(), "(01$0530000(01ME");

    link.m_pArgCode = "012";
    link.SendCommand(CmdRecallLockOff);
    EXPECT_EQ(line->frames.back(), "(01L012E");
}

// A parameter command waits for no reply, so it returns 1 after a single write and starts no reply
// poll.
TEST_F(LinkTest, ParameterCommandWhileIdleIsOneWriteAndLeavesTheLinkIdle)
{
    link.m_pArgCode = "0532";
    link.m_pArgValue = "001";
    EXPECT_EQ(link.SendCommand(CmdSetParam), 1);
    EXPECT_EQ(line->frames.size(), 1u);
    EXPECT_TRUE(link.IsLinkIdle());
    EXPECT_FALSE(link.IsTimerRunning(DeviceLink::TimerReplyPoll));
}

TEST_F(LinkTest, NothingIsSentWhileDisconnected)
{
    g_connectedId = 0;
    EXPECT_EQ(link.SendCommand(CmdHello), 0);
    EXPECT_TRUE(line->frames.empty());
}

TEST_F(LinkTest, SilentDeviceFailsAfterTheTimeoutOfItsCommand)
{
    struct Case { int command; int ticks; };
    for (Case c : {Case{CmdHello, 100}, Case{CmdGetProgramData, 200}}) {
        link.SendCommand(c.command);
        Polls(c.ticks);
        EXPECT_EQ(link.m_replyDone, 0u) << c.command;
        Polls(1);
        EXPECT_EQ(link.m_replyDone, 1u) << c.command;
        EXPECT_EQ(link.m_replyOk, 0u);
        EXPECT_FALSE(link.IsTimerRunning(DeviceLink::TimerReplyPoll));
    }
}

// A partial chunk restarts a 20-poll wait: the chunk is taken at poll 4 and the reply fails 20
// polls later, well before the 100-poll hello timeout.
TEST_F(LinkTest, ShortReplyFailsTwentyPollsAfterItsLastChunk)
{
    link.SendCommand(CmdHello);
    Polls(3);
    line->put("(01hel");
    Polls(1); // takes the chunk
    Polls(19);
    EXPECT_EQ(link.m_replyDone, 0u);
    Polls(1);
    EXPECT_EQ(link.m_replyDone, 1u);
    EXPECT_EQ(link.m_replyOk, 0u);
}

TEST_F(LinkTest, ErrorRepliesCompleteWithSixCharactersAndCarryTheirCode)
{
    link.SendCommand(CmdSetProgramData);
    // Six characters complete an error reply, and it counts as received (m_replyOk is 1); its
    // meaning comes from CheckReply.
    line->put("(01e13");
    Polls(1);
    ASSERT_EQ(link.m_replyDone, 1u);
    EXPECT_EQ(link.m_replyOk, 1u);
    EXPECT_EQ(link.CheckReply(CmdSetProgramData), 13);
    std::string text;
    // GetErrorText returns 1 when it has a text for the code.
    EXPECT_EQ(link.GetErrorText(link.CheckReply(CmdSetProgramData), text), 1);
    EXPECT_EQ(text, "The program is protected.");

    // A four-character reply is expected for G, yet "(01e" is no reply yet.
    link.SendCommand(CmdDelete);
    line->put("(01e");
    Polls(1);
    EXPECT_EQ(link.m_replyDone, 0u);
    line->put("00");
    Polls(1);
    ASSERT_EQ(link.m_replyDone, 1u);
    const int code = link.CheckReply(CmdDelete);
    // Whatever CheckReply returns for "00", GetErrorText must map it to the ID text below.
    EXPECT_NE(code, 0) << "code 00 must not pass as success";
    EXPECT_EQ(link.GetErrorText(code, text), 1);
    EXPECT_EQ(text, "ID_No differs.");
}

TEST_F(LinkTest, EchoChecks)
{
    link.SendCommand(CmdHello);
    line->put("(01hellO");
    Polls(1);
    ASSERT_EQ(link.m_replyOk, 1u);
    // A reply that arrives but does not echo the command gives -1 from CheckReply; a matching echo
    // gives 0.
    EXPECT_EQ(link.CheckReply(CmdHello), -1);

    link.SendCommand(CmdRecall);
    line->put("(01R012");
    Polls(1);
    ASSERT_EQ(link.m_replyOk, 1u);
    EXPECT_EQ(link.CheckReply(CmdRecall), 0);
}

// While a reply is awaited only the first frame is written; later commands are held in order as
// frames already built, so changes to the argument buffers after sending do not reach them.
TEST_F(LinkTest, CommandsSentWhileAReplyIsAwaitedGoOutInOrderAfterIt)
{
    link.SendCommand(CmdGetDeviceInfo);
    link.SendCommand(CmdGetPanelLock);
    link.m_pArgCode = "0500";
    link.m_pArgValue = "001";
    link.SendCommand(CmdSetParam);
    std::snprintf(link.m_programNoText, sizeof link.m_programNoText, "%03d", 7);
    link.SendCommand(CmdRecall);
    // Argument buffers may change once sent: the queued frames were built already.
    link.m_pArgCode = "xxxx";
    std::snprintf(link.m_programNoText, sizeof link.m_programNoText, "%03d", 9);
    ASSERT_EQ(line->frames.size(), 1u);
    EXPECT_EQ(link.m_replyDone, 0u);

    // The X reply is "(01X" followed by 256 characters.
    line->put("(01X" + std::string(256, 'i'));
    Polls(1);
    ASSERT_EQ(line->frames.size(), 2u);
    EXPECT_EQ(line->frames[1], "(01K");
    EXPECT_EQ(link.m_replyDone, 0u) << "done only when nothing is queued";
    // After the K reply the parameter frame, which waits for nothing, and the recall go out
    // together.
    line->put("(01KE");
    Polls(1);
    ASSERT_EQ(line->frames.size(), 4u);
    EXPECT_EQ(line->frames[2], "(01$0500001(01ME");
    // The recall keeps "007" from when it was sent, not the later "009".
    EXPECT_EQ(line->frames[3], "(01R007");
    line->put("(01R007");
    Polls(1);
    EXPECT_TRUE(link.IsLinkIdle());
    EXPECT_EQ(link.CheckReply(CmdRecall), 0);
}

TEST_F(LinkTest, AwaitedReplyKeepsItsTimeoutWhileCommandsQueue)
{
    // After 20 x 9 = 180 polls hello has failed at 100 polls whatever was queued, and the 20
    // parameter frames are written as well, which makes 21 frames.
    link.SendCommand(CmdHello);
    for (int i = 0; i < 20; ++i) {
        Polls(9);
        link.m_pArgCode = "0530";
        link.m_pArgValue = "000";
        link.SendCommand(CmdSetParam);
    }
    // 180 polls have passed: the hello has failed long since, and the queued
    // parameter commands went out after it.
    EXPECT_EQ(link.m_replyOk, 0u);
    EXPECT_TRUE(link.IsLinkIdle());
    EXPECT_EQ(line->frames.size(), 21u);
}

// A level packet is "(" + unit id + "M" + digits.
std::string Packet(const std::string& id, const std::string& digits) { return "(" + id + "M" + digits; }
// The decoded values these digits must give are asserted in LevelPacketsAssembleAcrossPolls.
const std::string Digits = "090010020030040050060070080000000085086000000123";

TEST_F(LinkTest, LevelPacketsAssembleAcrossPolls)
{
    link.m_levelStreamOn = 1;
    link.StartLevelPolling();
    const std::string packet = Packet("01", Digits);
    // The first eight characters alone are not a packet; the link keeps them until the rest
    // arrives on a later read.
    line->put(packet.substr(0, 8));
    Polls(1);
    EXPECT_EQ(link.decoded, 0);
    line->put(packet.substr(8));
    Polls(1);
    EXPECT_EQ(link.decoded, 1);
    EXPECT_EQ(g_levels.inLevel[0], 90);
    EXPECT_EQ(g_levels.outLevel[5], 70);
    EXPECT_EQ(g_levels.compGr[1], 85);
    EXPECT_EQ(g_levels.limiter[5], 3);

    // Packets are decoded only for the connected id, here 01.
    line->put(Packet("02", Digits));
    Polls(1);
    EXPECT_EQ(link.decoded, 1) << "another unit's packet is ignored";
}

TEST_F(LinkTest, LevelStreamRestartsAboutSixHundredEightyMillisecondsAfterATransaction)
{
    link.m_levelStreamOn = 1;
    link.StartLevelPolling();
    link.SendCommand(CmdGetPanelLock);
    // Sending a command stops level polling until the transaction is over.
    EXPECT_FALSE(link.IsTimerRunning(DeviceLink::TimerLevelPoll)) << "polling pauses for the command";
    line->put("(01KE");
    Polls(1);
    ASSERT_TRUE(link.IsLinkIdle());
    const std::size_t before = line->frames.size();
    // Nothing is written 650 ms after the poll that took the reply; by 700 ms the level-enable
    // frame has gone out.
    clock.advance(650);
    EXPECT_EQ(line->frames.size(), before);
    clock.advance(50);
    ASSERT_EQ(line->frames.size(), before + 1);
    EXPECT_EQ(line->frames.back(), "(01ME");
    line->put("(01ME");
    Polls(1);
    // The ME echo starts the level poll timer again.
    EXPECT_TRUE(link.IsTimerRunning(DeviceLink::TimerLevelPoll));
}

TEST_F(LinkTest, LevelRestartWaitsWhileAReplyIsAwaited)
{
    link.m_levelStreamOn = 1;
    link.SendCommand(CmdGetPanelLock);
    line->put("(01KE");
    Polls(1);
    // The K reply armed the restart countdown; the X command is sent shortly before it would run
    // out.
    clock.advance(550); // countdown nearly run down
    link.SendCommand(CmdGetDeviceInfo);
    // 1000 ms is far below the hello timeout, so the X reply is still awaited and the restart must
    // keep waiting.
    clock.advance(1000);
    for (const auto& frame : line->frames)
        EXPECT_NE(frame, "(01ME") << "no ME while the X reply is awaited";
    line->put("(01X" + std::string(256, 'i'));
    Polls(1);
    // Only after the X reply is taken does a fresh countdown end in "(01ME".
    clock.advance(700);
    EXPECT_EQ(line->frames.back(), "(01ME");
}

TEST_F(LinkTest, PollingResumesAtOnceAfterAParameterFrame)
{
    link.m_levelStreamOn = 1;
    link.m_pArgCode = "0530";
    link.m_pArgValue = "000";
    link.SendCommand(CmdSetParam);
    // The parameter frame already carries "(01ME", so level polling resumes at once with no
    // countdown.
    EXPECT_TRUE(link.IsTimerRunning(DeviceLink::TimerLevelPoll));
    line->put(Packet("01", Digits));
    Polls(1);
    EXPECT_EQ(link.decoded, 1);
}

TEST_F(LinkTest, ResetStopsEveryLinkTimer)
{
    link.m_levelStreamOn = 1;
    link.StartLevelPolling();
    link.SendCommand(CmdHello);
    link.SendCommand(CmdGetPanelLock);
    // Reset also clears the awaited hello and the queued K, which leaves the link idle.
    link.ResetLink();
    for (int id : {DeviceLink::TimerReplyPoll, DeviceLink::TimerDeferred, DeviceLink::TimerLevelRestart,
                   DeviceLink::TimerLevelPoll})
        EXPECT_FALSE(link.IsTimerRunning(id)) << id;
    EXPECT_TRUE(link.IsLinkIdle());
}

// Without a fixture this test sets up and restores the factory and connected id itself.
TEST(BackupLinkTest, OwnErrorTextsAndNoLevelStreamInTheParameterFrame)
{
    platform::ManualClock clock;
    auto line = std::make_shared<platform::MemoryLine>();
    platform::SetSerialDeviceFactory([line] { return platform::CreateMemorySerialDevice(line); });
    g_connectedId = 1;
    TestLink link(DeviceLink::Variant::BackupTool);
    std::string port = "1";
    ASSERT_EQ(link.OpenDevicePort(port), 1);
    std::string text;
    // The backup tool has its own texts for codes 12 and 0 and shares the one for 13.
    link.GetErrorText(12, text);
    EXPECT_EQ(text, "There is not the space of new storing.");
    link.GetErrorText(0, text);
    EXPECT_EQ(text, "ID_No is wrong");
    link.GetErrorText(13, text);
    EXPECT_EQ(text, "The program is protected.");
    // m_commandTable is indexed by command id; traceName is the variant's name for that command.
    EXPECT_STREQ(link.m_commandTable[CmdGetPanelLock].traceName, "plockinf.kv~");
    link.m_pArgCode = "0530";
    link.m_pArgValue = "000";
    link.SendCommand(CmdSetParam);
    // In this variant the parameter frame has no "(01ME" level-enable tail.
    EXPECT_EQ(line->frames.back(), "(01$0530000");
    link.ResetLink();
    g_connectedId = 0;
    platform::SetSerialDeviceFactory({});
}

TEST(SerialPortTest, MissingDeviceShowsOneBoxWithStepPathAndReason)
{
    testsupport::ScriptedMessageBoxes boxes;
    boxes.Answer(platform::IdOk);
    // A device path for port N is taken from A480_COMN, here a path that does not exist.
    setenv("A480_COM2", "/nonexistent/ttyA480", 1);
    CSerialPort port;
    std::string portText = "2";
    // Open reports failure as -1 and shows one box whose text names the failed step, the path and
    // the system's reason.
    EXPECT_EQ(port.Open(portText, "19200", "0", "8", "1"), -1);
    unsetenv("A480_COM2");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Communicate Set up Error!");
    EXPECT_EQ(boxes.Shown()[0].text,
              "CreatFile0: Communicate Error!\n/nonexistent/ttyA480: No such file or directory");
    // Masking with 0xF0 isolates the icon bits of the box type.
    EXPECT_EQ(boxes.Shown()[0].type & 0xF0u, static_cast<unsigned>(platform::MbIconExclamation));
    char buffer[1025];
    // A port that failed to open gives -1 for reads and writes.
    EXPECT_EQ(port.Read(buffer), -1);
    EXPECT_EQ(port.Write("x", 1), -1);
}

TEST(SerialPortTest, PortTextOutsideOneToFourOpensComOne)
{
    auto line = std::make_shared<platform::MemoryLine>();
    platform::SetSerialDeviceFactory([line] { return platform::CreateMemorySerialDevice(line); });
    setenv("A480_COM1", "/dev/a480-one", 1);
    // Port texts "0", "5" and "" all open COM1, and Open rewrites the caller's text to "1".
    for (const char* text : {"0", "5", ""}) {
        CSerialPort port;
        std::string portText = text;
        EXPECT_EQ(port.Open(portText, "19200", "0", "8", "1"), 0);
        EXPECT_EQ(portText, "1");
        // The memory line records the path it was opened with, which shows that A480_COM1 was
        // used.
        EXPECT_EQ(line->path, "/dev/a480-one");
        port.Close();
    }
    unsetenv("A480_COM1");
    platform::SetSerialDeviceFactory({});
}

} // namespace

namespace {

TEST_F(LinkTest, TheTailOfALevelPacketInFlightDoesNotSpoilTheNextReply)
{
    link.m_levelStreamOn = 1;
    link.StartLevelPolling();
    const std::string packet = Packet("01", Digits);

    // The unit was half-way through a packet when the command arrived.
    link.SendCommand(CmdGetPanelLock);
    // The unit finishes the packet it had begun before replying; the leading level characters are
    // dropped and m_reply holds only "(01KE".
    line->put(packet.substr(20) + "(01KE");
    Polls(1);
    ASSERT_EQ(link.m_replyDone, 1u);
    EXPECT_EQ(link.m_replyOk, 1u);
    EXPECT_EQ(link.CheckReply(CmdGetPanelLock), 0);
    EXPECT_STREQ(link.m_reply, "(01KE");

    // A whole packet, split over two reads, before the reply.
    link.SendCommand(CmdGetDeviceInfo);
    line->put(packet.substr(0, 30));
    Polls(1);
    // Here the packet arrives whole, split across two reads, before the X reply, and still does
    // not spoil it.
    line->put(packet.substr(30) + "(01X" + std::string(256, 'i'));
    Polls(1);
    ASSERT_EQ(link.m_replyDone, 1u);
    EXPECT_EQ(link.CheckReply(CmdGetDeviceInfo), 0);

    // Stopping the stream: the tail before the MD echo is dropped too.
    link.m_levelStreamOn = 0;
    link.SendCommand(CmdLevelOff);
    // With the stream switched off, the tail before the "(01MD" echo is dropped as well.
    line->put("0000123(01MD");
    Polls(1);
    ASSERT_EQ(link.m_replyDone, 1u);
    EXPECT_EQ(link.CheckReply(CmdLevelOff), 0);
}

TEST_F(LinkTest, WithoutALevelStreamAReplyStartingWronglyFailsAtOnce)
{
    link.SendCommand(CmdGetPanelLock);
    // With no level stream a leading character that cannot start a reply fails it on that same
    // poll, not after a timeout.
    line->put("x(01KE");
    Polls(1);
    EXPECT_EQ(link.m_replyDone, 1u);
    EXPECT_EQ(link.m_replyOk, 0u);
}

} // namespace

namespace {

TEST_F(LinkTest, ArgumentsBelongToTheirCommandAndNoSlotOutlivesIt)
{
    {
        // A caller's buffer that is gone once its send returns.
        std::string code = "0530", value = "001";
        // The argument slots hold bare pointers into the caller's strings, which this block
        // changes and then destroys.
        link.m_pArgCode = code.c_str();
        link.m_pArgValue = value.c_str();
        link.SendCommand(CmdSetParam);
        code.assign(64, 'x');
        value.clear();
    }
    // The frame was built from the strings when it was sent, so the later changes do not show.
    EXPECT_EQ(line->frames.back(), "(01$0530001(01ME");
    // After sending, every argument slot is null again, so nothing points into freed buffers.
    for (const char* slot : {link.m_pArgCode, link.m_pArgValue, link.m_pArg2, link.m_pArg3, link.m_pArgData,
                             link.m_pArgText})
        EXPECT_EQ(slot, nullptr);

    // The argument overload: a queued command keeps its own copies.
    link.SendCommand(CmdGetPanelLock);
    // K awaits its reply, so the FrameArgs command is queued; its frame must hold its own copy of
    // args.text.
    FrameArgs args;
    args.text = std::string(256, 'd');
    link.SendCommand(CmdSetDeviceInfo, args);
    args.text = "changed";
    line->put("(01KE");
    Polls(1);
    EXPECT_EQ(line->frames.back(), "(01Y" + std::string(256, 'd'));
}

TEST_F(LinkTest, AFrameThatCannotBeWrittenFailsAtOnceWithOneMessage)
{
    testsupport::ScriptedMessageBoxes boxes;
    boxes.AnswerAllWith(platform::IdOk);
    // With writes failing, the command fails at once: done and not ok, with no reply timer and one
    // message box.
    line->failWrite = true;
    link.SendCommand(CmdGetPanelLock);
    EXPECT_EQ(link.m_replyDone, 1u) << "no time-out is waited for";
    EXPECT_EQ(link.m_replyOk, 0u);
    EXPECT_FALSE(link.IsTimerRunning(DeviceLink::TimerReplyPoll));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Communicate Set up Error!");

    // Further failures say nothing more until a write works again.
    link.m_pArgCode = "0530";
    link.m_pArgValue = "001";
    // Neither the parameter frame nor the X command adds a box while writes keep failing.
    link.SendCommand(CmdSetParam);
    link.SendCommand(CmdGetDeviceInfo);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    line->failWrite = false;
    link.SendCommand(CmdGetPanelLock);
    // Once a write works, K awaits its reply again.
    EXPECT_EQ(link.m_replyDone, 0u);
}

TEST_F(LinkTest, NoPurgeWhileAReplyIsAwaited)
{
    // A parameter edit during the level restart's ME reply.
    link.m_levelStreamOn = 1;
    link.SendCommand(CmdLevelOn);
    // "(01" with "ME" arriving on a later poll makes the level-on echo, so the reply is still
    // awaited when the edit comes.
    line->put("(01");
    Polls(1);
    ASSERT_EQ(link.m_replyDone, 0u);
    const int purges = line->purges;
    FrameArgs args;
    args.code = "0530";
    args.value = "001";
    link.SendCommand(CmdSetParam, args);
    // Purge count unchanged: the line is not purged under the awaited reply.
    EXPECT_EQ(line->purges, purges);
    line->put("ME");
    Polls(1);
    EXPECT_EQ(link.m_replyOk, 1u);
    EXPECT_EQ(link.CheckReply(CmdLevelOn), 0);
    // The edit was held and goes out within three polls of the echo.
    Polls(3);
    EXPECT_EQ(line->frames.back(), "(01$0530001(01ME") << "the edit goes out after the reply";
}

TEST_F(LinkTest, ARepliedProgramMustBeTheOneAskedFor)
{
    std::memcpy(link.m_programNoText, "007", 4);
    link.SendCommand(CmdGetProgramInfo);
    // The three digits after "(01I" are the program number, compared with the one sent: 008
    // against 007.
    line->put("(01I0080297" + std::string(297, 'x'));
    Polls(1);
    ASSERT_EQ(link.m_replyOk, 1u);
    EXPECT_EQ(link.CheckReply(CmdGetProgramInfo), -1);
    // ReplyAccepted gives false for this reply, in agreement with the -1.
    EXPECT_FALSE(link.ReplyAccepted(CmdGetProgramInfo));

    FrameArgs args;
    args.programNo = "008";
    link.SendCommand(CmdGetProgramInfo, args);
    line->put("(01I0080297" + std::string(297, 'x'));
    Polls(1);
    EXPECT_TRUE(link.ReplyAccepted(CmdGetProgramInfo));
}

TEST_F(LinkTest, AfterTheLevelStreamOnlyLevelCharactersAreDropped)
{
    link.m_levelStreamOn = 1;
    link.StartLevelPolling();
    link.SendCommand(CmdGetPanelLock);
    // After the level stream, only characters that can belong to level data are dropped; "?"
    // cannot, so the reply fails.
    line->put("123M45?(01KE");
    Polls(1);
    EXPECT_EQ(link.m_replyDone, 1u);
    EXPECT_EQ(link.m_replyOk, 0u) << "garbage that is no level data fails the reply";
}

} // namespace

namespace {

TEST_F(LinkTest, ALevelStopEndsARestartStillCountingDown)
{
    // A dialog stops the stream while the last command's restart counts
    // down; when the stream is wanted again no stray "ME" follows.
    link.m_levelStreamOn = 1;
    link.SendCommand(CmdGetPanelLock);
    line->put("(01KE");
    Polls(1);
    // The stop comes while the K reply's restart countdown is running.
    link.m_levelStreamOn = 0;
    link.SendCommand(CmdLevelOff);
    line->put("(01MD");
    Polls(1);
    link.m_levelStreamOn = 1;
    // Two seconds is well past the countdown, and still no frame is a level-enable.
    clock.advance(2000);
    for (const auto& frame : line->frames)
        EXPECT_NE(frame, "(01ME");
}

TEST_F(LinkTest, ALevelRestartArmedAndCancelledWritesNothing)
{
    link.m_levelStreamOn = 1;
    link.SendCommand(CmdGetPanelLock);
    line->put("(01KE");
    Polls(1);
    clock.advance(550);  // the countdown has nearly run down
    const std::size_t before = line->frames.size();
    // Reset during the countdown cancels it: not one frame is written afterwards.
    link.ResetLink();
    clock.advance(2000);
    EXPECT_EQ(line->frames.size(), before);
}

} // namespace

namespace {

// The link judges a program reply for the unit connected and the number
// that went out.
TEST_F(LinkTest, ProgramReplyOutcomeIsForTheNumberSentAndTheUnitConnected)
{
    // Encodes program 13 as the info text a unit would send.
    ProgramRecord rec{};
    rec.programNo = 13;
    const std::string info = EncodeProgramInfoText(rec);
    struct Case {
        const char* what;
        std::string reply;
        ProgramReplyKind kind;
    };
    // Only the reply for the right number and the connected unit counts; error 11 means the
    // program is not used, and an unanswered command fails.
    const Case cases[] = {
        {"its program", "(01I0130297" + info, ProgramReplyKind::Program},
        {"error 11", "(01e11", ProgramReplyKind::NotUsed},
        {"another number", "(01I0120297" + info, ProgramReplyKind::Failed},
        {"another unit's error 11", "(02e11", ProgramReplyKind::Failed},
        {"not answered", "", ProgramReplyKind::Failed},
    };
    for (const Case& c : cases) {
        FrameArgs args;
        args.programNo = "013";
        link.SendCommand(CmdGetProgramInfo, args);
        line->put(c.reply);
        // 220 polls lets each case finish, the unanswered one included, which the ASSERT confirms.
        Polls(220);
        ASSERT_EQ(link.m_replyDone, 1u) << c.what;
        EXPECT_EQ(link.ProgramReplyOutcome(CmdGetProgramInfo), c.kind) << c.what;
    }
    // Only program commands have program replies.
    EXPECT_EQ(link.ProgramReplyOutcome(CmdGetDeviceInfo), ProgramReplyKind::Failed);
}

} // namespace

namespace {

// The judged reply is taken in one place: parsed into the slot or entry,
// or the memory marked empty, and a failed one changes nothing.
TEST_F(LinkTest, TakeProgramReplyParsesOrMarksEmptyOnlyAsJudged)
{
    ProgramRecord rec{};
    rec.programNo = 12;
    // 255 in recallLock must survive the encode and parse round trip.
    rec.recallLock = 255;
    std::memcpy(rec.name, "Twelve", 6);
    const std::string info = EncodeProgramInfoText(rec);
    std::string error30;
    // The error 30 text is looked up here to build the expected failure message.
    ASSERT_EQ(link.GetErrorText(30, error30), 1);
    struct Case {
        const char* what;
        int programNo;
        std::string reply;
        ProgramReplyKind kind;
        int notUsedAfter;  // of the slot when no program was taken
        std::string failedText;
    };
    // notUsedAfter is 255 where the slot is marked empty and 7 where it must stay untouched;
    // program 0 (the current program) keeps its slot at 7 even on error 11.
    const Case cases[] = {
        {"its program", 12, "(01I0120297" + info, ProgramReplyKind::Program, 0, ""},
        {"error 11", 12, "(01e11", ProgramReplyKind::NotUsed, 255, ""},
        {"error 17", 12, "(01e17", ProgramReplyKind::NotUsed, 255, ""},
        {"error 11 for the current program", 0, "(01e11", ProgramReplyKind::NotUsed, 7, ""},
        {"error 30", 12, "(01e30", ProgramReplyKind::Failed, 7, error30 + "\nProgramNo = 12"},
        {"another program's text", 13, "(01I0130297" + info, ProgramReplyKind::Failed, 7,
         "Program download Err!\nProgramNo = 13"},
        {"not answered", 12, "", ProgramReplyKind::Failed, 7, "Program download Err!\nProgramNo = 12"},
    };
    for (const Case& c : cases) {
        char number[4];
        std::snprintf(number, sizeof number, "%03d", c.programNo);
        FrameArgs args;
        args.programNo = number;
        link.SendCommand(CmdGetProgramInfo, args);
        line->put(c.reply);
        Polls(220);
        ASSERT_EQ(link.m_replyDone, 1u) << c.what;

        // Both targets start at 7, so any change, or the lack of one, can be seen after taking the
        // reply.
        g_programs[c.programNo] = ProgramRecord{};
        g_programs[c.programNo].notUsed = 7;
        ProgramInfo entry{};
        entry.notUsed = 7;
        // The slot overload writes into g_programs; the entry overload writes into a ProgramInfo
        // line.
        EXPECT_EQ(link.TakeProgramReply(CmdGetProgramInfo, c.programNo), c.kind) << c.what;
        EXPECT_EQ(link.TakeProgramReply(CmdGetProgramInfo, entry), c.kind) << c.what;
        if (c.kind == ProgramReplyKind::Program) {
            EXPECT_EQ(std::string(g_programs[c.programNo].name, 6), "Twelve") << c.what;
            EXPECT_EQ(std::string(entry.name, 6), "Twelve") << c.what;
            EXPECT_EQ(entry.recallLock, 255) << c.what;
        } else {
            EXPECT_EQ(g_programs[c.programNo].notUsed, c.notUsedAfter) << c.what;
            // The back-up tool's current program entry is a line like any other.
            EXPECT_EQ(entry.notUsed, c.kind == ProgramReplyKind::NotUsed ? 255 : 7) << c.what;
        }
        if (c.kind == ProgramReplyKind::Failed) {
            // Failure texts end with "\nProgramNo = N": error 30 uses its own error text and other
            // failures use "Program download Err!".
            EXPECT_EQ(link.ProgramReadFailedText(CmdGetProgramInfo, c.programNo), c.failedText) << c.what;
        }
    }
    // Clears the slots this test touched so that later tests see default records.
    g_programs[0] = ProgramRecord{};
    g_programs[12] = ProgramRecord{};
    g_programs[13] = ProgramRecord{};
}

} // namespace
