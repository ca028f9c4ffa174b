// File New, Open and Save as: the program data file, every question and
// message, the title and the last file.
#include "tests/app/ControllerAppFixture.h"

#include "core/kvd/ProgramDataText.h"
#include "core/kvd/ProgramFile.h"
#include "platform/Menu.h"
#include "platform/Paths.h"
#include "tests/support/NoWait.h"
#include "tests/support/NonRegularFiles.h"

#include <QPointer>

#include <cstring>

namespace {

// Fixture for File New, Open and Save As. Each test queues file-dialog answers in fileAnswers and
// message-box answers in boxes, fires the menu inside RunController, then checks the recorded
// requests and boxes.
class ProgramFileCommandTest : public ControllerAppFixture {
protected:
    // Returns the main window's title as std::string, so it compares directly with string
    // literals.
    static std::string Title(CControllerDlg& main) { return main.windowTitle().toStdString(); }

    // A program unlike the defaults in every section.
    static ProgramRecord SampleProgram()
    {
        // Starts from whatever slot 0 holds, then changes the name, info text, EQ mode, one
        // graphic EQ gain, one parametric band, a master delay, and output 5's delay and on flag.
        // A round trip that lost any of these would show in the comparison.
        ProgramRecord rec = g_programs[0];
        // The name is zeroed before "ABC" is copied, so the rest of the field is NUL bytes; the
        // round-trip test expects them to be written and read back as blanks.
        std::memset(rec.name, 0, sizeof rec.name);
        std::memcpy(rec.name, "ABC", 3);
        // The info field is padded with blanks instead, so it comes back unchanged.
        std::memset(rec.info, ' ', sizeof rec.info);
        std::memcpy(rec.info, "Main hall, evening", 18);
        rec.eqMode = 1;
        rec.geqGain[30][1] = 7;
        rec.peqBand[10][1] = EqBand{EqTypeNotch, 100, 30, 50};
        rec.masterDelay[1] = 0x0001E240;
        rec.output[5].delay = 0x12345678;
        rec.output[5].outputOn = 0;
        // Every output gets the same mask 0x3F. After Open the tests expect the per-output masks
        // from WithOwnDisplayMasks instead, which shows the saved masks are not the ones loaded.
        for (auto& out : rec.output)
            out.displayMask = 0x3F;
        return rec;
    }

    // Gives output k the single bit 0x20 >> k, so output 0 gets 0x20 and output 5 gets 0x01. It
    // works on a copy taken by value and returns it.
    static ProgramRecord WithOwnDisplayMasks(ProgramRecord rec)
    {
        for (int k = 0; k < 6; ++k)
            rec.output[k].displayMask = static_cast<std::uint8_t>(0x20 >> k);
        return rec;
    }

