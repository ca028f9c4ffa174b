// Connecting the back-up tool to the simulated unit: the handshake, the
// device list read with its line formats, every way the connect can fail,
// a list read that breaks off, and Disconnect.
#include "tests/backup/BackupToolFixture.h"

#include "platform/MessageBox.h"

#include <QComboBox>
#include <QPlainTextEdit>

using namespace butool;
using platform::IdCancel;
using platform::IdOk;

namespace {

// Builds the information requests the list read is expected to send: one per program from 0
// through upTo inclusive, each "(07I" followed by the number in three digits. For example, upTo 2
// gives "(07I000", "(07I001" and "(07I002". The 07 is the unit ID the fixture stores in SetUp.
std::vector<std::string> ProgramInfoFrames(int upTo)
{
    std::vector<std::string> frames;
    char frame[16];
    for (int n = 0; n <= upTo; ++n) {
        std::snprintf(frame, sizeof frame, "(07I%03d", n);
        frames.push_back(frame);
    }
    return frames;
}

// Takes a by value, so the caller's vector is never changed; the copy comes back with b appended
// in order.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The three frames a connect sends before the list read, in this order: hello, then X, then K. The
// failure cases below expect all of them or a prefix of them.
const std::vector<std::string> Handshake = {"(07hello", "(07X", "(07K"};

} // namespace

class BackupConnectTest : public BackupToolFixture {
protected:
    void SetUp() override
    {
        BackupToolFixture::SetUp();
        // The unit's ID is the one stored last.
        g_lastIdNo = 7;
        // Both the global and the profile entry hold 7, which is why every expected frame begins
        // "(07" and a good connect leaves g_connectedId at 7. If the write fails, ASSERT_TRUE
        // stops the test here rather than letting it run against a different ID.
        ASSERT_TRUE(platform::ProfileFile(Path("A480BU.INI")).WriteInt("LAST_IDNo", "LastIDNo", 7));
    }
};

TEST_F(BackupConnectTest, ConnectReadsTheUnitAndAllItsProgramsIntoTheDeviceSide)
{
    device->SetDeviceInfo("Rack 3 / stage left");
    // 'D' is the panel state this test expects to read as "Panel Lock = Yes"; 'E' in the next test
    // reads as "No".
    device->SetPanelLock('D');
    ProgramRecord current = Program(12, "Evening show");
    device->SetCurrentProgram(current);
    device->SetProgram(7, Program(7, "Choir", true, true));
    device->SetProgram(8, Program(8, "Speech"));
    device->SetProgram(12, current);

    RunTool([&](CBackupToolDlg& main) {
        EXPECT_TRUE(Enabled(main, IdcConnect));
        EXPECT_FALSE(Enabled(main, IdcDisconnect));
        Connect(main);

        // Frames are the handshake, then 51 requests, "(07I000" through "(07I050".
        EXPECT_EQ(device->Frames(), Join(Handshake, ProgramInfoFrames(50)));
        EXPECT_EQ(g_connectedId, 7u);
        EXPECT_EQ(main.GetDlgItemText(IdcComPort), " COM 1");
        EXPECT_EQ(main.GetDlgItemText(IdcIdNo), " ID 07");
        EXPECT_EQ(main.GetDlgItemText(IdcDeviceStatus), "Panel Lock = Yes\r\n" + device->DeviceInfo());

        const std::vector<std::string> lines = Lines(main.DeviceList());
        ASSERT_EQ(lines.size(), 51u);
        EXPECT_EQ(lines[0], " 00 :   :   :" + Name21("Evening show"));
        EXPECT_EQ(lines[7], " 07 : L : P :" + Name21("Choir"));
        EXPECT_EQ(lines[8], " 08 :   :   :" + Name21("Speech"));
        EXPECT_EQ(lines[9], " 09 : ( not used )");
        EXPECT_EQ(lines[50], " 50 : ( not used )");
        EXPECT_EQ(g_deviceProgramInfo[0].programNo, 12);

        EXPECT_TRUE(main.DeviceList()->isEnabled());
        EXPECT_FALSE(Enabled(main, IdcConnect));
        EXPECT_TRUE(Enabled(main, IdcDisconnect));
        EXPECT_TRUE(Enabled(main, IdcBackup));
        // Restore needs PC data too.
        EXPECT_FALSE(Enabled(main, IdcRestore));
        EXPECT_TRUE(boxes.Shown().empty());
    });
}

