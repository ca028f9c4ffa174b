/*
 * Checks three things about asking for a file name. The default extension goes only onto bare
 * names. A scripted handler sees the whole request, and its answer comes back with the extension
 * applied. The real QFileDialog is built from the pipe-separated filter, the initial file and the
 * open or save mode. The scripted handler stands in for the dialog until it is set back to
 * nullptr, while the real-dialog test inspects the dialog from a WhenShown callback and then
 * accepts or rejects it.
 */
#include "platform/FileDialogs.h"
#include "tests/support/WhenShown.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QTemporaryDir>

#include <functional>
#include <fstream>

namespace {

// Label and pattern pairs separated by '|' and closed by "||"; the real dialog makes one Qt name
// filter from each pair.
const char* const OpenFilter = "KVD-A480 Data(*.kvd)|*.kvd|All Files (*.*)|*.*||";
const char* const SaveFilter = "KVD-A480 Data(*.kvd)|*.kvd||";

// The extension may come with a leading space and dot or without them. A name that already has an
// extension, an empty name and a name ending in '/' are left as they are, and a dot in a directory
// name does not count as an extension.
TEST(FileDialogTest, DefaultExtensionGoesOnlyOnBareNames)
{
    struct Case {
        const char* name;
        const char* ext;
        const char* expected;
    } cases[] = {
        {"/data/prog", " .kvd", "/data/prog.kvd"},
        {"/data/prog", "kvd", "/data/prog.kvd"},
        {"/data/prog", ".kvd", "/data/prog.kvd"},
        {"/data/prog.kvd", " .kvd", "/data/prog.kvd"},
        {"/data/prog.txt", " .kvd", "/data/prog.txt"},
        {"/my.dir/prog", " .kvd", "/my.dir/prog.kvd"},
        {"prog", " .kvd", "prog.kvd"},
        {"/data/prog", "", "/data/prog"},
        {"/data/prog", " . ", "/data/prog"},
        {"", " .kvd", ""},
        {"/data/", " .kvd", "/data/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ApplyDefaultExtension(c.name, c.ext), c.expected) << c.name << " + '" << c.ext << "'";
}

TEST(FileDialogTest, HandlerAnswersWithTheDefaultExtensionApplied)
{
    platform::FileDialogRequest seen;
    // The handler captures this by reference, so setting it to nullopt below changes what the next
    // call answers.
    std::optional<std::string> answer = "/data/newprog";
    // Both captures are by reference, so seen and answer must outlive the handler, which is
    // cleared at the end of the test.
    platform::SetFileDialogHandler([&](const platform::FileDialogRequest& r) {
        seen = r;
        return answer;
    });
    // false asks for a save dialog; the handler's answer "/data/newprog" has no extension, so "
    // .kvd" is added to it.
    const platform::FileDialogRequest request{false, "", SaveFilter, " .kvd", "/data/old.kvd"};
    EXPECT_EQ(platform::AskFileName(nullptr, request), std::optional<std::string>("/data/newprog.kvd"));
    EXPECT_FALSE(seen.open);
    EXPECT_EQ(seen.filter, SaveFilter);
    EXPECT_EQ(seen.initialFile, "/data/old.kvd");

    // A cancelled dialog comes back as nullopt, and no extension is added.
    answer = std::nullopt;
    EXPECT_EQ(platform::AskFileName(nullptr, request), std::nullopt);
    // Clears the handler so that later tests get the real dialog.
    platform::SetFileDialogHandler(nullptr);
}

TEST(FileDialogTest, RealDialogsTakeTheFiltersInitialFileAndModes)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // The initial file must exist for the open dialog to preselect it.
    std::ofstream((folder + "/old.kvd").toStdString()) << "x";

    bool checked = false;
    // The callback runs once the dialog shows, inside AskFileName's own modal loop.
    testsupport::WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        // The label is kept as written and Qt's own "(patterns)" is appended to it; the save
        // filter has one pair, so there is one entry.
        EXPECT_EQ(dialog->nameFilters(), (QStringList{"KVD-A480 Data(*.kvd) (*.kvd)"}));
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        // The dialog opens in the folder of the initial file.
        EXPECT_EQ(dialog->directory().absolutePath(), folder);
        checked = true;
        dialog->selectFile(folder + "/newprog");
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, as OK runs it
    });
    const std::string initial = (folder + "/old.kvd").toStdString();
    const auto saved = platform::AskFileName(nullptr, {false, "Save as", SaveFilter, " .kvd", initial});
    EXPECT_TRUE(checked);
    // The bare name picked in the dialog gets the default extension.
    EXPECT_EQ(saved, std::optional<std::string>((folder + "/newprog.kvd").toStdString()));

    checked = false;
    testsupport::WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        // The "*.*" pattern becomes Qt's "*".
        EXPECT_EQ(dialog->nameFilters(), (QStringList{"KVD-A480 Data(*.kvd) (*.kvd)", "All Files (*.*) (*)"}));
        // true asks for an open dialog, which accepts only an existing file.
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog->directory().absolutePath(), folder);
        EXPECT_EQ(dialog->selectedFiles().value(0), folder + "/old.kvd");
        checked = true;
        // Rejecting the dialog makes AskFileName answer nullopt.
        dialog->reject();
    });
    EXPECT_EQ(platform::AskFileName(nullptr, {true, "", OpenFilter, " .kvd", initial}), std::nullopt);
    EXPECT_TRUE(checked);
}

} // namespace
