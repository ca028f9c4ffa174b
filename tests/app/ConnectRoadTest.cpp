// The Connect command end to end against the simulated unit: the
// handshake, the read-only device information, upload or download, and
// every way the road can end without a connection.
#include "ConnectTestFixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>

#include <cstring>

using platform::IdCancel;
using platform::IdOk;
using namespace resources;

namespace {

// Fills the fixed-size info field with blanks, then copies at most `sizeof r.info` bytes; no
// terminator is written and longer text is cut.
void SetInfo(ProgramRecord& r, const std::string& text)
{
    std::memset(r.info, ' ', sizeof r.info);
    std::memcpy(r.info, text.data(), std::min(text.size(), sizeof r.info));
}

// The three frames of a successful handshake with unit 07, in order: hello, X for the device
// information, K for the panel lock state.
const std::vector<std::string> Handshake = {"(07hello", "(07X", "(07K"};

// `frames` is taken by value, so `Handshake` itself is never extended.
std::vector<std::string> Then(std::vector<std::string> frames, std::initializer_list<std::string> more)
{
    frames.insert(frames.end(), more);
    return frames;
}

} // namespace

TEST_F(ConnectFixture, UploadRunsHandshakeThenSendsTheCurrentProgramAndStartsTheLevelStream)
{
    // The record gets its own info text, and `before` keeps a copy to compare with both the upload
    // payload and the record afterwards.
    SetInfo(g_programs[0], "Front of house, evening set");
    const ProgramRecord before = g_programs[0];
    device->SetDeviceInfo("Rack 3 / stage left");
    // The lock state set on the unit must arrive in `m_panelLockState[0]` through the handshake.
    device->SetPanelLock('D');

    std::string shownInfo;
    bool infoEditable = true;
    actions[IddConnect] = [](platform::Dialog& d) {
        Click(d, IdOk);
        // Ignored while the handshake runs: the dialog ends by itself.
        Click(d, IdCancel);
    };
    // Captures by reference to record what the dialog showed; on the Connect road the information
    // is read-only and Send only moves on to Select Data.
    actions[IddDeviceInfo] = [&](platform::Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IdcIdText), "07");
        auto* edit = d.Item<QPlainTextEdit>(IdcInfoEdit);
        shownInfo = edit->toPlainText().toStdString();
        infoEditable = edit->isEnabled();
        Click(d, IdcSendInfo);
    };
    actions[IddSelectData] = [](platform::Dialog& d) {
        // OK starts disabled, so a direction is picked before it is pressed.
        EXPECT_FALSE(d.Item<QPushButton>(IdOk)->isEnabled());
        Click(d, IdcUpload);
        Click(d, IdOk);
    };
    EXPECT_EQ(RunConnectRoad(*main), IdOk);
    // 200 ms lets the link send the level stream request that follows the transfer.
    clock.advance(200);

    // The P frame carries the payload built from the record as it stood before the upload; "(07ME"
    // then starts the level stream.
    EXPECT_EQ(device->Frames(), Then(Handshake, {"(07P000" + BuildProgramPayload(before), "(07ME"}));
    EXPECT_EQ(opened, (std::vector<int>{IddConnect, IddDeviceInfo, IddSelectData}));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Connection Completed"});
    EXPECT_EQ(g_connectedId, 7u);
    EXPECT_EQ(main->m_levelStreamOn, 1u);
    EXPECT_TRUE(device->LevelStreamOn());
    EXPECT_TRUE(main->IsTimerRunning(DeviceLink::TimerLevelPoll));
    EXPECT_EQ(std::string(main->m_deviceInfo), device->DeviceInfo());
    EXPECT_EQ(shownInfo, device->DeviceInfo());
    EXPECT_FALSE(infoEditable);
    EXPECT_EQ(main->m_panelLockState[0], 'D');
    // Uploading leaves the local record as it was, and the unit now holds a program that encodes
    // the same.
    EXPECT_TRUE(g_programs[0] == before);
    EXPECT_EQ(EncodeProgramDataText(device->CurrentProgram()), EncodeProgramDataText(before));
}