// The device status edit drops text typed into it and keeps what the connect wrote. The file
// status edit, with no file opened, reads "\r\n" after a typed insert.
TEST_F(BackupConnectTest, PanelFreeShowsNoAndTheStatusEditUndoesTyping)
{
    device->SetPanelLock('E');
    device->SetDeviceInfo("Hall B");
    RunTool([&](CBackupToolDlg& main) {
        Connect(main);
        const std::string shown = "Panel Lock = No\r\n" + device->DeviceInfo();
        EXPECT_EQ(main.GetDlgItemText(IdcDeviceStatus), shown);
        main.Item<QPlainTextEdit>(IdcDeviceStatus)->insertPlainText("typed");
        EXPECT_EQ(main.GetDlgItemText(IdcDeviceStatus), shown);
        main.Item<QPlainTextEdit>(IdcFileStatus)->insertPlainText("typed");
        EXPECT_EQ(main.GetDlgItemText(IdcFileStatus), "\r\n");
    });
}

// Every handshake failure ends the same way: its message, the port closed,
// not connected, Connect usable again and no list read.
struct HandshakeCase {
    const char* name;
    const char* code;
    sim::Fault fault;
    int parameter;
    std::vector<std::string> frames;
    std::string message;
};

class BackupHandshakeFailure : public BackupConnectTest, public ::testing::WithParamInterface<HandshakeCase> {};

TEST_P(BackupHandshakeFailure, LeavesTheToolDisconnected)
{
    const HandshakeCase& c = GetParam();
    device->SetFault(c.code, c.fault, c.parameter);
    RunTool([&](CBackupToolDlg& main) {
        Connect(main);
        EXPECT_EQ(device->Frames(), c.frames);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(g_connectedId, 0u);
        EXPECT_FALSE(main.m_serialPort.IsOpen());
        EXPECT_TRUE(main.IsLinkIdle());
        EXPECT_TRUE(Enabled(main, IdcConnect));
        EXPECT_FALSE(Enabled(main, IdcDisconnect));
        EXPECT_FALSE(Enabled(main, IdcBackup));
        EXPECT_EQ(main.DeviceList()->count(), 0);
        EXPECT_EQ(g_devicePanelLock[0], 0);
    });
}

// A silent hello stops after one frame, and a fault on X stops after two. Faults on K come after
// all three handshake frames. Only an error reply to X gives "Error Code"; every other case here
// says "Cannot connect".
INSTANTIATE_TEST_SUITE_P(
    Faults, BackupHandshakeFailure,
    ::testing::Values(
        HandshakeCase{"SilentHello", "hello", sim::Fault::Silent, 0, {"(07hello"}, "Cannot connect KVD-A480(ID=7)"},
        HandshakeCase{"InformationErrorReply", "X", sim::Fault::Error, 3, {"(07hello", "(07X"},
                      "Error Code KVD-A480(ID=7)"},
        HandshakeCase{"InformationShort", "X", sim::Fault::Short, 100, {"(07hello", "(07X"},
                      "Cannot connect KVD-A480(ID=7)"},
        HandshakeCase{"SilentPanelLock", "K", sim::Fault::Silent, 0, Handshake, "Cannot connect KVD-A480(ID=7)"},
        HandshakeCase{"PanelLockErrorReply", "K", sim::Fault::Error, 0, Handshake, "Cannot connect KVD-A480(ID=7)"}),
    [](const ::testing::TestParamInfo<HandshakeCase>& info) { return std::string(info.param.name); });

// An echo that differs from "(07hello" by one letter counts as a failed connect: X is never sent.
TEST_F(BackupConnectTest, HelloWithAWrongEchoFails)
{
    auto line = std::make_shared<platform::MemoryLine>();
    // A raw pointer: the line must not own itself through its callback.
    line->onWrite = [far = line.get()](const std::string& frame) {
        if (frame == "(07hello")
            far->put("(07hellO");
    };
    // The memory line stands in for the simulated device here, so "(07hello" is the only frame
    // that gets an answer.
    platform::SetSerialDeviceFactory([line] { return platform::CreateMemorySerialDevice(line); });
    RunTool([&](CBackupToolDlg& main) {
        Connect(main);
        EXPECT_EQ(line->frames, std::vector<std::string>{"(07hello"});
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Cannot connect KVD-A480(ID=7)"});
        EXPECT_EQ(g_connectedId, 0u);
        EXPECT_TRUE(Enabled(main, IdcConnect));
    });
}

