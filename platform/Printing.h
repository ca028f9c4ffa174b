#pragma once
// The print dialog and a printer that takes text lines at device
// coordinates, one document per call, page by page.
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QBuffer;
class QFile;
class QPagedPaintDevice;
class QPdfWriter;
class QPainter;
class QPrinter;
class QWidget;

namespace platform {

struct PrintSetup {
    int copies = 1; // the caller prints one document per copy
};

// The print dialog (no page range, no selection; a PDF file is offered
// beside the printers). The printer or file chosen there is the one
// TextPrinter prints on. nullopt: cancelled.
std::optional<PrintSetup> AskPrint(QWidget* owner);
// Tests answer the print dialog; an empty handler brings the real one back.
void SetPrintDialogHandler(std::function<std::optional<PrintSetup>()> handler);

// Tests print into PDF files instead of a printer, at dpi dots per inch:
// the first document into pdfPath, each further one into the same name with
// "-2", "-3", ... before the extension. Empty: the printer.
void SetPrintToFile(std::string pdfPath, int dpi = 600);
// The file the n-th document (1, 2, ...) goes to.
std::string PrintFileName(const std::string& pdfPath, int n);

// Tests start each from a fresh printer, no dialog handler and no file:
// what one test chose in the print dialog is not the next one's printer.
void ResetPrinting();

// Positions given for a page of dpi dots per inch whose text reaches
// width x height: scaled to the printer's resolution, and further down
// when the printable area is smaller, so the whole layout is on the page.
struct PageLayout {
    int dpi = 0;  // 0: positions are printer pixels
    int width = 0;
    int height = 0;
};

class TextPrinter {
public:
    TextPrinter();
    ~TextPrinter();
    TextPrinter(const TextPrinter&) = delete;
    TextPrinter& operator=(const TextPrinter&) = delete;

    // For the documents started after it.
    void SetLayout(const PageLayout& layout) { m_layout = layout; }

    // Starts one document of one copy; the copies of the setup are the
    // caller's loop.
    bool StartDoc(const std::string& docName, const PrintSetup& setup);
    bool StartPage();
    // Text (8-bit, Latin-1) in a fixed-pitch face, its top-left at (x, y)
    // in printer pixels (or layout units), from the top-left of the
    // printable area. Ignored outside a page.
    void TextOut(int x, int y, const std::string& text);
    bool EndPage();
    // False also when a PDF file did not take the whole document (a full
    // disk, a device that refuses the bytes).
    bool EndDoc();

    // What the last document started (or tried) prints on: a PDF file's
    // name, else the printer's (empty: none is set up).
    const std::string& TargetName() const { return m_targetName; }
    bool TargetIsFile() const { return m_targetIsFile; }

    // The printable area in printer pixels; one line of the text font in
    // printer pixels (or layout units).
    int PageWidth() const;
    int PageHeight() const;
    int LineHeight() const;

private:
    QPrinter* Target() const;
    bool StartFile(QPrinter& printer);
    bool FinishFile();

    mutable std::unique_ptr<QPrinter> m_filePrinter;
    QPrinter* m_printer = nullptr; // the document's printer while one runs
    // PDF output: the engine writes into m_pdfBytes, which go into m_file
    // when the document ends, so that a failed write is seen.
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QBuffer> m_pdfBytes;
    std::unique_ptr<QPdfWriter> m_pdf;
    QPagedPaintDevice* m_device = nullptr; // what the painter paints on
    std::unique_ptr<QPainter> m_painter;
    PageLayout m_layout;
    std::string m_targetName;
    bool m_targetIsFile = false;
    int m_savedCopies = 1;
    int m_pagesDone = 0;
    bool m_pageOpen = false;
};

} // namespace platform
