// The back-up tool's dialogs as a user drives them: the program information
// edit on a double click, the overwrite question, and Store (1) against the
// simulated unit.
#include "tests/backup/BackupToolFixture.h"
#include "tests/platform/WidgetEvents.h"
#include "tests/support/QuickChoices.h"

#include "backup/BackupToolDialogs.h"
#include "backup/ProgramStoreDlg.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace butool;
using platform::IdCancel;
using platform::IdOk;

namespace {

// SetUp writes pc.kvb with programs 0, 1 and 5 present; every other program is absent. Program 5
// is built with both flags true, which is why its line reads " 05 : L : P :".
class BackupDialogsTest : public BackupToolFixture {
protected:
    void SetUp() override
    {
        BackupToolFixture::SetUp();
        g_lastIdNo = 7;
        ASSERT_TRUE(platform::ProfileFile(Path("A480BU.INI")).WriteInt("LAST_IDNo", "LastIDNo", 7));
        BackupData data;
        for (const ProgramRecord& rec : {Program(0, "Current"), Program(1, "Default"), Program(5, "Choir", true, true)}) {
            data.present[rec.programNo] = true;
            data.text[rec.programNo] = EncodeProgramDataText(rec);
        }
        // Text 0 is then replaced by a record numbered 5 but named "Current", while present[0]
        // stays set.
        data.text[0] = EncodeProgramDataText(Program(5, "Current"));
        data.panelLock = "E";
        data.deviceInfo = "PC side";
        WriteFile(Path("pc.kvb"), BackupFileBytes(data));
    }

    // Queues pc.kvb as the answer to the file dialog, then opens it. All 51 lines are listed, 00
    // to 50, though only three programs are present.
    void OpenPcSide(CBackupToolDlg& main)
    {
        fileAnswers.push_back(Path("pc.kvb"));
        Click(main, IdcFileOpen);
        ASSERT_EQ(main.FileList()->count(), 51);
    }

    // Sets the current row, then emits itemDoubleClicked directly: the signal a double click
    // gives, without any mouse events.
    static void DoubleClick(CBackupToolDlg& main, int row)
    {
        QListWidget* list = main.FileList();
        list->setCurrentRow(row);
        emit list->itemDoubleClicked(list->item(row));
    }
};

// Program n opened by a double click; the edits made; what changes.
struct EditCase {
    const char* name;
    int programNo;
    // The name is cleared and the text typed only when typed is non-empty.
    std::string typed;              // replaces the name ("" leaves it)
    bool setRecallLock, setProtection;
    std::string nameAfter;          // the entry's 21 name characters
    std::string line;               // the PC list line afterwards
    bool nameEditable;
};

class ProgramInfoEdit : public BackupDialogsTest, public ::testing::WithParamInterface<EditCase> {};

// The handler records whether the name edit is enabled and requires the protection Set button to
// match it. It types one character at a time through insert, so per-keystroke handling runs. It
// then clicks Set or Clear for each flag and OK.
TEST_P(ProgramInfoEdit, WritesTheChoiceIntoTheProgramsText)
{
    const EditCase& c = GetParam();
    RunTool([&](CBackupToolDlg& main) {
        OpenPcSide(main);
        const std::string before = main.m_programDataText[static_cast<std::size_t>(c.programNo)];
        bool editable = false;
        dialogs[IddProgramInfoEdit] = [&](platform::Dialog& d) {
            auto* name = d.Item<QLineEdit>(IdcEditName);
            editable = name->isEnabled();
            EXPECT_EQ(d.Item<QAbstractButton>(IdcProtectionSet)->isEnabled(), editable);
            if (!c.typed.empty()) {
                name->clear();
                for (char ch : c.typed)
                    name->insert(QString(QChar::fromLatin1(ch)));
            }
            d.Item<QAbstractButton>(c.setRecallLock ? IdcRecallLockSet : IdcRecallLockClear)->click();
            d.Item<QAbstractButton>(c.setProtection ? IdcProtectionSet : IdcProtectionClear)->click();
            Click(d, IdOk);
        };
        DoubleClick(main, c.programNo);
        ASSERT_EQ(opened, std::vector<int>{IddProgramInfoEdit});
        EXPECT_EQ(editable, c.nameEditable);
        const ProgramInfo& entry = g_fileProgramInfo[c.programNo];
        EXPECT_EQ(std::string(entry.name, 21), c.nameAfter);
        EXPECT_EQ(Lines(main.FileList())[static_cast<std::size_t>(c.programNo)], c.line);

        // Only the fields of the edit change in the text, and it reads back.
        const std::string& after = main.m_programDataText[static_cast<std::size_t>(c.programNo)];
        // The edit keeps the text length. In the loop, bytes 4–5 may change for every program. For
        // programs other than 1, bytes 6–7 and the 21 bytes from 20 through 40 may change too.
        // Every other byte must equal the text as loaded.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            const bool field = (i >= 4 && i < 6) || (c.programNo != 1 && ((i >= 6 && i < 8) || (i >= 20 && i < 41)));
            if (!field) {
                EXPECT_EQ(after[i], before[i]) << i;
            }
        }
        ProgramInfo reread{};
        // Decoding the first ProgramInfoTextLength characters of the changed text must give back
        // the list entry, so the list and the stored text agree.
        ASSERT_TRUE(DecodeProgramInfoText(after.data(), ProgramInfoTextLength, reread));
        EXPECT_TRUE(reread == entry);
    });
}