TEST_F(ConnectFixture, UploadOfANameWithAFrameStartGoesOutWithABlankAndConnects)
{
    // A name read from a file may hold "(": the record keeps it, the frame
    // carries a blank in its place.
    std::memcpy(g_programs[0].name, "A(B", 3);
    const ProgramRecord before = g_programs[0];
    actions[IddConnect] = [](platform::Dialog& d) { Click(d, IdOk); };
    actions[IddDeviceInfo] = [](platform::Dialog& d) { Click(d, IdcSendInfo); };
    actions[IddSelectData] = [](platform::Dialog& d) {
        Click(d, IdcUpload);
        Click(d, IdOk);
    };
    EXPECT_EQ(RunConnectRoad(*main), IdOk);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Connection Completed"});
    EXPECT_EQ(g_connectedId, 7u);
    // "(" starts a frame, so the unit received a blank in its place.
    EXPECT_EQ(std::string(device->CurrentProgram().name, 3), "A B");
    EXPECT_TRUE(g_programs[0] == before);
    ASSERT_GE(device->Frames().size(), 4u);
    // Frame 3 is the first after the three handshake frames and carries the payload passed through
    // `FrameSafeText`.
    EXPECT_EQ(device->Frames()[3], "(07P000" + FrameSafeText(BuildProgramPayload(before)));
}

TEST_F(ConnectFixture, DownloadMakesTheDevicesProgramCurrentAndClearsTheOffButtonMemory)
{
    // Several fields differ from the default program so that a download into `g_programs[0]` can
    // be seen.
    ProgramRecord onDevice = sim::Device::DefaultProgram();
    onDevice.eqMode = 1;
    SetInfo(onDevice, "Loaded on the unit");
    onDevice.output[2].level = 17;
    device->SetCurrentProgram(onDevice);
    // A non-default entry in the off-button memory, which the download must clear.
    g_offButtonMemory.peqBand[3][1].type = EqTypeNotch;

    EXPECT_EQ(ConnectWith(IdcDownload), IdOk);
    clock.advance(200);

    // The Q request carries no payload; the program comes back in the unit's reply.
    EXPECT_EQ(device->Frames(), Then(Handshake, {"(07Q000", "(07ME"}));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Connection Completed"});
    EXPECT_EQ(EncodeProgramDataText(g_programs[0]), EncodeProgramDataText(device->CurrentProgram()));
    // Comparing with a freshly reset memory shows that the download left nothing behind.
    OffButtonMemory nothingKept = g_offButtonMemory;
    ResetOffButtonMemory();
    EXPECT_TRUE(nothingKept == g_offButtonMemory);
    EXPECT_EQ(g_connectedId, 7u);
}

// Every handshake failure ends the same way: the message, the port closed,
// not connected, no bye, and the road stops before Device Information.
struct HandshakeFault {
    // Used as the suffix of each instance's test name.
    const char* name;
    // Command the simulated fault applies to.
    const char* code;
    sim::Fault fault;
    int parameter;
    // Every frame the unit must have received, in order; none of the cases ends with a bye.
    std::vector<std::string> frames;
    std::int64_t minMs, maxMs;  // how long the Connect dialog ran
};

// Each `HandshakeFault` value below runs the test once on a fresh `ConnectFixture`.
class HandshakeFailure : public ConnectFixture, public ::testing::WithParamInterface<HandshakeFault> {};

