// The simulated unit, driven frame by frame with explicit times.
#include "core/kvd/ProgramDataText.h"
#include "platform/SerialDevice.h"
#include "platform/Timers.h"
#include "sim/Device.h"
#include "sim/SimOptions.h"
#include "sim/SimSerialDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using sim::Device;
using sim::Fault;

// One Device per test; Ask feeds a whole frame at time t and takes the output due by that same
// time.
class DeviceTest : public ::testing::Test {
protected:
    // Sends a frame at time t and returns what the device answered by then.
    std::string Ask(const std::string& frame, std::int64_t t = 0)
    {
        device.Receive(frame.data(), frame.size(), t);
        return device.TakeOutput(t);
    }
    // Builds the text of a program record as it follows a P frame's program number.
    static std::string Payload(const ProgramRecord& rec) { return BuildProgramPayload(rec); }

    Device device;
};

// ---- framing ------------------------------------------------------------------

TEST_F(DeviceTest, FramingAndResynchronisation)
{
    struct Case {
        const char* input;
        const char* output;
    };
    // Each input is fed to a new device in one piece, and the whole output is compared. For
    // example, "(01Z(01K" gives e03 for the unknown Z, then the next frame gets its usual "(01KE".
    const Case cases[] = {
        {"(01hello", "(01hello"},
        {"(02hello", "(02e00"},              // another unit: ID differs
        {"(02Q001", "(02e00"},
        {"junk(01K", "(01KE"},              // bytes before a frame are dropped
        {"(01Z(01K", "(01e03(01KE"},        // unknown command, then the next frame
        {"(01R0x5(01K", "(01e02(01KE"},     // bad program number
        {"(01L005X(01K", "(01e02(01KE"},    // neither E nor D
        {"(01J0009ABC(01K", "(01e02(01KE"}, // no such sub-field
        {"(0x(01K", "(01KE"},               // no unit ID: nothing to answer
        {"(01$999123(01K", "(01KE"},         // unknown parameter code: ignored
    };
    // A new device per case, so a partial frame left by one input cannot leak into the next.
    for (const Case& c : cases) {
        Device d;
        d.Receive(c.input, std::strlen(c.input), 0);
        EXPECT_EQ(d.TakeOutput(0), c.output) << c.input;
    }
}

TEST_F(DeviceTest, FramesSplitAnywhereAreReassembled)
{
    const std::string input = "(01hello(01Q000(01$0530000(01ME(01K";
    // One character per Receive call tests that frames are cut only at each "(" start.
    for (char c : input)
        device.Receive(&c, 1, 0);
    const std::string out = device.TakeOutput(0);
    EXPECT_EQ(out.substr(0, 8), "(01hello");
    // 8 for the echoed hello, 1030 for the Q000 reply and 5 for "(01KE"; the parameter frame with
    // ME adds nothing.
    EXPECT_EQ(out.size(), 8u + 1030u + 5u);
    EXPECT_EQ(out.substr(out.size() - 5), "(01KE");
    // The parameter frame and its following ME are recorded as a single frame.
    const std::vector<std::string> frames{"(01hello", "(01Q000", "(01$0530000(01ME", "(01K"};
    EXPECT_EQ(device.Frames(), frames);
    EXPECT_EQ(device.CurrentProgram().output[0].outputOn, 0);
}

// ---- failure injection -------------------------------------------------------

TEST_F(DeviceTest, EachFaultKindOnPanelLock)
{
    struct Case {
        Fault fault;
        int parameter;
        const char* replyAtOnce;
        const char* replyLater; // 3 s on
        char lockAfter;
    };
    // The lock starts as 'E' and a carried-out CD sets 'D'. Late with 3000, sent at 1000, answers
    // exactly at 4000; Short with 3 sends only the first 3 characters, "(01"; Silent and Error
    // leave the lock unchanged.
    const Case cases[] = {
        {Fault::None, 0, "(01CD", "", 'D'},
        {Fault::Silent, 0, "", "", 'E'},       // lost: no effect either
        {Fault::Late, 3000, "", "(01CD", 'D'},
        {Fault::Short, 3, "(01", "", 'D'},
        {Fault::Garble, 0, "#0#CD", "", 'D'},
        {Fault::Error, 13, "(01e13", "", 'E'}, // refused
    };
    for (const Case& c : cases) {
        Device d;
        d.SetFault("CD", c.fault, c.parameter);
        d.Receive("(01CD", 5, 1000);
        EXPECT_EQ(d.TakeOutput(1000), c.replyAtOnce) << int(c.fault);
        // At 3999 a late reply must still be held back.
        EXPECT_EQ(d.TakeOutput(3999), "") << int(c.fault);
        EXPECT_EQ(d.TakeOutput(4000), c.replyLater) << int(c.fault);
        EXPECT_EQ(d.PanelLock(), c.lockAfter) << int(c.fault);
    }
}