// The names are padded with dots to 21 characters: "Band" plus 17, "Organ" plus 16. The "(" typed
// in "Ba(nd" never reaches the name.
INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramInfoEdit,
    ::testing::Values(
        // A "(" typed into the name goes at once; the name is padded with dots.
        EditCase{"NameAndFlags", 5, "Ba(nd", false, false, "Band" + std::string(17, '.'),
                 " 05 :   :   :Band" + std::string(17, '.'), true},
        EditCase{"FiveCharacters", 5, "Organ", true, true, "Organ" + std::string(16, '.'),
                 " 05 : L : P :Organ" + std::string(16, '.'), true},
        // Program 01 keeps its name and protection: only the recall lock.
        EditCase{"ProgramOneOnlyRecallLock", 1, "", true, false, BackupToolFixture::Name21("Default"),
                 " 01 : L :   :" + BackupToolFixture::Name21("Default"), false}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// Double-clicking not-used row 2 opens no dialog. On row 5, a name typed before Cancel leaves
// every text and the line as loaded.
TEST_F(BackupDialogsTest, DoubleClickOnANotUsedLineAndCancelChangeNothing)
{
    RunTool([&](CBackupToolDlg& main) {
        OpenPcSide(main);
        const auto texts = main.m_programDataText;
        DoubleClick(main, 2);
        EXPECT_TRUE(opened.empty());

        dialogs[IddProgramInfoEdit] = [](platform::Dialog& d) {
            d.Item<QLineEdit>(IdcEditName)->setText("Other");
            Click(d, IdCancel);
        };
        DoubleClick(main, 5);
        EXPECT_EQ(opened, std::vector<int>{IddProgramInfoEdit});
        EXPECT_TRUE(main.m_programDataText == texts);
        EXPECT_EQ(Lines(main.FileList())[5], " 05 : L : P :" + Name21("Choir"));
    });
}

// Each way out of the overwrite question and the answer it leaves.
struct OverwriteCase {
    const char* name;
    // decision is the value expected in m_overwriteDecision afterwards; result is what DoModal
    // must return.
    int button;  // 0: the Escape key
    int decision;
    int result;
};

class OverwriteQuestion : public BackupDialogsTest, public ::testing::WithParamInterface<OverwriteCase> {};

// The decision starts as OverwriteUndecided, so each case shows that its button wrote one. The
// labels give the number as two digits in brackets and the 21-character name.
TEST_P(OverwriteQuestion, LeavesTheAnswerInTheMainWindow)
{
    const OverwriteCase& c = GetParam();
    RunTool([&](CBackupToolDlg& main) {
        std::string number, name;
        dialogs[IddOverwrite] = [&](platform::Dialog& d) {
            number = d.GetDlgItemText(IdcOverwriteNo);
            name = d.GetDlgItemText(IdcOverwriteName);
            if (c.button == 0)
                testinput::Key(&d, Qt::Key_Escape);
            else
                Click(d, c.button);
        };
        COverwriteDlg dlg(&main);
        dlg.m_programNo = 7;
        dlg.m_programName = Name21("Choir");
        main.m_overwriteDecision = OverwriteUndecided;
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(main.m_overwriteDecision, c.decision);
        EXPECT_EQ(number, "Overwrite data No.      [ 07 ]");
        EXPECT_EQ(name, "Overwrite data Name [ " + Name21("Choir") + " ]");
    });
}

// OK, Overwrite All and Skip all return IdOk and differ only in the decision. Cancel and Escape
// both return IdCancel with OverwriteCancel.
INSTANTIATE_TEST_SUITE_P(
    Answers, OverwriteQuestion,
    ::testing::Values(OverwriteCase{"Overwrite", IdOk, OverwriteOne, IdOk},
                      OverwriteCase{"OverwriteAll", IdcOverwriteAll, OverwriteAll, IdOk},
                      OverwriteCase{"Skip", IdcSkip, OverwriteSkip, IdOk},
                      OverwriteCase{"Cancel", IdCancel, OverwriteCancel, IdCancel},
                      OverwriteCase{"Escape", 0, OverwriteCancel, IdCancel}),
    [](const ::testing::TestParamInfo<OverwriteCase>& info) { return std::string(info.param.name); });

class StoreOne : public BackupDialogsTest {
protected:
    // Store (1) of PC program 5, acted on by act once the first preview ran.
    void RunStore(CBackupToolDlg& main, const std::function<void(platform::Dialog&)>& act)
    {
        // The clock moves 500 before act runs, which is what lets the first preview finish before
        // act's clicks.
        dialogs[IddProgramStore] = [&, act](platform::Dialog& d) {
            clock.advance(500);
            act(d);
        };
        // Index 5 picks PC program 5, "Choir", as the source.
        g_storeSourceIndex = 5;
        CProgramStoreDlg dlg(&main);
        dlg.DoModal();
    }
};

// The used target 5 is previewed ("(07I005"), the replace question is confirmed, and then the
// store frame goes out.
TEST_F(StoreOne, UsedTargetIsPreviewedAndReplacedAfterTheQuestion)
{
    device->SetProgram(5, Program(5, "Old choir"));
    RunTool([&](CBackupToolDlg& main) {
        OpenPcSide(main);
        Connect(main);
        device->ClearFrames();
        std::string source, target;
        RunStore(main, [&](platform::Dialog& d) {
            source = d.GetDlgItemText(IdcStoreSourceName);
            target = d.GetDlgItemText(IdcStoreTargetName);
            EXPECT_EQ(d.GetDlgItemText(IdcStoreOriginalNo), "05");
            Click(d, IdOk);
        });
        EXPECT_EQ(source, Name21("Choir"));
        EXPECT_EQ(target, Name21("Old choir"));
        // The store frame is "(07P005" followed by the PC text without its first 4 characters.
        const std::string payload = main.m_programDataText[5].substr(4);
        EXPECT_EQ(device->Frames(), (std::vector<std::string>{"(07I005", "(07P005" + payload}));
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Replace existing KVD-A480 ProgramData ?",
                                                            "Program store OK!\nProgramNo = 05"}));
        EXPECT_EQ(std::string(device->Program(5)->name, 21), Name21("Choir"));
        EXPECT_EQ(main.m_storedProgramNo, 5);
    });
}

