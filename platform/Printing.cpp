#include "platform/Printing.h"

#include "platform/HeldPress.h"

#include <algorithm>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {

namespace {

std::function<std::optional<PrintSetup>()>& DialogHandler()
{
    static std::function<std::optional<PrintSetup>()> handler;
    return handler;
}

struct FileTarget {
    std::string path;
    int dpi = 600;
    int documents = 0;  // started since the path was set
};

FileTarget& PrintFile()
{
    static FileTarget target;
    return target;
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
        static const bool deletedAtExit = (qAddPostRoutine(DeleteSharedPrinter), true);
        (void)deletedAtExit;
    }
    return *printer;
}

// A print engine that failed to start stays active and refuses every later
// setting, the print dialog's included: the run goes on with a fresh printer
// of the same copy count, which the dialog can set up again.
void ReplaceStuckSharedPrinter(int copies)
{
    QPrinter* stuck = SharedPrinterPointer();
    if (!stuck || stuck->printerState() != QPrinter::Active)
        return;
    auto* fresh = new QPrinter(QPrinter::HighResolution);
    fresh->setCopyCount(copies);
    SharedPrinterPointer() = fresh;
    delete stuck;
}

// An active printer refuses a new copy count with a warning.
void SetCopies(QPrinter& printer, int copies)
{
    if (printer.printerState() != QPrinter::Active)
        printer.setCopyCount(copies);
}

constexpr int PrinterFontPoints = 10;

// A plain 10-point fixed-pitch face, so columns of text line up and the
// program list's lines 110 pixels apart at 600 dpi do not run into each
// other. With a layout, sized in the layout's units.
QFont PrinterFont(int layoutDpi = 0)
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    if (layoutDpi > 0)
        font.setPixelSize(std::max(1, PrinterFontPoints * layoutDpi / 72));
    else
        font.setPointSize(PrinterFontPoints);
    return font;
}

// Layout units to printer pixels: the printer's resolution over the
// layout's, less when the layout would not fit the printable area.
double LayoutScale(const PageLayout& layout, QPrinter& printer)
{
    if (layout.dpi <= 0)
        return 1.0;
    double scale = static_cast<double>(printer.resolution()) / layout.dpi;
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    if (layout.width > 0 && layout.width * scale > page.width())
        scale = page.width() / layout.width;
    if (layout.height > 0 && layout.height * scale > page.height())
        scale = page.height() / layout.height;
    return scale;
}

} // namespace