TEST_F(DeviceTest, FaultOnALetterCoversItsCommandsUntilCleared)
{
    device.SetProgram(4, Device::DefaultProgram());
    device.SetFault("L", Fault::Error, 30);
    // A fault on the letter L hits both L forms.
    EXPECT_EQ(Ask("(01L004D"), "(01e30");
    EXPECT_EQ(Ask("(01L004E"), "(01e30");
    // L004E goes silent under the L000E fault, so that fault applies whatever program the frame
    // names, and it wins over the letter's Error 30.
    device.SetFault("L000E", Fault::Silent);   // a code's own fault comes first
    EXPECT_EQ(Ask("(01L004E"), "");
    device.ClearFaults();
    // Once cleared, L004D answers "(01L" and sets slot 4's recallLock to 255.
    EXPECT_EQ(Ask("(01L004D"), "(01L");
    EXPECT_EQ(device.Program(4)->recallLock, 255);
}

TEST_F(DeviceTest, FaultForOneProgramAndChosenOrDamagedReplies)
{
    device.SetProgram(12, Device::DefaultProgram());
    device.SetProgram(13, Device::DefaultProgram());
    // The last argument limits the fault to program 13.
    device.SetFault("Q", Fault::Error, 30, 13);
    // The Damage parameter 11 + 2 = 13 matches the index checked below, info[13], and the reply
    // keeps its full length.
    device.SetFault("I", Fault::Damage, 11 + 2, 12);
    // AnyProgram applies the Reply fault to every program, and the reply becomes "(01" followed by
    // the chosen text.
    device.SetFault("P", Fault::Reply, 0, Device::AnyProgram, "Pok");
    EXPECT_EQ(Ask("(01Q013"), "(01e30");
    // 1019 is the payload length, and with the 11-character header it gives the 1030 seen
    // elsewhere.
    EXPECT_EQ(Ask("(01Q012").substr(0, 11), "(01Q0121019") << "other programs answer as ever";
    const std::string info = Ask("(01I012");
    ASSERT_EQ(info.size(), 308u);
    EXPECT_EQ(info.substr(0, 13), "(01I01202970C");
    EXPECT_EQ(info[13], 'Z');
    EXPECT_EQ(Ask("(01I013").substr(0, 15), "(01I01302970D00");
    // A chosen reply, and the command is carried out all the same.
    ProgramRecord rec = Device::DefaultProgram();
    rec.name[0] = 'N';
    EXPECT_EQ(Ask("(01P013" + Payload(rec)), "(01Pok");
    EXPECT_EQ(device.Program(13)->name[0], 'N');
    // Setting None for the same letter and program removes that fault.
    device.SetFault("Q", Fault::None, 0, 13);
    EXPECT_EQ(Ask("(01Q013").substr(0, 11), "(01Q0131019");
}

// ---- level stream ---------------------------------------------------------------

TEST_F(DeviceTest, LevelPacketsEvery100msWhileTheStreamIsOn)
{
    const std::string digits = "090045000000000000000000126000080090127000123456";
    // Only digit strings are taken; "12x" is refused.
    ASSERT_TRUE(device.SetLevelDigits(digits));
    EXPECT_FALSE(device.SetLevelDigits("12x"));
    const std::string packet = "(01M" + digits;

    // ME is echoed at 0, and packets then fall due every 100 ms from 100.
    EXPECT_EQ(Ask("(01ME", 0), "(01ME");
    EXPECT_EQ(device.TakeOutput(99), "");
    EXPECT_EQ(device.TakeOutput(100), packet);
    // By 350 the packets due at 200 and 300 are out; the next is due at 400.
    EXPECT_EQ(device.TakeOutput(350), packet + packet); // 200 and 300

    // MD is echoed and stops the stream.
    EXPECT_EQ(Ask("(01MD", 350), "(01MD");
    EXPECT_FALSE(device.LevelStreamOn());
    EXPECT_EQ(device.TakeOutput(2000), "");

    // Any other command pauses the stream too.
    Ask("(01ME", 2000);
    EXPECT_EQ(device.TakeOutput(2100), packet);
    // K is answered as usual and leaves the stream off, so nothing more by 3000.
    EXPECT_EQ(Ask("(01K", 2150), "(01KE");
    EXPECT_EQ(device.TakeOutput(3000), "");

    // A parameter frame restarts it without an echo.
    EXPECT_EQ(Ask("(01$0530000(01ME", 3000), "");
    EXPECT_TRUE(device.LevelStreamOn());
    EXPECT_EQ(device.TakeOutput(3100), packet);
}