// Row 0 shows dots for the name and the info. Exactly two frames are sent in all: the first
// preview, then "(07P000". So choosing row 0 sends no information request of its own. The question
// is still asked before the current program is overwritten.
TEST_F(StoreOne, NewShowsDotsAndAsksBeforeOverwritingTheCurrentProgram)
{
    RunTool([&](CBackupToolDlg& main) {
        OpenPcSide(main);
        Connect(main);
        device->ClearFrames();
        std::string notUsed, name, info;
        bool openAfterCancel = false;
        std::size_t framesAfterCancel = 0;
        RunStore(main, [&](platform::Dialog& d) {
            notUsed = d.GetDlgItemText(IdcStoreTargetName);
            d.Item<QListWidget>(IdcStoreSelect)->setCurrentRow(0);
            name = d.GetDlgItemText(IdcStoreTargetName);
            info = d.GetDlgItemText(IdcStoreTargetInfo);
            // Cancel on the question: the dialog stays, nothing is sent.
            boxes.Answer(IdCancel);
            Click(d, IdOk);
            clock.advance(500);
            openAfterCancel = d.isVisible();
            framesAfterCancel = device->Frames().size();
            Click(d, IdOk);
        });
        EXPECT_EQ(notUsed, "Not Used");
        EXPECT_EQ(name, "..........");
        EXPECT_EQ(info, "....................");
        EXPECT_TRUE(openAfterCancel);
        EXPECT_EQ(framesAfterCancel, 1u) << "only the preview";
        ASSERT_EQ(device->Frames().size(), 2u);
        EXPECT_EQ(device->Frames()[1].substr(0, 7), "(07P000");
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Replace existing KVD-A480 ProgramData ?",
                                                            "Replace existing KVD-A480 ProgramData ?",
                                                            "Program store OK!\nProgramNo = 00"}));
        EXPECT_EQ(std::string(device->CurrentProgram().name, 21), Name21("Choir"));
        EXPECT_EQ(main.m_storedProgramNo, 0);
    });
}

