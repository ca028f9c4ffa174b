#include "platform/Printing.h"
#include "tests/support/PdfText.h"
#include "tests/support/WhenShown.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <regex>

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int PageCount(const std::string& pdf)
{
    const std::regex page("/Type\\s*/Page(?![a-zA-Z])");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// Each test starts from a fresh printer: what another one chose in the
// print dialog, or a print that got stuck there, is not carried over.
class PrintTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ResetPrinting(); }
    void TearDown() override { platform::ResetPrinting(); }
};

TEST_F(PrintTest, PrintsPagesOfTextIntoAPdfFile)
{
    QTemporaryDir dir;
    const std::string pdf = dir.path().toStdString() + "/list.pdf";
    platform::SetPrintToFile(pdf);
    {
        platform::TextPrinter printer;
        EXPECT_FALSE(printer.StartPage()); // no document yet
        EXPECT_FALSE(printer.EndDoc());

        ASSERT_TRUE(printer.StartDoc("ProgramList", platform::PrintSetup{}));
        EXPECT_FALSE(printer.StartDoc("ProgramList", platform::PrintSetup{}));
        // The program list's lines, 110 pixels apart down to y = 6080, fit
        // one page without running into each other.
        EXPECT_GT(printer.LineHeight(), 0);
        EXPECT_LE(printer.LineHeight(), 110);
        EXPECT_GT(printer.PageHeight(), 6080 + printer.LineHeight());
        EXPECT_GT(printer.PageWidth(), 600);

        ASSERT_TRUE(printer.StartPage());
        printer.TextOut(400, 300, "KVD-A480 <ID=01>   Program List");
        printer.TextOut(600, 690, "01 : Caf\xE9 program         :  Locked     : Protected");
        ASSERT_TRUE(printer.EndPage());
        EXPECT_FALSE(printer.EndPage());
        ASSERT_TRUE(printer.StartPage());
        printer.TextOut(600, 6080, "50 :  ( not used ) ");
        ASSERT_TRUE(printer.EndPage());
        ASSERT_TRUE(printer.EndDoc());
    }
    platform::SetPrintToFile("");

    const std::string content = ReadAll(pdf);
    ASSERT_GE(content.size(), 5u);
    EXPECT_EQ(content.substr(0, 5), "%PDF-");
    EXPECT_EQ(PageCount(content), 2);
}

TEST_F(PrintTest, EachDocumentGoesToItsOwnFile)
{
    EXPECT_EQ(platform::PrintFileName("/tmp/out/list.pdf", 1), "/tmp/out/list.pdf");
    EXPECT_EQ(platform::PrintFileName("/tmp/out/list.pdf", 2), "/tmp/out/list-2.pdf");
    EXPECT_EQ(platform::PrintFileName("/tmp/out.d/list", 3), "/tmp/out.d/list-3");
}

TEST_F(PrintTest, ALayoutTallerThanThePageIsShrunkOntoIt)
{
    struct Case {
        int dpi;
        int layoutHeight;
    };
    // A layout that fits keeps its size; one twice the page is halved.
    for (const Case& c : {Case{300, 6200}, Case{600, 14000}}) {
        SCOPED_TRACE(c.layoutHeight);
        QTemporaryDir dir;
        const std::string pdf = dir.path().toStdString() + "/fit.pdf";
        platform::SetPrintToFile(pdf, c.dpi);
        {
            platform::TextPrinter printer;
            printer.SetLayout({600, 4000, c.layoutHeight});
            ASSERT_TRUE(printer.StartDoc("Fit", platform::PrintSetup{}));
            ASSERT_TRUE(printer.StartPage());
            printer.TextOut(0, 0, "TOP");
            printer.TextOut(3000, c.layoutHeight - 200, "BOTTOM");
            ASSERT_TRUE(printer.EndDoc());
        }
        platform::SetPrintToFile("");
        const testsupport::PdfDocument doc = testsupport::ReadPdf(pdf);
        ASSERT_EQ(doc.texts.size(), 2u);
        EXPECT_EQ(doc.texts[0].text, "TOP");
        EXPECT_EQ(doc.texts[1].text, "BOTTOM");
        for (const testsupport::PdfText& t : doc.texts) {
            EXPECT_GE(t.left, 0);
            EXPECT_GE(t.bottom, 0);
            EXPECT_LE(t.right, doc.pageWidth);
            EXPECT_LE(t.top, doc.pageHeight);
        }
        // The 10-point text's height gives the scale: 72/600 points per
        // layout unit when the layout fits, less when it was shrunk.
        const double unitsToPoints = (doc.texts[1].top - doc.texts[1].bottom) / (10.0 * 600 / 72);
        if (c.layoutHeight < 7000) {
            EXPECT_NEAR(unitsToPoints, 72.0 / 600, 0.01);
        } else {
            EXPECT_LT(unitsToPoints, 72.0 / 600 * 0.6);
        }
    }
}