std::optional<PrintSetup> AskPrint(QWidget* owner)
{
    QWidget* over = EndAllPressesUnder(owner);
    if (DialogHandler())
        return DialogHandler()();

    QPrinter& printer = SharedPrinter();
    QPrintDialog dialog(&printer, over);
    // PDF file output: the one way to print where no printer is set up.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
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

void SetPrintToFile(std::string pdfPath, int dpi)
{
    PrintFile() = FileTarget{std::move(pdfPath), dpi > 0 ? dpi : 600, 0};
}

std::string PrintFileName(const std::string& pdfPath, int n)
{
    if (n <= 1)
        return pdfPath;
    const std::size_t slash = pdfPath.find_last_of('/');
    std::size_t dot = pdfPath.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        dot = pdfPath.size();
    return pdfPath.substr(0, dot) + "-" + std::to_string(n) + pdfPath.substr(dot);
}

void ResetPrinting()
{
    DeleteSharedPrinter();
    DialogHandler() = nullptr;
    PrintFile() = FileTarget{};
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
    const FileTarget& file = PrintFile();
    if (file.path.empty())
        return &SharedPrinter();
    if (!m_filePrinter) {
        m_filePrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_filePrinter->setOutputFormat(QPrinter::PdfFormat);
        m_filePrinter->setResolution(file.dpi);
        m_filePrinter->setOutputFileName(QString::fromStdString(PrintFileName(file.path, file.documents + 1)));
    }
    return m_filePrinter.get();
}

bool TextPrinter::StartDoc(const std::string& docName, const PrintSetup& /*setup*/)
{
    if (m_printer)
        return false;
    QPrinter* printer = Target();
    const bool shared = printer == SharedPrinterPointer();
    if (!shared) {
        FileTarget& file = PrintFile();
        printer->setOutputFileName(QString::fromStdString(PrintFileName(file.path, ++file.documents)));
    }
    if (shared) {
        // Each copy is a document of its own.
        m_savedCopies = printer->copyCount();
        SetCopies(*printer, 1);
    }
    printer->setDocName(QString::fromLatin1(docName.data(), static_cast<qsizetype>(docName.size())));
    // With no printer set up Qt falls back to PDF output without a file.
    m_targetIsFile = printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty();
    m_targetName = (m_targetIsFile ? printer->outputFileName() : printer->printerName()).toLatin1().toStdString();
    // Qt's PDF engine reports a file it could not write as printed: PDF
    // output goes through a buffer of ours into the file.
    if (m_targetIsFile && !StartFile(*printer)) {
        if (shared)
            SetCopies(*printer, m_savedCopies);
        return false;
    }
    QPagedPaintDevice* device = m_pdf ? static_cast<QPagedPaintDevice*>(m_pdf.get()) : printer;
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(device)) {
        painter.reset();
        m_pdf.reset();
        m_pdfBytes.reset();
        m_file.reset();
        if (shared) {
            SetCopies(*printer, m_savedCopies);
            ReplaceStuckSharedPrinter(m_savedCopies);
        }
        return false;
    }
    const double scale = LayoutScale(m_layout, *printer);
    painter->scale(scale, scale);
    painter->setFont(PrinterFont(m_layout.dpi));
    painter->setPen(Qt::black);
    m_painter = std::move(painter);
    m_printer = printer;
    m_device = device;
    m_pagesDone = 0;
    m_pageOpen = false;
    return true;
}

bool TextPrinter::StartPage()
{
    if (!m_printer || m_pageOpen)
        return false;
    // The first page came with the document.
    if (m_pagesDone > 0 && !m_device->newPage())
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
    bool ok = m_painter->end();
    if (m_file)
        ok = FinishFile() && ok;
    if (m_printer == SharedPrinterPointer())
        SetCopies(*m_printer, m_savedCopies);
    m_painter.reset();
    m_printer = nullptr;
    m_device = nullptr;
    return ok;
}

// Opened at the start, as the engine opens its file, so that a file that
// cannot be created fails the document before anything is printed. The
// writer takes the printer's page, resolution and names.
bool TextPrinter::StartFile(QPrinter& printer)
{
    auto file = std::make_unique<QFile>(printer.outputFileName());
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    auto bytes = std::make_unique<QBuffer>();
    bytes->open(QIODevice::WriteOnly);
    auto pdf = std::make_unique<QPdfWriter>(bytes.get());
    pdf->setPdfVersion(printer.pdfVersion());
    pdf->setPageLayout(printer.pageLayout());
    pdf->setResolution(printer.resolution());
    pdf->setTitle(printer.docName());
    pdf->setCreator(printer.creator());
    m_file = std::move(file);
    m_pdfBytes = std::move(bytes);
    m_pdf = std::move(pdf);
    return true;
}

// The whole document into the file: every byte taken, the file closed
// without an error and, where it is a plain file, as long as the document.
bool TextPrinter::FinishFile()
{
    m_pdf.reset();
    const QByteArray& bytes = m_pdfBytes->data();
    bool ok = !bytes.isEmpty() && m_file->write(bytes) == bytes.size() && m_file->flush()
              && m_file->error() == QFileDevice::NoError;
    m_file->close();
    ok = ok && m_file->error() == QFileDevice::NoError;
    const QFileInfo written(m_file->fileName());
    ok = ok && written.exists() && (!written.isFile() || written.size() == bytes.size());
    m_file.reset();
    m_pdfBytes.reset();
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
    return QFontMetrics(PrinterFont(m_layout.dpi), Target()).height();
}

} // namespace platform