    // Queues the path for the next file dialog and OK for the confirmation box, in the order they
    // are used, then fires File Open. The ASSERT fails when the item is greyed, since Trigger then
    // returns false.
    void Open(CControllerDlg& main, const std::string& path)
    {
        fileAnswers.push_back(path);
        boxes.Answer(platform::IdOk);  // "Are you sure you want to open this file ?"
        ASSERT_TRUE(main.GetMenuBar()->Trigger(MenuFileOpen));
    }
};

TEST_F(ProgramFileCommandTest, SaveAsWritesTheControllerFileAndNamesIt)
{
    const std::string path = Path("default.kvd");
    RunController([&](CControllerDlg& main) {
        // No box answer is queued: the file does not exist yet, so no overwrite question may
        // appear.
        fileAnswers.push_back(path);
        ASSERT_TRUE(main.GetMenuBar()->Trigger(MenuFileSaveAs));
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_EQ(Title(main), "KVD-A480 Controller -- " + path);
        EXPECT_EQ(g_lastFile, path);
    });
    // The fixture records each file-dialog request, and these are checked after the run has ended.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].open);
    EXPECT_EQ(requests[0].filter, "KVD-A480 Data(*.kvd)|*.kvd||");
    EXPECT_EQ(requests[0].defaultExt, " .kvd");
    EXPECT_EQ(requests[0].initialFile, "");

    // 1036 bytes are a 17-byte header line (15 characters plus CR LF) followed by 1019 bytes of
    // encoded program text.
    const std::string bytes = ReadFile(path);
    EXPECT_EQ(bytes.size(), 1036u);
    EXPECT_EQ(bytes.substr(0, 17), "KVD-A480VER1.50\r\n");
    // RunController has ended, so SetDefaultProgram is called again to rebuild the default record
    // that was saved, and its encoding is compared with everything after the header.
    ProgramRecord defaults{};
    SetDefaultProgram();
    defaults = g_programs[0];
    EXPECT_EQ(bytes.substr(17), EncodeProgramDataText(defaults));
}

TEST_F(ProgramFileCommandTest, SavedProgramOpensAgainWithOwnDisplayMasks)
{
    const std::string path = Path("sample.kvd");
    RunController([&](CControllerDlg& main) {
        const ProgramRecord saved = SampleProgram();
        g_programs[0] = saved;
        fileAnswers.push_back(path);
        main.GetMenuBar()->Trigger(MenuFileSaveAs);
        // "ABC" then NULs: written as "ABC" and 18 blanks.
        EXPECT_EQ(ReadFile(path).substr(17 + 20, 21), "ABC" + std::string(18, ' '));

        // Slot 0 is reset and a value is put behind an Off button, so the open must visibly
        // replace the program and drop the kept value.
        SetDefaultProgram();
        g_offButtonMemory.output[3].hpfFrequency = 9;
        // The open's file dialog is expected to start from this last file, as
        // requests[1].initialFile shows.
        g_lastFile = "/before.kvd";
        ChooseTab(main, 7);
        // A QPointer becomes null if the page widget is deleted, so the later comparison stays
        // valid after the rebuild frees the old page.
        QPointer<QWidget> page = main.m_outputPage.Client();

        Open(main, path);
        ProgramRecord expected = WithOwnDisplayMasks(saved);
        // The NULs after "ABC" were saved as blanks, so blanks are what the open brings back.
        std::memset(expected.name + 3, ' ', sizeof expected.name - 3);
        EXPECT_EQ(g_programs[0], expected);
        EXPECT_EQ(main.HasValuesBehindOffBands(), 0) << "the kept values belonged to the old program";
        EXPECT_EQ(Title(main), "KVD-A480 Controller -- " + path);
        EXPECT_EQ(g_lastFile, path);
        EXPECT_EQ(g_currentPage, 7);
        EXPECT_NE(main.m_outputPage.Client(), page.data()) << "the shown page is rebuilt";
        EXPECT_TRUE(main.Item<QAbstractButton>(1203)->isChecked());
        // Output 5 was saved with outputOn 0, and its mute button must show checked after the
        // open.
        EXPECT_TRUE(main.MuteButton(5)->isChecked());
        EXPECT_EQ(main.TabCtrl()->Bar()->tabIcon(1).pixmap(QSize(28, 16)).toImage(),
                  main.m_tabImagesPeq[0].toImage());
    });
    // Only the open question was shown; no error box followed it.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, path + "\n\nAre you sure you want to open this file ?");
    EXPECT_EQ(boxes.Shown()[0].type, unsigned(platform::MbOkCancel | platform::MbIconQuestion));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].open);
    // The open filter has an all-files entry that the save filter lacks.
    EXPECT_EQ(requests[1].filter, "KVD-A480 Data(*.kvd)|*.kvd|All Files (*.*)|*.*||");
    EXPECT_EQ(requests[1].initialFile, "/before.kvd");
}

TEST_F(ProgramFileCommandTest, FileOfTheBackupToolOpens)
{
    const std::string path = Path("from-backup.kvd");
    RunController([&](CControllerDlg& main) {
        const ProgramRecord rec = SampleProgram();
        const std::string text = EncodeProgramDataText(rec);
        // The header carries version 1.10 and ends in a bare LF rather than CR LF, yet the open
        // must load the same record.
        WriteFile(path, "KVD-A480VER1.10\n" + text);
        Open(main, path);
        ProgramRecord expected = WithOwnDisplayMasks(rec);
        std::memset(expected.name + 3, ' ', sizeof expected.name - 3);
        EXPECT_EQ(g_programs[0], expected);
    });
}