// Qt's PDF engine calls a file it could not write printed: the document
// fails at its start when the file cannot be created, at its end when the
// file did not take it all.
TEST_F(PrintTest, APdfFileThatCannotBeWrittenFailsTheDocument)
{
    QTemporaryDir dir;
    struct Case {
        std::string path;
        bool starts;
    };
    for (const Case& c : {Case{dir.path().toStdString() + "/missing/list.pdf", false}, Case{"/dev/full", true}}) {
        SCOPED_TRACE(c.path);
        platform::SetPrintToFile(c.path);
        platform::TextPrinter printer;
        EXPECT_EQ(printer.StartDoc("ProgramList", platform::PrintSetup{}), c.starts);
        EXPECT_TRUE(printer.TargetIsFile());
        EXPECT_EQ(printer.TargetName(), c.path);
        if (!c.starts)
            continue;
        ASSERT_TRUE(printer.StartPage());
        printer.TextOut(600, 690, "01 :  ( not used ) ");
        ASSERT_TRUE(printer.EndPage());
        EXPECT_FALSE(printer.EndDoc());
        EXPECT_FALSE(printer.EndDoc()) << "the document has ended all the same";
    }
}

// What Qt's print engines complain about while a test runs.
class QtWarnings {
public:
    QtWarnings() { m_previous = qInstallMessageHandler(&QtWarnings::Record); Seen().clear(); }
    ~QtWarnings() { qInstallMessageHandler(m_previous); }
    static std::vector<std::string>& Seen()
    {
        static std::vector<std::string> seen;
        return seen;
    }

private:
    static void Record(QtMsgType, const QMessageLogContext&, const QString& text) { Seen().push_back(text.toStdString()); }
    QtMessageHandler m_previous = nullptr;
};

// On a machine with no printer the print dialog offers its PDF file output,
// and a print tried on the missing printer before does not keep the dialog's
// choice from taking effect.
TEST_F(PrintTest, WithNoPrinterTheDialogPrintsIntoAPdfFile)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is set up on this machine";
    QtWarnings warnings;
    for (int attempt = 0; attempt < 2; ++attempt) {
        platform::TextPrinter printer;
        EXPECT_FALSE(printer.StartDoc("ProgramList", platform::PrintSetup{2}));
        EXPECT_FALSE(printer.TargetIsFile());
        EXPECT_EQ(printer.TargetName(), "");
    }

    QTemporaryDir dir;
    const QString pdf = dir.filePath("list.pdf");
    bool shown = false;
    testsupport::WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
        shown = true;
        auto* printers = dialog->findChild<QComboBox*>("printers");
        auto* file = dialog->findChild<QLineEdit*>("filename");
        ASSERT_TRUE(printers && file);
        EXPECT_EQ(printers->currentText().toStdString(), "Print to File (PDF)");
        file->setText(pdf);
        dialog->accept();
    });
    const std::optional<platform::PrintSetup> setup = platform::AskPrint(nullptr);
    EXPECT_TRUE(shown);
    ASSERT_TRUE(setup);
    {
        platform::TextPrinter printer;
        ASSERT_TRUE(printer.StartDoc("ProgramList", *setup));
        EXPECT_TRUE(printer.TargetIsFile());
        EXPECT_EQ(printer.TargetName(), pdf.toStdString());
        ASSERT_TRUE(printer.StartPage());
        printer.TextOut(600, 690, "01 :  ( not used ) ");
        ASSERT_TRUE(printer.EndDoc());
    }
    const testsupport::PdfDocument doc = testsupport::ReadPdf(pdf.toStdString());
    EXPECT_EQ(doc.title, "ProgramList");
    ASSERT_EQ(doc.texts.size(), 1u);
    EXPECT_EQ(doc.texts[0].text, "01 :  ( not used ) ");
    for (const std::string& w : QtWarnings::Seen())
        EXPECT_EQ(w.find("Cannot be changed"), std::string::npos) << w;
}

} // namespace