// A panel state other than 'E' or 'D' still connects and reads all 51 lines. The panel lock stays
// 0, and the status has no "Panel Lock" line: just "\r\n" and the device info.
TEST_F(BackupConnectTest, PanelStateOtherThanEOrDConnectsWithNoState)
{
    device->SetPanelLock('x');
    device->SetDeviceInfo("Hall B");
    RunTool([&](CBackupToolDlg& main) {
        Connect(main);
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_EQ(g_connectedId, 7u);
        EXPECT_EQ(g_devicePanelLock[0], 0);
        EXPECT_EQ(main.GetDlgItemText(IdcDeviceStatus), "\r\n" + device->DeviceInfo());
        EXPECT_EQ(main.DeviceList()->count(), 51);
    });
}

// The open failure brings two boxes, in order: the box captioned "Communicate Set up Error!", then
// "Cannot connect" captioned "A480BU". No frame is ever written.
TEST_F(BackupConnectTest, PortThatCannotOpenShowsTheSetupErrorThenCannotConnect)
{
    auto line = std::make_shared<platform::MemoryLine>();
    line->failOpen = true;
    platform::SetSerialDeviceFactory([line] { return platform::CreateMemorySerialDevice(line); });
    RunTool([&](CBackupToolDlg& main) {
        Connect(main);
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[0].caption, "Communicate Set up Error!");
        EXPECT_EQ(boxes.Shown()[1].text, "Cannot connect KVD-A480(ID=7)");
        EXPECT_EQ(boxes.Shown()[1].caption, "A480BU");
        EXPECT_TRUE(line->frames.empty());
        EXPECT_EQ(g_connectedId, 0u);
        EXPECT_TRUE(Enabled(main, IdcConnect));
    });
}

// Cancel in the connect dialog works only before OK. Once OK starts the handshake, Cancel leaves
// the dialog open, and RunSequence drives the handshake and the list read to their end.
TEST_F(BackupConnectTest, CancelEndsTheDialogOnlyBeforeTheHandshake)
{
    RunTool([&](CBackupToolDlg& main) {
        dialogs[IddConnect] = [](platform::Dialog& d) { Click(d, IdCancel); };
        Click(main, IdcConnect);
        EXPECT_TRUE(device->Frames().empty());
        EXPECT_TRUE(Enabled(main, IdcConnect));

        dialogs[IddConnect] = [](platform::Dialog& d) {
            Click(d, IdOk);
            Click(d, IdCancel);  // ignored: the handshake runs
            EXPECT_TRUE(d.isVisible());
        };
        Click(main, IdcConnect);
        RunSequence(main);
        EXPECT_EQ(g_connectedId, 7u);
        EXPECT_EQ(main.DeviceList()->count(), 51);
    });
}

// A list read that fails at one program says where, then gives the unit
// up: bye, port closed, Connect usable again.
class ListReadFailure : public BackupConnectTest, public ::testing::WithParamInterface<ProgramFaultCase> {};