TEST_F(ProgramFileCommandTest, MalformedFilesFailToOpenAndChangeNothing)
{
    // A well-formed file, header included; each bad case below is made from it by a single change.
    const std::string good = ControllerProgramFileBytes(SampleProgram());
    std::string nonHex = good;
    nonHex[17 + 300] = 'G';  // inside the input section's hex digits
    std::string wrongHeader = good;
    // Changes one character inside the header line only.
    wrongHeader[7] = '9';
    struct {
        const char* name;
        std::string bytes;
    } const files[] = {
        {"truncated.kvd", good.substr(0, good.size() - 1)},
        {"overlong.kvd", good + "00"},
        {"nonhex.kvd", nonHex},
        {"header.kvd", wrongHeader},
        {"em%spty%n.kvd", ""},  // a path is never a format
        {"headeronly.kvd", "KVD-A480VER1.50\r\n"},
    };
    RunController([&](CControllerDlg& main) {
        // A program number set by hand makes slot 0 distinct, so any partial load would show in
        // the comparison.
        g_programs[0].programNo = 33;
        const ProgramRecord before = g_programs[0];
        g_lastFile = "/kept.kvd";
        for (const auto& f : files) {
            const std::string path = Path(f.name);
            WriteFile(path, f.bytes);
            // Cleared on each pass so Shown() holds only this open's boxes: the question, then the
            // failure.
            boxes.Clear();
            boxes.Answer(platform::IdOk);
            Open(main, path);
            ASSERT_EQ(boxes.Shown().size(), 2u) << f.name;
            EXPECT_EQ(boxes.Shown()[1].text, path + "\n\nThis file failed to open.") << f.name;
            EXPECT_EQ(boxes.Shown()[1].type, unsigned(platform::MbOk | platform::MbIconExclamation));
            EXPECT_EQ(g_programs[0], before) << f.name;
            EXPECT_EQ(g_lastFile, "/kept.kvd");
            EXPECT_EQ(Title(main), "KVD-A480 Controller");
        }
        boxes.Clear();
        boxes.Answer(platform::IdOk);
        // A path with no file behind it gives the same failure message and leaves the program
        // untouched.
        Open(main, Path("missing.kvd"));
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[1].text, Path("missing.kvd") + "\n\nThis file failed to open.");
        EXPECT_EQ(g_programs[0], before);
    });
}

// What is not a regular file is refused before anything waits on it; a file
// over the size limit is named as such.
TEST_F(ProgramFileCommandTest, OpenRefusesAPipeADirectoryAndAnOversizedFileAtOnce)
{
    const std::string fifo = Path("pipe.kvd");
    // Opening a FIFO for reading blocks until a writer appears, so a reading open here would wait;
    // the test expects the failure box at once instead.
    ASSERT_TRUE(MakeFifo(fifo));
    const std::string folder = Path("folder.kvd");
    ASSERT_TRUE(platform::EnsureDirectory(folder));
    const std::string big = Path("big.kvd");
    // A valid program followed by ProgramFileReadLimit zeros, so the file exceeds the limit by
    // that many bytes whatever the limit is.
    WriteFile(big, ControllerProgramFileBytes(SampleProgram()) + std::string(ProgramFileReadLimit, '0'));
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {fifo, fifo + "\n\nThis file failed to open."},
        {folder, folder + "\n\nThis file failed to open."},
        {big, big + "\n\nThis file is too large to open (more than 4 KB)."},
    };
    NoWaitGuard guard;
    RunController([&](CControllerDlg& main) {
        const ProgramRecord before = g_programs[0];
        g_lastFile = "/kept.kvd";
        for (const auto& c : cases) {
            boxes.Clear();
            boxes.Answer(platform::IdOk);
            Open(main, c.path);
            ASSERT_EQ(boxes.Shown().size(), 2u) << c.path;
            EXPECT_EQ(boxes.Shown()[1].text, c.message);
            EXPECT_EQ(boxes.Shown()[1].type, unsigned(platform::MbOk | platform::MbIconExclamation));
            EXPECT_EQ(g_programs[0], before);
            EXPECT_EQ(g_lastFile, "/kept.kvd");
        }
        // Saving to the pipe does not wait on it either, nor replace it.
        boxes.Clear();
        boxes.Answer(platform::IdOk);
        // The queued OK dismisses the failure box. Exactly one box may appear, with no overwrite
        // question before it.
        fileAnswers.push_back(fifo);
        main.GetMenuBar()->Trigger(MenuFileSaveAs);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{fifo + "\n\nThis file failed to save."});
        EXPECT_EQ(g_lastFile, "/kept.kvd");
    });
    // After the run the pipe is still a pipe: the save neither replaced nor removed it.
    EXPECT_EQ(FileKind(fifo), S_IFIFO);
}

