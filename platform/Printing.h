#pragma once
// The print dialog and a printer that takes text lines at device
// coordinates, one document per call, page by page.
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;
class QPainter;
class QPrinter;

namespace platform {

struct PrintSetup {
    int copies = 1; // the caller prints one document per copy
};

// The print dialog (no page range, no selection, no print-to-file box). The
// printer chosen there is the one TextPrinter prints on. nullopt: cancelled.
std::optional<PrintSetup> AskPrint(QWidget* owner);
// Tests answer the print dialog; an empty handler brings the real one back.
void SetPrintDialogHandler(std::function<std::optional<PrintSetup>()> handler);

// Tests print into this PDF file instead of a printer; empty: the printer.
void SetPrintToFile(std::string pdfPath);

class TextPrinter {
public:
    TextPrinter();
    ~TextPrinter();
    TextPrinter(const TextPrinter&) = delete;
    TextPrinter& operator=(const TextPrinter&) = delete;

    // Starts one document of one copy; the copies of the setup are the
    // caller's loop.
    bool StartDoc(const std::string& docName, const PrintSetup& setup);
    bool StartPage();
    // Text (8-bit, Latin-1) with its top-left at (x, y) in printer pixels,
    // from the top-left of the printable area. Ignored outside a page.
    void TextOut(int x, int y, const std::string& text);
    bool EndPage();
    bool EndDoc();

    // The printable area and one line of the printer's text font, in
    // printer pixels.
    int PageWidth() const;
    int PageHeight() const;
    int LineHeight() const;

private:
    QPrinter* Target() const;

    mutable std::unique_ptr<QPrinter> m_filePrinter;
    QPrinter* m_printer = nullptr; // the document's printer while one runs
    std::unique_ptr<QPainter> m_painter;
    int m_savedCopies = 1;
    int m_pagesDone = 0;
    bool m_pageOpen = false;
};

} // namespace platform
