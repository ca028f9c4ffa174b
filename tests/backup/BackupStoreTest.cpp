// "<<   Store (1)" from the main window against the simulated unit: the
// frames in order, what the unit holds afterwards, the boxes, and the
// device line read again once the dialog has closed.
#include "tests/backup/BackupToolFixture.h"

#include "platform/MessageBox.h"

using namespace butool;
using platform::IdCancel;
using platform::IdOk;

namespace {

// PC line pcLine stored; in the dialog the list row target chosen (0 New),
// Store Exec pressed, the replace question answered with answer, and Exit
// pressed when the dialog is still open. target -1: no dialog may open.
struct StoreCase {
    const char* name;
    bool connected;
    int pcLine;
    int target;
    int answer;
    sim::Fault storeFault;
    std::vector<std::string> frames;  // a P frame without its payload
    std::vector<std::string> boxes;
    int changed;       // the unit's program that changes: 0 current, -1 none
    std::string line;  // device line `changed` afterwards
};

// What the unit holds: the current program's text and programs 1-50 ("" empty).
std::vector<std::string> Contents(const sim::Device& device)
{
    std::vector<std::string> texts{EncodeProgramDataText(device.CurrentProgram())};
    for (int n = 1; n <= sim::Device::ProgramCount; ++n) {
        const std::optional<ProgramRecord> rec = device.Program(n);
        texts.push_back(rec ? EncodeProgramDataText(*rec) : std::string());
    }
    return texts;
}

void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

} // namespace

class StoreOneButton : public BackupToolFixture, public ::testing::WithParamInterface<StoreCase> {
protected:
    void SetUp() override
    {
        BackupToolFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(RememberUnit7());
        device->SetCurrentProgram(Program(9, "Matinee"));
        device->SetProgram(7, Program(7, "Old seven"));
        device->SetProgram(8, Program(8, "Locked eight", false, true));
        // The PC side: the current program, 01 and a locked, protected 05.
        BackupData data;
        for (const ProgramRecord& rec : {Program(1, "Default"), Program(5, "Choir", true, true)}) {
            data.present[rec.programNo] = true;
            data.text[rec.programNo] = EncodeProgramDataText(rec);
        }
        data.present[0] = true;
        data.text[0] = EncodeProgramDataText(Program(5, "Current"));
        WriteFile(Path("pc.kvb"), BackupFileBytes(data));
    }
};

TEST_P(StoreOneButton, StoresThroughTheDialogAndReadsTheSlotAgain)
{
    const StoreCase& c = GetParam();
    device->SetFault("P", c.storeFault, 13);
    RunTool([&](CBackupToolDlg& main) {
        fileAnswers.push_back(Path("pc.kvb"));
        Click(main, IdcFileOpen);
        if (c.connected)
            Connect(main);
        device->ClearFrames();
        boxes.Clear();
        opened.clear();
        const std::vector<std::string> before = Contents(*device);
        std::vector<std::string> lines = Lines(main.DeviceList());

        dialogs[IddProgramStore] = [&](platform::Dialog& d) {
            clock.advance(500);
            d.Item<QListWidget>(IdcStoreSelect)->setCurrentRow(c.target);
            clock.advance(500);
            boxes.Answer(c.answer);
            Click(d, IdOk);
            clock.advance(500);
            if (d.isVisible())
                Click(d, IdCancel);
        };
        Focus(main.FileList());
        main.FileList()->item(c.pcLine)->setSelected(true);
        EXPECT_EQ(Enabled(main, IdcStore), c.connected);
        Click(main, IdcStore);
        RunSequence(main);

        EXPECT_EQ(opened, c.target < 0 ? std::vector<int>{} : std::vector<int>{IddProgramStore});
        const std::string& text = main.m_programDataText[static_cast<std::size_t>(c.pcLine)];
        const std::string payload = text.size() > 4 ? text.substr(4) : std::string();
        std::vector<std::string> frames = c.frames;
        for (std::string& frame : frames)
            if (frame.compare(0, 4, "(07P") == 0)
                frame += payload;
        EXPECT_EQ(device->Frames(), frames);
        EXPECT_EQ(boxes.Texts(), c.boxes);

        std::vector<std::string> after = before;
        if (c.changed >= 0) {
            const auto n = static_cast<std::size_t>(c.changed);
            ASSERT_FALSE(before[n].empty());
            // The unit keeps its own number and "in use" and takes the rest.
            after[n] = before[n].substr(0, 4) + payload;
            lines[n] = c.line;
        }
        EXPECT_EQ(Contents(*device), after);
        EXPECT_EQ(Lines(main.DeviceList()), lines);
        EXPECT_FALSE(main.SequenceRunning());
    });
}

