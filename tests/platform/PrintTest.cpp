#include "platform/Printing.h"

#include <gtest/gtest.h>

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

TEST(PrintTest, PrintsPagesOfTextIntoAPdfFile)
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

} // namespace
