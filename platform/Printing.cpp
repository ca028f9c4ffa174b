#include "platform/Printing.h"
#include <algorithm>

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {

namespace {

std::function<std::optional<PrintSetup>()>& DialogHandler()
{
    static std::function<std::optional<PrintSetup>()> handler;
    return handler;
}

std::string& PrintFile()
{
    static std::string path;
    return path;
}

QPrinter*& SharedPrinterPointer()
{
    static QPrinter* printer = nullptr;
    return printer;
}

void DeleteSharedPrinter()
{
    delete SharedPrinterPointer();
    SharedPrinterPointer() = nullptr;
}

// One printer for the run, as the application keeps its printer settings:
// what the print dialog chose is what the next document prints on. Deleted
// while the application still exists, since the print engine needs it.
QPrinter& SharedPrinter()
{
    QPrinter*& printer = SharedPrinterPointer();
    if (!printer) {
        printer = new QPrinter(QPrinter::HighResolution);
        qAddPostRoutine(DeleteSharedPrinter);
    }
    return *printer;
}

// A printer context's default text font: a plain 10-point face, so the
// program list's lines 110 pixels apart do not run into each other.
QFont PrinterFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(10);
    return font;
}

} // namespace

std::optional<PrintSetup> AskPrint(QWidget* owner)
{
    if (DialogHandler())
        return DialogHandler()();

    QPrinter& printer = SharedPrinter();
    QPrintDialog dialog(&printer, owner);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PrintSetup setup;
    setup.copies = std::max(1, printer.copyCount());
    return setup;
}

void SetPrintDialogHandler(std::function<std::optional<PrintSetup>()> handler)
{
    DialogHandler() = std::move(handler);
}

void SetPrintToFile(std::string pdfPath)
{
    PrintFile() = std::move(pdfPath);
}

TextPrinter::TextPrinter() = default;

TextPrinter::~TextPrinter()
{
    EndDoc();
}

QPrinter* TextPrinter::Target() const
{
    if (m_printer)
        return m_printer;
    const std::string& file = PrintFile();
    if (file.empty())
        return &SharedPrinter();
    if (!m_filePrinter) {
        m_filePrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_filePrinter->setOutputFormat(QPrinter::PdfFormat);
        // The resolution of the laser printers the list's positions were
        // laid out for; 50 lines end at y = 6080 inside one page.
        m_filePrinter->setResolution(600);
    }
    m_filePrinter->setOutputFileName(QString::fromStdString(file));
    return m_filePrinter.get();
}

bool TextPrinter::StartDoc(const std::string& docName, const PrintSetup& /*setup*/)
{
    if (m_printer)
        return false;
    QPrinter* printer = Target();
    const bool shared = printer == SharedPrinterPointer();
    if (shared) {
        // Each copy is a document of its own.
        m_savedCopies = printer->copyCount();
        printer->setCopyCount(1);
    }
    printer->setDocName(QString::fromLatin1(docName.data(), static_cast<qsizetype>(docName.size())));
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer)) {
        if (shared)
            printer->setCopyCount(m_savedCopies);
        return false;
    }
    painter->setFont(PrinterFont());
    painter->setPen(Qt::black);
    m_painter = std::move(painter);
    m_printer = printer;
    m_pagesDone = 0;
    m_pageOpen = false;
    return true;
}

bool TextPrinter::StartPage()
{
    if (!m_printer || m_pageOpen)
        return false;
    // The first page came with the document.
    if (m_pagesDone > 0 && !m_printer->newPage())
        return false;
    m_pageOpen = true;
    return true;
}

void TextPrinter::TextOut(int x, int y, const std::string& text)
{
    if (!m_pageOpen)
        return;
    // (x, y) is the top of the text cell; Qt places the baseline.
    m_painter->drawText(x, y + m_painter->fontMetrics().ascent(),
                        QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

bool TextPrinter::EndPage()
{
    if (!m_pageOpen)
        return false;
    m_pageOpen = false;
    ++m_pagesDone;
    return true;
}

bool TextPrinter::EndDoc()
{
    if (!m_printer)
        return false;
    if (m_pageOpen)
        EndPage();
    const bool ok = m_painter->end();
    if (m_printer == SharedPrinterPointer())
        m_printer->setCopyCount(m_savedCopies);
    m_painter.reset();
    m_printer = nullptr;
    return ok;
}

int TextPrinter::PageWidth() const
{
    return static_cast<int>(Target()->pageRect(QPrinter::DevicePixel).width());
}

int TextPrinter::PageHeight() const
{
    return static_cast<int>(Target()->pageRect(QPrinter::DevicePixel).height());
}

int TextPrinter::LineHeight() const
{
    if (m_painter)
        return m_painter->fontMetrics().height();
    return QFontMetrics(PrinterFont(), Target()).height();
}

} // namespace platform