TEST_P(HandshakeFailure, EndsWithCannotConnectAndNoConnection)
{
    const HandshakeFault& f = GetParam();
    SetInfo(g_programs[0], "Unsaved notes");
    const ProgramRecord before = g_programs[0];
    // Six bytes copy the terminator too; the failed handshake must leave `m_deviceInfo` empty.
    std::memcpy(main->m_deviceInfo, "stale", 6);
    device->SetFault(f.code, f.fault, f.parameter);
    actions[IddConnect] = [](platform::Dialog& d) { Click(d, IdOk); };

    EXPECT_EQ(RunConnectRoad(*main), IdCancel);

    EXPECT_EQ(device->Frames(), f.frames);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Cannot connect KVD-A480(ID=7)"});
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].type & platform::MbIconMask, unsigned(platform::MbIconExclamation));
    EXPECT_EQ(opened, std::vector<int>{IddConnect});
    EXPECT_EQ(g_connectedId, 0u);
    EXPECT_FALSE(main->m_serialPort.IsOpen());
    EXPECT_FALSE(AnyLinkTimerRunning());
    EXPECT_EQ(main->m_deviceInfo[0], 0);
    EXPECT_TRUE(g_programs[0] == before);
    // Immediate failures end within 500 ms; the silent hello waits out the link's time-out of
    // about 5 s.
    EXPECT_GE(ranMs[IddConnect], f.minMs);
    EXPECT_LE(ranMs[IddConnect], f.maxMs);
}

// The frames list stops at the command that failed: hello for a hello fault, hello and X for the
// refused X, the full handshake for the garbled K.
INSTANTIATE_TEST_SUITE_P(
    Faults, HandshakeFailure,
    ::testing::Values(
        HandshakeFault{"GarbledHello", "hello", sim::Fault::Garble, 0, {"(07hello"}, 0, 500},
        // No reply: the link gives the hello up after its 5 s.
        HandshakeFault{"SilentHello", "hello", sim::Fault::Silent, 0, {"(07hello"}, 5000, 5400},
        // An error reply is an answer, but not the device information.
        HandshakeFault{"DeviceInformationRefused", "X", sim::Fault::Error, 3, {"(07hello", "(07X"}, 0, 500},
        HandshakeFault{"GarbledPanelLockState", "K", sim::Fault::Garble, 0, Handshake, 0, 500}),
    [](const ::testing::TestParamInfo<HandshakeFault>& info) { return std::string(info.param.name); });

// `failOpen` makes the port refuse to open, so no frame can be written to the line.
TEST_F(ConnectFixture, PortThatCannotOpenFailsBeforeAnyFrame)
{
    auto line = std::make_shared<platform::MemoryLine>();
    line->failOpen = true;
    platform::SetSerialDeviceFactory([line] { return platform::CreateMemorySerialDevice(line); });
    actions[IddConnect] = [](platform::Dialog& d) { Click(d, IdOk); };

    EXPECT_EQ(RunConnectRoad(*main), IdCancel);

    // Two boxes appear: the setup error first, then the common cannot-connect message.
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Communicate Set up Error!");
    EXPECT_EQ(boxes.Texts()[1], "Cannot connect KVD-A480(ID=7)");
    EXPECT_TRUE(line->frames.empty());
    EXPECT_EQ(g_connectedId, 0u);
}