// A pipe or a device, or a link to one, is never replaced by the saved
// file: the save fails with its message and nothing is written.
TEST_F(ProgramFileCommandTest, SaveAsLeavesAPipeOrADeviceAlone)
{
    // MakeNotRegularFiles sets this to true when it could also make a device node; the skip at the
    // end reports when it could not.
    bool device = false;
    const std::vector<NotRegularFile> names = MakeNotRegularFiles(dir.path().toStdString(), ".kvd", &device);
    ASSERT_FALSE(names.empty());
    // A snapshot of the directory is compared after each save, so a leftover temporary file or any
    // new entry fails the test.
    const std::vector<std::string> before = DirectoryEntries(dir.path().toStdString());
    NoWaitGuard guard;
    RunController([&](CControllerDlg& main) {
        g_lastFile = "/kept.kvd";
        for (const NotRegularFile& n : names) {
            boxes.Clear();
            boxes.Answer(platform::IdOk);
            fileAnswers.push_back(n.path);
            main.GetMenuBar()->Trigger(MenuFileSaveAs);
            // A single box: for these entries the save fails with no overwrite question first.
            ASSERT_EQ(boxes.Shown().size(), 1u) << n.path;
            EXPECT_EQ(boxes.Shown()[0].text, n.path + "\n\nThis file failed to save.");
            EXPECT_EQ(boxes.Shown()[0].type, unsigned(platform::MbOk | platform::MbIconExclamation));
            EXPECT_EQ(FileKind(n.path), n.kind) << n.path;
            EXPECT_EQ(DirectoryEntries(dir.path().toStdString()), before) << n.path;
            EXPECT_EQ(Title(main), "KVD-A480 Controller");
            EXPECT_EQ(g_lastFile, "/kept.kvd");
        }
    });
    // The skip is reported only after the pipe cases have run their checks.
    if (!device)
        GTEST_SKIP() << "no device node may be made here; the pipe cases ran";
}

TEST_F(ProgramFileCommandTest, SaveOverAnExistingFileAsksFirst)
{
    const std::string path = Path("existing.kvd");
    WriteFile(path, "old");
    RunController([&](CControllerDlg& main) {
        g_lastFile = "/kept.kvd";
        fileAnswers.push_back(path);
        // Cancel at the overwrite question must leave the old file, the title and the last file
        // untouched.
        boxes.Answer(platform::IdCancel);
        main.GetMenuBar()->Trigger(MenuFileSaveAs);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text,
                  path + "\n\nThis file already exists. Are you sure you want to save this file ?");
        // MbDefButton2 makes the second button, Cancel, the default for this question.
        EXPECT_EQ(boxes.Shown()[0].type,
                  unsigned(platform::MbOkCancel | platform::MbIconQuestion | platform::MbDefButton2));
        EXPECT_EQ(ReadFile(path), "old");
        EXPECT_EQ(Title(main), "KVD-A480 Controller");
        EXPECT_EQ(g_lastFile, "/kept.kvd");

        fileAnswers.push_back(path);
        // With OK this time, the file is replaced by the full 1036-byte save and becomes the last
        // file.
        boxes.Answer(platform::IdOk);
        main.GetMenuBar()->Trigger(MenuFileSaveAs);
        EXPECT_EQ(ReadFile(path).size(), 1036u);
        EXPECT_EQ(g_lastFile, path);
    });
}