// ---- pacing ------------------------------------------------------------------------

TEST(SimSerialDeviceTest, PacedProgramDataReplyTakesItsLineTime)
{
    // advance on this clock moves the time the paced port sees.
    platform::ManualClock clock;
    auto device = std::make_shared<Device>();
    device->SetLinePacing(true);
    auto port = sim::CreateSimSerialDevice(device);
    ASSERT_TRUE(port->openPath("sim"));
    ASSERT_TRUE(port->write("(01Q000", 7));

    char buffer[2048];
    clock.advance(500);
    // At 500 ms only part of the reply has crossed: at 1920 characters a second, about 960
    // characters, less the 7 of the request.
    const int first = port->read(buffer, sizeof buffer);
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 1030);
    // The 7 characters of the frame, then the 1030 of the reply: 540.1 ms.
    clock.advance(41);
    EXPECT_EQ(port->bytesWaiting(), 1030 - first);
    EXPECT_EQ(port->read(buffer + first, sizeof buffer - first), 1030 - first);
    EXPECT_EQ(std::string(buffer, 11), "(01Q0001019");
    EXPECT_EQ(device->Frames(), std::vector<std::string>{"(01Q000"});
}

TEST_F(DeviceTest, PacedFrameIsActedOnOnceItHasCrossedAndFramesQueueOnTheInputLine)
{
    device.SetLinePacing(true);
    device.SetProgram(1, Device::DefaultProgram());
    const std::string upload = "(01P001" + Payload(Device::DefaultProgram());
    // 1022 / 1920 s = 532.3 ms, and the following "(01K" ends at 1026 / 1920 s = 534.4 ms.
    ASSERT_EQ(upload.size(), 1022u); // 532.3 ms at 19200 baud
    device.Receive(upload.data(), upload.size(), 0);
    // Written in the same millisecond, but behind the upload on the line:
    // its 4 characters are in at 534.4 ms.
    device.Receive("(01K", 4, 0);

    // Until the upload has fully crossed, nothing is acted on and no frame is recorded.
    EXPECT_EQ(device.TakeOutput(532), "");
    EXPECT_TRUE(device.Frames().empty());
    // The upload is in at 532.3 ms and its reply starts then.
    EXPECT_EQ(device.TakeOutput(533), "(");
    // The 6-character P reply ends near 535.4 ms, and the K reply follows it, so both are out by
    // 539 ms.
    EXPECT_EQ(device.TakeOutput(539), "01P01(01KE");
    EXPECT_EQ(device.Frames().size(), 2u);
}

// ---- programs ------------------------------------------------------------------------

class ProgramErrorsTest : public DeviceTest {
protected:
    // Slots 1 and 5 hold programs, slot 3 is protected by overwriteEnable 0, and slots 2 and 4
    // stay empty.
    void SetUp() override
    {
        ProgramRecord rec = Device::DefaultProgram();
        device.SetProgram(1, rec);
        device.SetProgram(5, rec);
        rec.overwriteEnable = 0; // protected
        device.SetProgram(3, rec);
    }
};