TEST_F(StoreOne, PreviewRefusedOrDamagedCountsAsUsedAndAsks)
{
    // An error reply 30 or a Damage fault on the preview of program 5. Either way the target is
    // not shown as "Not Used", and the question comes.
    for (const auto& [fault, parameter] : {std::pair{sim::Fault::Error, 30}, std::pair{sim::Fault::Damage, 11 + 2}}) {
        SCOPED_TRACE(static_cast<int>(fault));
        RunTool([&](CBackupToolDlg& main) {
            OpenPcSide(main);
            Connect(main);
            // Set after Connect, so the list read at connect sees program 5 without any fault.
            device->SetProgram(5, Program(5, "Old choir"));  // a text to damage
            device->SetFault("I", fault, parameter, 5);
            device->ClearFrames();
            boxes.Clear();
            std::string target;
            RunStore(main, [&](platform::Dialog& d) {
                target = d.GetDlgItemText(IdcStoreTargetName);
                boxes.Answer(IdCancel);
                Click(d, IdOk);
                Click(d, IdCancel);
            });
            EXPECT_NE(target, "Not Used");
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Replace existing KVD-A480 ProgramData ?"});
            EXPECT_EQ(device->Frames(), std::vector<std::string>{"(07I005"});
        });
        // Faults are cleared after each run, so the next pair starts from a device that answers
        // normally.
        device->ClearFaults();
    }
}

// Quick presses in the list while the unit answers previews late: no press
// is lost, a line chosen meanwhile is previewed once the preview out has
// its answer, and Store Exec writes the highlighted line, and only once
// that line's own preview has answered.
TEST_F(StoreOne, QuickChoicesDuringASlowPreviewStoreTheHighlightedLine)
{
    // Every question and every report box is answered OK, so each case ends in a store.
    boxes.AnswerAllWith(IdOk);
    for (const testsupport::QuickChoiceCase& c : testsupport::QuickChoiceCases()) {
        SCOPED_TRACE(c.name);
        // All programs are deleted, then 1, 5, 8 and 10 are set, so only those four lines count as
        // used.
        for (int n = 1; n <= sim::Device::ProgramCount; ++n)
            device->DeleteProgram(n);
        for (const auto& [n, name] : {std::pair{1, "One"}, {5, "Old choir"}, {8, "Eight"}, {10, "Ten"}})
            device->SetProgram(n, Program(n, name));
        RunTool([&](CBackupToolDlg& main) {
            OpenPcSide(main);
            Connect(main);
            // Late replies start only after Connect, so the list read at connect is not slowed.
            device->SetFault("I", sim::Fault::Late, 300);
            device->ClearFrames();
            boxes.Clear();
            const auto previewsSent = [&] {
                std::size_t sent = 0;
                for (const std::string& f : device->Frames())
                    sent += f.rfind("(07I", 0) == 0 ? 1 : 0;
                return sent;
            };
            testsupport::QuickChoiceEnd end;
            dialogs[IddProgramStore] = [&](platform::Dialog& d) {
                end = testsupport::RunQuickChoices(c, d, IdcStoreSelect, IdcStoreTargetName, clock, previewsSent,
                                                   [&] { Click(d, IdOk); });
            };
            const std::optional<ProgramRecord> target =
                c.line == 0 ? std::nullopt : device->Program(c.line);
            g_storeSourceIndex = 5;
            CProgramStoreDlg dlg(&main);
            dlg.DoModal();

            EXPECT_TRUE(end.openWhileOut);
            EXPECT_EQ(end.highlighted, c.line);
            EXPECT_EQ(end.shownName, testsupport::ShownTargetName(c.line, target));
            std::vector<std::string> frames = testsupport::PreviewFrames(c);
            char frame[16];
            std::snprintf(frame, sizeof frame, "(07P%03d", c.line);
            frames.push_back(frame + main.m_programDataText[5].substr(4));
            EXPECT_EQ(device->Frames(), frames);
            std::vector<std::string> texts;
            if (c.line == 0 || target)
                texts.push_back("Replace existing KVD-A480 ProgramData ?");
            std::snprintf(frame, sizeof frame, "%02d", c.line);
            texts.push_back(std::string("Program store OK!\nProgramNo = ") + frame);
            EXPECT_EQ(boxes.Texts(), texts);
            EXPECT_EQ(main.m_storedProgramNo, c.line);
        });
        device->ClearFaults();
    }
}