namespace {

const std::string Replace = "Replace existing KVD-A480 ProgramData ?";
const std::string StoredChoir = " : L : P :" + BackupToolFixture::Name21("Choir");

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreOneButton,
    ::testing::Values(
        StoreCase{"UsedTargetReplaced", true, 5, 7, IdOk, sim::Fault::None,
                  {"(07I005", "(07I007", "(07P007", "(07I007"},
                  {Replace, "Program store OK!\nProgramNo = 07"}, 7, " 07" + StoredChoir},
        // Nothing stored: program 00's line is the one read again.
        StoreCase{"ReplaceCancelledThenExit", true, 5, 7, IdCancel, sim::Fault::None,
                  {"(07I005", "(07I007", "(07I000"}, {Replace}, -1, ""},
        StoreCase{"NewOverwritesTheCurrentProgram", true, 5, 0, IdOk, sim::Fault::None,
                  {"(07I005", "(07P000", "(07I000"},
                  {Replace, "Program store OK!\nProgramNo = 00"}, 0, " 00" + StoredChoir},
        StoreCase{"ProtectedTargetRefused", true, 5, 8, IdOk, sim::Fault::None,
                  {"(07I005", "(07I008", "(07P008", "(07I008"},
                  {Replace, "The program is protected.\nProgramNo = 08"}, -1, ""},
        // An empty slot is stored without the question.
        StoreCase{"StoreNotAnswered", true, 5, 3, IdOk, sim::Fault::Silent,
                  {"(07I005", "(07I003", "(07P003", "(07I003"}, {"Program store Err!"}, -1, ""},
        StoreCase{"PcLineNotUsed", true, 2, -1, IdOk, sim::Fault::None, {}, {"Select Data Not Infomation."}, -1, ""},
        StoreCase{"NoUnitConnected", false, 5, -1, IdOk, sim::Fault::None, {}, {}, -1, ""}),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

// The slot read again after a store is answered with an error: no stale
// line is left for a later Restore to decide on; the unit is given up, as
// the list read does.
TEST_F(StoreOneButton, AFailedRereadOfTheTargetGivesTheUnitUp)
{
    RunTool([&](CBackupToolDlg& main) {
        fileAnswers.push_back(Path("pc.kvb"));
        Click(main, IdcFileOpen);
        Connect(main);
        device->ClearFrames();
        boxes.Clear();
        dialogs[IddProgramStore] = [&](platform::Dialog& d) {
            clock.advance(500);
            d.Item<QListWidget>(IdcStoreSelect)->setCurrentRow(7);
            clock.advance(500);
            device->SetFault("I", sim::Fault::Error, 30, 7);
            boxes.Answer(IdOk);
            Click(d, IdOk);
            clock.advance(500);
            if (d.isVisible())
                Click(d, IdCancel);
        };
        Focus(main.FileList());
        main.FileList()->item(5)->setSelected(true);
        Click(main, IdcStore);
        RunSequence(main);

        const std::vector<std::string> frames = device->Frames();
        ASSERT_GE(frames.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(frames.begin(), frames.begin() + 2),
                  (std::vector<std::string>{"(07I005", "(07I007"}));
        EXPECT_EQ(frames[2].substr(0, 7), "(07P007");
        EXPECT_EQ(frames[3], "(07I007");
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{
                                     Replace, "Program store OK!\nProgramNo = 07",
                                     "There was injustice data in the data that received it.\nProgramNo = 07"}));
        EXPECT_EQ(boxes.Shown().back().type & platform::MbIconMask, platform::MbIconExclamation);
        EXPECT_TRUE(Enabled(main, IdcConnect));
        EXPECT_FALSE(Enabled(main, IdcStore));
        EXPECT_FALSE(main.SequenceRunning());
    });
}