TEST_F(ConnectFixture, ConnectDialogPreselectsStoredValuesAndTakesTheChoice)
{
    struct Case {
        std::uint32_t port, id;
        int portIndex, idRow;
    };
    // Out-of-range values select the first item, so OK always has a choice.
    for (const Case c : {Case{3, 42, 2, 41}, Case{0, 0, 0, 0}, Case{5, 100, 0, 0}, Case{4, 99, 3, 98}}) {
        // Port 1 to 4 selects combo index port − 1 and ID 1 to 99 selects row ID − 1; for example
        // port 3 gives index 2 and ID 42 gives row 41, while 0, port 5 or ID 100 select index 0.
        g_lastComPort = c.port;
        g_lastIdNo = c.id;
        // −2 shows the action never ran, −1 that no row was selected.
        int portIndex = -2, idRow = -2;
        actions[IddConnect] = [&](platform::Dialog& d) {
            auto* combo = d.Item<QComboBox>(IdcPortCombo);
            auto* list = d.Item<QListWidget>(IdcIdList);
            ASSERT_EQ(combo->count(), 4);
            ASSERT_EQ(list->count(), 99);
            EXPECT_EQ(combo->itemText(0).toStdString(), " COM 1");
            // Rows start at ID 01, so row 6 is ID 07.
            EXPECT_EQ(list->item(6)->text().toStdString(), " ID 07");
            portIndex = combo->currentIndex();
            idRow = list->selectedItems().isEmpty() ? -1 : list->row(list->selectedItems().front());
            Click(d, IdCancel);
        };
        EXPECT_EQ(RunConnectRoad(*main), IdCancel);
        EXPECT_EQ(portIndex, c.portIndex) << c.port;
        EXPECT_EQ(idRow, c.idRow) << c.id;
    }
    // Cancelling the Connect dialog sends nothing and shows no box.
    EXPECT_TRUE(device->Frames().empty());
    EXPECT_TRUE(boxes.Shown().empty());

    // The choice becomes the connection and the stored last values.
    g_lastComPort = 1;
    g_lastIdNo = 1;
    actions[IddConnect] = [](platform::Dialog& d) {
        // Index 1 is COM 2 and row 6 is ID 07, which become both the current and the stored last
        // values.
        d.Item<QComboBox>(IdcPortCombo)->setCurrentIndex(1);
        d.Item<QListWidget>(IdcIdList)->setCurrentRow(6);
        Click(d, IdOk);
    };
    actions[IddDeviceInfo] = [](platform::Dialog& d) { Click(d, IdcSendInfo); };
    actions[IddSelectData] = [](platform::Dialog& d) {
        Click(d, IdcDownload);
        Click(d, IdOk);
    };
    EXPECT_EQ(RunConnectRoad(*main), IdOk);
    EXPECT_EQ(g_comPort, 2u);
    EXPECT_EQ(g_lastComPort, 2u);
    EXPECT_EQ(g_connectedId, 7u);
    EXPECT_EQ(g_lastIdNo, 7u);
}

// Cancelling after the handshake says bye and leaves nothing connected; the
// user's program text stays, the device information goes.
TEST_F(ConnectFixture, CancelInDeviceInformationSaysByeAndDisconnects)
{
    SetInfo(g_programs[0], "Unsaved notes");
    const ProgramRecord before = g_programs[0];
    actions[IddConnect] = [](platform::Dialog& d) { Click(d, IdOk); };
    actions[IddDeviceInfo] = [](platform::Dialog& d) {
        Click(d, IdCancel);
        Click(d, IdCancel);  // once is enough; the second is ignored
    };

    EXPECT_EQ(RunConnectRoad(*main), IdCancel);

    // Cancel after the handshake sends a bye to the unit before the port closes.
    EXPECT_EQ(device->Frames(), Then(Handshake, {"(07bye"}));
    EXPECT_EQ(opened, (std::vector<int>{IddConnect, IddDeviceInfo}));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(g_connectedId, 0u);
    EXPECT_FALSE(main->m_serialPort.IsOpen());
    EXPECT_FALSE(AnyLinkTimerRunning());
    EXPECT_EQ(main->m_levelStreamOn, 0u);
    EXPECT_EQ(main->m_deviceInfo[0], 0);
    // Only the info text is compared; it stays while the device information is cleared.
    EXPECT_EQ(Info(g_programs[0]), Info(before));
}