// Row 3 is unused, so no question comes. Whether the store's echo is "Pok" or "P77", the report
// names 03 with the information icon. The current program's entry then becomes program 3, with
// recallLock 0 and overwriteEnable 255.
TEST_F(StoreOne, AcceptedStoreReportsTheTargetWhateverTheEchoCarries)
{
    // The unit's current program is locked and protected before the store.
    device->SetCurrentProgram(Program(9, "Matinee", true, true));
    for (const char* echo : {"Pok", "P77"}) {
        SCOPED_TRACE(echo);
        device->SetFault("P", sim::Fault::Reply, 0, sim::Device::AnyProgram, echo);
        RunTool([&](CBackupToolDlg& main) {
            OpenPcSide(main);
            Connect(main);
            // The locked, protected current program reads back with overwriteEnable 0, the value
            // the store must change.
            ASSERT_EQ(g_deviceProgramInfo[0].overwriteEnable, 0);
            boxes.Clear();
            RunStore(main, [&](platform::Dialog& d) {
                d.Item<QListWidget>(IdcStoreSelect)->setCurrentRow(3);
                clock.advance(500);
                Click(d, IdOk);
            });
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Program store OK!\nProgramNo = 03"});
            EXPECT_EQ(boxes.Shown().back().type & platform::MbIconMask, platform::MbIconInformation);
            ASSERT_TRUE(device->Program(3).has_value());
            EXPECT_EQ(std::string(device->Program(3)->name, 21), Name21("Choir"));
            EXPECT_EQ(main.m_storedProgramNo, 3);
            // The current program is now the stored one, neither locked nor protected.
            EXPECT_EQ(g_deviceProgramInfo[0].programNo, 3);
            EXPECT_EQ(g_deviceProgramInfo[0].recallLock, 0);
            EXPECT_EQ(g_deviceProgramInfo[0].overwriteEnable, 255);
        });
        // Program 3 is deleted so the next echo again stores into an unused line.
        device->DeleteProgram(3);
    }
}

// An error reply 13 to the store shows the device's text with "ProgramNo = 05". After Disconnect,
// OK ends the dialog without a frame or a box.
TEST_F(StoreOne, RefusedStoreShowsTheDevicesTextAndNoUnitSendsNothing)
{
    device->SetFault("P", sim::Fault::Error, 13);
    RunTool([&](CBackupToolDlg& main) {
        OpenPcSide(main);
        Connect(main);
        RunStore(main, [&](platform::Dialog& d) { Click(d, IdOk); });
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"The program is protected.\nProgramNo = 05"});

        Disconnect(main);
        device->ClearFrames();
        boxes.Clear();
        bool ended = false;
        RunStore(main, [&](platform::Dialog& d) {
            Click(d, IdOk);
            ended = !d.isVisible();
        });
        EXPECT_TRUE(ended);
        EXPECT_TRUE(device->Frames().empty());
        EXPECT_TRUE(boxes.Shown().empty());
    });
}

} // namespace