TEST_F(ProgramFileCommandTest, FailedSaveKeepsTheOldFileTitleAndLastFile)
{
    // A name that leaves no room beside it for the temporary file: the
    // write fails whoever runs the test.
    const std::string path = Path(std::string(246, 'n') + ".kvd");
    // The name is 246 'n's plus ".kvd", 250 characters in all, and the existing contents "old"
    // must survive the failed save.
    WriteFile(path, "old");
    ASSERT_EQ(ReadFile(path), "old");
    RunController([&](CControllerDlg& main) {
        g_lastFile = "/kept.kvd";
        fileAnswers.push_back(path);
        boxes.Answer(platform::IdOk);  // already exists: save anyway
        boxes.Answer(platform::IdOk);  // the failure message
        main.GetMenuBar()->Trigger(MenuFileSaveAs);
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[1].text, path + "\n\nThis file failed to save.");
        EXPECT_EQ(boxes.Shown()[1].type, unsigned(platform::MbOk | platform::MbIconExclamation));
        EXPECT_EQ(Title(main), "KVD-A480 Controller");
        EXPECT_EQ(g_lastFile, "/kept.kvd");
    });
    // Checked after the run: the failed save left the old contents in place.
    EXPECT_EQ(ReadFile(path), "old");
}

TEST_F(ProgramFileCommandTest, NewAsksAndResetsOnlyOnOk)
{
    const std::string path = Path("sample.kvd");
    RunController([&](CControllerDlg& main) {
        g_programs[0] = SampleProgram();
        // The program is saved first so the title carries the path, which New must then drop.
        fileAnswers.push_back(path);
        main.GetMenuBar()->Trigger(MenuFileSaveAs);
        const ProgramRecord edited = g_programs[0];
        // A value behind an Off button, so HasValuesBehindOffBands reads 1 until New clears it.
        g_offButtonMemory.peqBand[2][0].type = EqTypePeaking;

        // Cancel at the reset question changes nothing: the program, the kept value and the titled
        // path all stay.
        boxes.Answer(platform::IdCancel);
        main.GetMenuBar()->Trigger(MenuFileNew);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Are you sure you want to reset all parameters ?");
        EXPECT_EQ(boxes.Shown()[0].caption, "A480C");
        EXPECT_EQ(boxes.Shown()[0].type, unsigned(platform::MbOkCancel | platform::MbIconInformation));
        EXPECT_EQ(g_programs[0], edited);
        EXPECT_EQ(main.HasValuesBehindOffBands(), 1);
        EXPECT_EQ(Title(main), "KVD-A480 Controller -- " + path);

        // OK resets slot 0 to what SetDefaultProgram makes and drops both the kept value and the
        // path from the title, while g_lastFile still names the saved file.
        boxes.Answer(platform::IdOk);
        main.GetMenuBar()->Trigger(MenuFileNew);
        const ProgramRecord reset = g_programs[0];
        SetDefaultProgram();
        EXPECT_EQ(reset, g_programs[0]);
        EXPECT_EQ(main.HasValuesBehindOffBands(), 0);
        EXPECT_EQ(Title(main), "KVD-A480 Controller");
        EXPECT_EQ(g_lastFile, path);
        EXPECT_TRUE(main.Item<QAbstractButton>(1202)->isChecked());
        EXPECT_FALSE(main.MuteButton(5)->isChecked());
    });
}

TEST_F(ProgramFileCommandTest, NewAndOpenAreGreyedWhileConnected)
{
    RunController([&](CControllerDlg& main) {
        // A nonzero connected id greys New and Open once UpdateMenuStates runs. Trigger then
        // returns false, and neither a box nor a file dialog appears.
        g_connectedId = 2;
        main.UpdateMenuStates();
        EXPECT_FALSE(main.GetMenuBar()->Trigger(MenuFileNew));
        EXPECT_FALSE(main.GetMenuBar()->Trigger(MenuFileOpen));
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_TRUE(requests.empty());
        // Set back to 0 before the run ends.
        g_connectedId = 0;
    });
}

} // namespace