// The list read stops at the failing program. Its request is still sent, so the frames are the
// handshake, requests 000 through c.program, then bye. Lines for the programs before it stay
// listed: a fault at program 10 leaves 10 lines, 00 to 09.
TEST_P(ListReadFailure, IsALostConnectionAndSaysWhere)
{
    const ProgramFaultCase& c = GetParam();
    RunTool([&](CBackupToolDlg& main) {
        device->SetFault("I", c.fault, c.parameter, c.program);
        dialogs[IddConnect] = [](platform::Dialog& d) { Click(d, IdOk); };
        Click(main, IdcConnect);
        RunSequence(main);

        EXPECT_EQ(device->Frames(), Join(Join(Handshake, ProgramInfoFrames(c.program)), {"(07bye"}));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message});
        ASSERT_FALSE(boxes.Shown().empty());
        // The failure box uses the exclamation icon, checked through MbIconMask so other flag bits
        // don't matter.
        EXPECT_EQ(boxes.Shown().back().type & platform::MbIconMask, platform::MbIconExclamation);
        EXPECT_EQ(g_connectedId, 0u);
        EXPECT_FALSE(main.m_serialPort.IsOpen());
        EXPECT_TRUE(main.IsLinkIdle());
        EXPECT_EQ(main.GetDlgItemText(IdcComPort), " ");
        EXPECT_EQ(main.GetDlgItemText(IdcIdNo), " ");
        EXPECT_EQ(main.GetDlgItemText(IdcDeviceStatus), " ");
        EXPECT_TRUE(Enabled(main, IdcConnect));
        EXPECT_FALSE(Enabled(main, IdcDisconnect));
        EXPECT_FALSE(Enabled(main, IdcBackup));
        EXPECT_FALSE(Enabled(main, IdcRestore));
        EXPECT_EQ(main.DeviceList()->count(), c.program);

        // Connect works again.
        device->ClearFaults();
        device->ClearFrames();
        boxes.Clear();
        Connect(main);
        EXPECT_EQ(device->Frames(), Join(Handshake, ProgramInfoFrames(50)));
        EXPECT_EQ(g_connectedId, 7u);
        EXPECT_TRUE(boxes.Shown().empty());
    });
}

// A silent unit at program 10 reports a download error; error reply 30 at program 13 reports the
// received-data message. Both name the program as "ProgramNo = " with its number.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListReadFailure,
    ::testing::Values(ProgramFaultCase{"TimesOutAtProgram10", sim::Fault::Silent, 0, 10,
                                     "Program download Err!\nProgramNo = 10"},
                      ProgramFaultCase{"ErrorThirtyAtProgram13", sim::Fault::Error, 30, 13,
                                     "There was injustice data in the data that received it.\nProgramNo = 13"}),
    [](const ::testing::TestParamInfo<ProgramFaultCase>& info) { return std::string(info.param.name); });

// Cancel in the disconnect dialog sends nothing and keeps the tool connected. Confirming sends
// bye, closes the port, empties the device list and resets the status to " ".
TEST_F(BackupConnectTest, DisconnectSaysByeClosesThePortAndEmptiesTheDeviceSide)
{
    RunTool([&](CBackupToolDlg& main) {
        Connect(main);
        device->ClearFrames();

        dialogs[IddDisconnect] = [](platform::Dialog& d) { Click(d, IdCancel); };
        Click(main, IdcDisconnect);
        EXPECT_TRUE(device->Frames().empty());
        EXPECT_EQ(g_connectedId, 7u);
        EXPECT_TRUE(Enabled(main, IdcDisconnect));
        EXPECT_FALSE(Enabled(main, IdcConnect));

        Disconnect(main);
        EXPECT_EQ(device->Frames(), std::vector<std::string>{"(07bye"});
        // No message after a bye that was answered.
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_EQ(g_connectedId, 0u);
        EXPECT_FALSE(main.m_serialPort.IsOpen());
        EXPECT_EQ(main.DeviceList()->count(), 0);
        EXPECT_EQ(main.GetDlgItemText(IdcDeviceStatus), " ");
        EXPECT_TRUE(Enabled(main, IdcConnect));
        EXPECT_FALSE(Enabled(main, IdcDisconnect));
        EXPECT_FALSE(Enabled(main, IdcBackup));
    });
}

// With the bye unanswered, the tool still closes the port and is no longer connected.
// AnswerAllWith(IdOk) answers the "Disconnect Not Completed" box so the disconnect can finish.
TEST_F(BackupConnectTest, ByeWithoutAnswerStillDisconnects)
{
    RunTool([&](CBackupToolDlg& main) {
        Connect(main);
        device->SetFault("bye", sim::Fault::Silent);
        boxes.AnswerAllWith(IdOk);
        Disconnect(main);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Disconnect Not Completed"});
        EXPECT_EQ(g_connectedId, 0u);
        EXPECT_FALSE(main.m_serialPort.IsOpen());
        EXPECT_TRUE(Enabled(main, IdcConnect));
    });
}
