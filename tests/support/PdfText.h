#pragma once
// Reads back what the program printed into a PDF file: page count, page
// size, document title, and each text run (one per BT/ET block) with its
// characters and its box in page coordinates (points, origin bottom-left).
// Enough for the PDF files Qt writes, not a general reader.
#include <string>
#include <vector>

namespace testsupport {

struct PdfText {
    std::string text;
    double left = 0, bottom = 0, right = 0, top = 0;
};

struct PdfDocument {
    int pages = 0;
    std::string title;
    double pageWidth = 0, pageHeight = 0;
    std::vector<PdfText> texts;
};

PdfDocument ReadPdf(const std::string& path);

} // namespace testsupport