TEST_F(ConnectFixture, CancelInSelectDataSaysByeWithoutWaiting)
{
    SetInfo(g_programs[0], "Unsaved notes");
    const ProgramRecord before = g_programs[0];
    actions[IddConnect] = [](platform::Dialog& d) { Click(d, IdOk); };
    actions[IddDeviceInfo] = [](platform::Dialog& d) { Click(d, IdcSendInfo); };
    actions[IddSelectData] = [](platform::Dialog& d) {
        Click(d, IdcDownload);
        Click(d, IdCancel);
    };

    EXPECT_EQ(RunConnectRoad(*main), IdCancel);
    // 2000 ms would let a level stream request appear if one had been scheduled.
    clock.advance(2000);

    EXPECT_EQ(device->Frames(), Then(Handshake, {"(07bye"}));
    // The bye goes out without waiting, so the Select Data dialog ends at once.
    EXPECT_EQ(ranMs[IddSelectData], 0);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(g_connectedId, 0u);
    EXPECT_FALSE(main->m_serialPort.IsOpen());
    EXPECT_FALSE(AnyLinkTimerRunning());
    EXPECT_EQ(main->m_levelStreamOn, 0u);
    EXPECT_FALSE(device->LevelStreamOn());
    EXPECT_TRUE(g_programs[0] == before);
}

// A refused transfer is no connection: no "Connection Completed", the
// device's reason shown, nothing else sent.
TEST_F(ConnectFixture, ErrorReplyToTheTransferEndsWithoutAConnection)
{
    // `frame` is null for the upload case, whose expected frame is built from the record's payload
    // instead.
    struct Case {
        const char* code;
        int radio;
        int error;
        const char* frame;
        const char* text;
    };
    // Each code makes the unit answer with an error, and the device's reason for that code is the
    // only box shown.
    for (const Case c : {Case{"P", IdcUpload, 13, nullptr, "The program is protected."},
                         Case{"Q", IdcDownload, 11, "(07Q000", "The program of the number is not effective."}}) {
        SCOPED_TRACE(c.code);
        device->ClearFrames();
        device->ClearFaults();
        boxes.Clear();
        SetInfo(g_programs[0], "Unsaved notes");
        const ProgramRecord before = g_programs[0];
        device->SetFault(c.code, sim::Fault::Error, c.error);

        EXPECT_EQ(ConnectWith(c.radio), IdCancel);
        clock.advance(2000);

        // The transfer frame is the last one sent; no bye and no level stream request follow it.
        const std::string transfer = c.frame ? c.frame : "(07P000" + BuildProgramPayload(before);
        EXPECT_EQ(device->Frames(), Then(Handshake, {transfer}));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(g_connectedId, 0u);
        EXPECT_FALSE(main->m_serialPort.IsOpen());
        EXPECT_EQ(main->m_levelStreamOn, 0u);
        EXPECT_TRUE(g_programs[0] == before);
    }
}

TEST_F(ConnectFixture, TransferWithoutReplyFailsSilentlyAfterTheTimeOut)
{
    // The unit never answers Q, so the download waits for its time-out.
    device->SetFault("Q", sim::Fault::Silent);
    const ProgramRecord before = g_programs[0];

    EXPECT_EQ(ConnectWith(IdcDownload), IdCancel);

    // The time-out lasts at least 10 s, measured as the time the Select Data dialog ran; it ends
    // with no box.
    EXPECT_GE(ranMs[IddSelectData], 10000);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(g_connectedId, 0u);
    EXPECT_FALSE(main->m_serialPort.IsOpen());
    EXPECT_FALSE(AnyLinkTimerRunning());
    EXPECT_TRUE(g_programs[0] == before);
}

TEST_F(ConnectFixture, AnotherUnitOnTheLineRefusesTheHelloAndTheConnectFails)
{
    // The factory reads `device` at each open: unit 8 answers "(07e00".
    device = std::make_shared<sim::Device>(8);
    device->SetLinePacing(false);
    actions[IddConnect] = [](platform::Dialog& d) { Click(d, IdOk); };

    EXPECT_EQ(RunConnectRoad(*main), IdCancel);

    // The hello still goes out addressed to ID 07, and the unit numbered 8 refuses it.
    EXPECT_EQ(device->Frames(), std::vector<std::string>{"(07hello"});
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Cannot connect KVD-A480(ID=7)"});
    EXPECT_EQ(g_connectedId, 0u);
}