TEST_F(ProgramErrorsTest, StoreDeleteRecallAndProtectReplies)
{
    const std::string payload = Payload(Device::DefaultProgram());
    struct Case {
        std::string frame;
        const char* reply;
    };
    // S000 stores to the first free slot, 2. e10 comes for numbers outside the slots (51, 99, or 0
    // where a stored program is needed), e11 for empty slot 7, e13 for protected slot 3 and e02
    // for an unreadable payload. W still works on slot 3.
    const Case cases[] = {
        {"(01S000", "(01S002"}, // the first free slot
        {"(01S005", "(01S005"},
        {"(01S003", "(01e13"},
        {"(01S051", "(01e10"},
        {"(01G005", "(01G"},
        {"(01G003", "(01e13"},
        {"(01G007", "(01e11"},
        {"(01G000", "(01e10"},
        {"(01R005", "(01R005"},
        {"(01R007", "(01e11"},
        {"(01R000", "(01e10"},
        {"(01R099", "(01e10"},
        {"(01Q007", "(01e11"},
        {"(01I007", "(01e11"},
        {"(01P003" + payload, "(01e13"},
        {"(01P007" + payload, "(01P07"},
        {"(01P005" + std::string(payload.size(), 'Z'), "(01e02"},
        {"(01W007D", "(01e11"},
        {"(01W003E", "(01W"},
        {"(01L000D", "(01e10"},
    };
    for (const Case& c : cases) {
        // A new device and a fresh SetUp for each case, so one case's store or delete does not
        // change the next.
        device = Device();
        SetUp();
        EXPECT_EQ(Ask(c.frame), c.reply) << c.frame.substr(0, 12);
    }

    // With every slot full, S000 has no free slot and gets e12.
    for (int n = 1; n <= Device::ProgramCount; ++n)
        device.SetProgram(n, Device::DefaultProgram());
    EXPECT_EQ(Ask("(01S000"), "(01e12");
}

TEST_F(DeviceTest, ProgramTransfersKeepTheDeviceNumbering)
{
    // P into slot 9 with a name; Q 009 gives it back under number 9.
    ProgramRecord rec = Device::DefaultProgram();
    std::memcpy(rec.name, "Stage left           ", 21);
    rec.output[2].level = 100;
    rec.overwriteEnable = 0;
    // The P reply shows the number in two digits, 09.
    EXPECT_EQ(Ask("(01P009" + Payload(rec)), "(01P09");
    const std::string q = Ask("(01Q009");
    ASSERT_EQ(q.size(), 1030u);
    EXPECT_EQ(q.substr(0, 11), "(01Q0091019");
    ProgramRecord back = Device::DefaultProgram();
    // The record is decoded from the 1019 characters after the 11-character header.
    ASSERT_TRUE(DecodeProgramDataText(q.data() + 11, 1019, back));
    // The returned record carries the slot number, 9.
    EXPECT_EQ(back.programNo, 9);
    EXPECT_EQ(back.notUsed, 0);
    EXPECT_EQ(back.output[2].level, 100);
    EXPECT_EQ(std::string(back.name, 21), "Stage left           ");
    // The payload's overwriteEnable 0 now protects slot 9, so a second P is refused with e13.
    EXPECT_EQ(Ask("(01P009" + Payload(rec)), "(01e13"); // the payload protected it

    // Recall makes it current; a store then writes a free, unprotected copy.
    EXPECT_EQ(Ask("(01R009"), "(01R009");
    EXPECT_EQ(device.CurrentProgram().output[2].level, 100);
    // Slot 1 is the first free slot, and the stored copy has overwriteEnable 255 and recallLock 0
    // even though its source was protected.
    EXPECT_EQ(Ask("(01S000"), "(01S001");
    EXPECT_EQ(device.CurrentProgram().programNo, 1);
    EXPECT_EQ(device.Program(1)->overwriteEnable, 255);
    EXPECT_EQ(device.Program(1)->recallLock, 0);

    // P 000 replaces the current program but keeps its number; a payload
    // from a back-up file brings its line feed, which the device skips.
    rec.output[2].level = 7;
    // The line feed between the two frames is dropped, and each frame is answered in turn.
    EXPECT_EQ(Ask("(01P000" + Payload(rec) + "\n(01K"), "(01P00(01KE");
    EXPECT_EQ(device.CurrentProgram().output[2].level, 7);
    EXPECT_EQ(device.CurrentProgram().programNo, 1);

    // J renames the current program; I 000 shows it.
    const std::string name = "ABC" + std::string(18, '.');
    // J000 followed by sub-field 2 sets the 21-character name.
    EXPECT_EQ(Ask("(01J0002" + name), "(01J0002");
    const std::string i = Ask("(01I000");
    ASSERT_EQ(i.size(), 308u);
    EXPECT_EQ(i.substr(0, 11), "(01I0000297");
    // The name starts 20 characters after the 11-character header.
    EXPECT_EQ(i.substr(11 + 20, 21), name);

    // W and L switch protection and recall lock.
    EXPECT_EQ(Ask("(01W001D"), "(01W");
    // After W001D, slot 1 is protected, so storing over it gives e13.
    EXPECT_EQ(Ask("(01S001"), "(01e13");
    EXPECT_EQ(Ask("(01W001E"), "(01W");
    EXPECT_EQ(Ask("(01L001D"), "(01L");
    EXPECT_EQ(device.Program(1)->recallLock, 255);
    // G deletes slot 1 even with its recall lock on.
    EXPECT_EQ(Ask("(01G001"), "(01G");
    EXPECT_FALSE(device.Program(1).has_value());
}

TEST_F(DeviceTest, DeviceInformationAndShortReplies)
{
    const std::string info(256, 'i');
    // Y stores 256 characters of device information, which X then returns.
    EXPECT_EQ(Ask("(01Y" + info), "(01Y");
    EXPECT_EQ(Ask("(01X"), "(01X" + info);
    EXPECT_EQ(Ask("(01A").size(), 20u);
    EXPECT_EQ(Ask("(01N").size(), 5u);
    EXPECT_EQ(Ask("(01bye"), "(01bye");
}

// ---- kvd-sim options ----------------------------------------------------------------

TEST(SimOptionsTest, CommandLines)
{
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    // Unit IDs 1 to 99 and up to 50 programs are accepted. late and error need a value, silent
    // takes none, and @ needs a program number from 0 to 50. A reply text starting with "(" is
    // refused, as is any unknown letter, kind or flag.
    const Case cases[] = {
        {{}, true},
        {{"--id", "7", "--no-pacing", "--programs", "50"}, true},
        {{"--fault", "hello=silent", "--fault", "P=error:13", "--fault", "Q=late:3000",
          "--fault", "X=short:10", "--fault", "K=garble", "--fault", "L000D=silent"}, true},
        {{"--id", "0"}, false},
        {{"--id", "100"}, false},
        {{"--id"}, false},
        {{"--programs", "51"}, false},
        {{"--fault", "Z=silent"}, false},
        {{"--fault", "Q=late"}, false},      // needs its delay
        {{"--fault", "Q=silent:3"}, false},
        {{"--fault", "Q=slow:3"}, false},
        {{"--fault", "Q=error:30@13", "--fault", "I=damage:13@0", "--fault", "P=reply:Pok",
          "--fault", "S=reply:S077@5"}, true},
        {{"--fault", "Q=error:30@51"}, false},
        {{"--fault", "Q=silent@"}, false},
        {{"--fault", "Q=damage"}, false},
        {{"--fault", "P=reply"}, false},
        {{"--fault", "P=reply:(01P"}, false},  // would start a frame
        {{"--verbose"}, false},
    };
    for (const Case& c : cases) {
        sim::SimOptions options;
        std::string error;
        EXPECT_EQ(sim::ParseSimOptions(c.args, options, error), c.ok)
            << (c.args.empty() ? "" : c.args[0]) << " " << error;
        // error is filled exactly when parsing fails.
        EXPECT_EQ(error.empty(), c.ok);
    }

    sim::SimOptions options;
    std::string error;
    ASSERT_TRUE(sim::ParseSimOptions({"--id", "7", "--programs", "2", "--fault", "K=error:3"},
                                     options, error));
    // Built with unit ID 7, the device answers only frames starting "(07".
    Device d(options.unitId);
    sim::ApplySimOptions(options, d);
    // --programs 2 creates slots 1 and 2, the latter named "Program 02".
    EXPECT_TRUE(d.Program(2).has_value());
    EXPECT_FALSE(d.Program(3).has_value());
    EXPECT_EQ(std::string(d.Program(2)->name, 10), "Program 02");
    d.Receive("(07K", 4, 0);
    // At 0 ms the paced reply has not crossed yet, but by 100 ms it has.
    EXPECT_EQ(d.TakeOutput(100), "(07e03"); // paced by default

    ASSERT_TRUE(sim::ParseSimOptions({"--no-pacing", "--programs", "3", "--fault", "Q=error:30@2", "--fault",
                                      "P=reply:Pok@3"},
                                     options = {}, error));
    Device one;
    sim::ApplySimOptions(options, one);
    one.Receive("(01Q002(01Q001", 14, 0);
    // Only program 2 gets the e30 fault, while Q001 answers normally, and without pacing both
    // replies are out at once.
    EXPECT_EQ(one.TakeOutput(0).substr(0, 17), "(01e30(01Q0011019");
    const std::string p = "(01P003" + BuildProgramPayload(*one.Program(3));
    one.Receive(p.data(), p.size(), 0);
    // The Reply fault is limited to program 3, so P003 gets the chosen text.
    EXPECT_EQ(one.TakeOutput(0), "(01Pok");
}

} // namespace
