/*
 * Extracts from a PDF file what tests compare: the page count, the first page box, the title and
 * each text object's characters with a bounding box in page space. ReadPdf scans the raw bytes
 * with regular expressions, builds one glyph-to-character table from every ToUnicode map, then
 * inflates each content stream that is neither a font nor an image and passes the ones containing
 * BT to ReadContent. ReadContent tracks the transformation matrices and font size as operators
 * arrive and appends one PdfText per BT/ET pair to the document's list, so texts from all streams
 * collect in file order.
 */
#include "tests/support/PdfText.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <regex>

namespace testsupport {

namespace {

// Affine matrix [a b c d e f] as PDF writes it: (x, y) -> (ax + cy + e, bx + dy + f).
using Matrix = std::array<double, 6>;
// Multiply(m, n) gives the matrix that applies m first and then n, so Multiply(tm, ctm) maps text
// space to device space.
constexpr Matrix Identity{1, 0, 0, 1, 0, 0};

// m applied first, then n.
Matrix Multiply(const Matrix& m, const Matrix& n)
{
    return {m[0] * n[0] + m[1] * n[2],        m[0] * n[1] + m[1] * n[3],
            m[2] * n[0] + m[3] * n[2],        m[2] * n[1] + m[3] * n[3],
            m[4] * n[0] + m[5] * n[2] + n[4], m[4] * n[1] + m[5] * n[3] + n[5]};
}

void Apply(const Matrix& m, double x, double y, double& ox, double& oy)
{
    ox = m[0] * x + m[2] * y + m[4];
    oy = m[1] * x + m[3] * y + m[5];
}

// qUncompress expects the expected output size as four big-endian bytes before the zlib data. For
// 100 input bytes the hint is 100 * 20 + 1024 = 3024.
std::string Inflate(const std::string& data)
{
    // qUncompress wants the expected size in front; it is only a hint.
    QByteArray input(4, '\0');
    const quint32 hint = static_cast<quint32>(data.size()) * 20 + 1024;
    input[0] = static_cast<char>(hint >> 24);
    input[1] = static_cast<char>(hint >> 16);
    input[2] = static_cast<char>(hint >> 8);
    input[3] = static_cast<char>(hint);
    input.append(data.data(), static_cast<qsizetype>(data.size()));
    const QByteArray out = qUncompress(input);
    return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

int Hex4(const std::string& s)
{
    // Parses the whole string as hexadecimal; callers pass four-digit glyph codes or map entries.
    return static_cast<int>(std::stoul(s, nullptr, 16));
}

// Glyph code -> character from every ToUnicode map in the file.
std::map<int, char> ReadUnicodeMaps(const std::string& pdf)
{
    std::map<int, char> glyphs;
    // A tab is read as a space; any other value keeps only its low byte.
    auto toChar = [](int u) { return u == '\t' ? ' ' : static_cast<char>(u & 0xFF); };
    const std::regex block("beginbfrange([\\s\\S]*?)endbfrange");
    const std::regex range("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(\\[[^\\]]*\\]|<[0-9A-Fa-f]+>)");
    const std::regex code("<([0-9A-Fa-f]+)>");
    for (auto b = std::sregex_iterator(pdf.begin(), pdf.end(), block); b != std::sregex_iterator(); ++b) {
        const std::string body = (*b)[1];
        for (auto r = std::sregex_iterator(body.begin(), body.end(), range); r != std::sregex_iterator(); ++r) {
            const int first = Hex4((*r)[1]);
            const int last = Hex4((*r)[2]);
            const std::string target = (*r)[3];
            // The array form maps successive codes to the listed values in turn and stops at the
            // range's last code. The single form counts up from one value: <0003> <0005> <0041>
            // maps codes 3, 4 and 5 to 0x41, 0x42 and 0x43.
            if (target[0] == '[') {
                int g = first;
                for (auto c = std::sregex_iterator(target.begin(), target.end(), code);
                     c != std::sregex_iterator() && g <= last; ++c, ++g)
                    glyphs[g] = toChar(Hex4((*c)[1]));
            } else {
                const int u = Hex4(target.substr(1, target.size() - 2));
                for (int g = first; g <= last; ++g)
                    glyphs[g] = toChar(u + g - first);
            }
        }
    }
    const std::regex charBlock("beginbfchar([\\s\\S]*?)endbfchar");
    const std::regex pair("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>");
    // Single-code entries are read after the ranges, so where both give the same code, the single
    // entry wins.
    for (auto b = std::sregex_iterator(pdf.begin(), pdf.end(), charBlock); b != std::sregex_iterator(); ++b) {
        const std::string body = (*b)[1];
        for (auto p = std::sregex_iterator(body.begin(), body.end(), pair); p != std::sregex_iterator(); ++p)
            glyphs[Hex4((*p)[1])] = toChar(Hex4((*p)[2]));
    }
    return glyphs;
}

// Runs a content stream's text and graphics state far enough to place
// every glyph: q/Q, cm, BT/ET, Tf, Tm, Td, Tj with hex strings.
void ReadContent(const std::string& content, const std::map<int, char>& glyphs, std::vector<PdfText>& texts)
{
    std::vector<double> operands;
    std::vector<Matrix> stack;
    // ctm is the current transformation matrix; tm is the text matrix and tlm the start of the
    // current line, which Td moves from.
    Matrix ctm = Identity, tm = Identity, tlm = Identity;
    double fontSize = 1;
    PdfText run;
    bool inText = false;
    bool haveBox = false;
    // Copies the last six operands into m; with fewer operands, m is left as it was.
    auto take = [&](Matrix& m) {
        if (operands.size() >= 6)
            std::copy(operands.end() - 6, operands.end(), m.begin());
    };
    auto extend = [&](double x, double y) {
        double px, py;
        // Each corner goes through the text matrix and then the CTM; the run's box is the smallest
        // rectangle holding every corner seen since BT.
        Apply(Multiply(tm, ctm), x, y, px, py);
        if (!haveBox) {
            run.left = run.right = px;
            run.bottom = run.top = py;
            haveBox = true;
        }
        run.left = std::min(run.left, px);
        run.right = std::max(run.right, px);
        run.bottom = std::min(run.bottom, py);
        run.top = std::max(run.top, py);
    };

    std::size_t i = 0;
    while (i < content.size()) {
        const char c = content[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '<') {
            const std::size_t end = content.find('>', i);
            const std::string hex = content.substr(i + 1, end - i - 1);
            i = end + 1;
            if (!inText)
                continue;
            // Each hex string is read as four-digit codes; a code missing from the maps becomes
            // '?'. With font size 10 the corners are (0, -2) and (6, 8) in text space, taken at
            // the current text matrix, which moves only with Tm and Td.
            for (std::size_t k = 0; k + 4 <= hex.size(); k += 4) {
                const auto g = glyphs.find(Hex4(hex.substr(k, 4)));
                run.text += g != glyphs.end() ? g->second : '?';
                // The glyph's cell: one fixed-pitch advance wide, from the
                // descent to the ascent.
                extend(0, -0.2 * fontSize);
                extend(0.6 * fontSize, 0.8 * fontSize);
            }
        } else if (c == '/' || c == '[' || c == ']' || c == '(') {
            // Names, arrays and literal strings carry nothing we place.
            if (c == '(') {
                const std::size_t end = content.find(')', i);
                i = end == std::string::npos ? content.size() : end + 1;
            } else {
                ++i;
                // A name runs until whitespace or the next delimiter; '[' and ']' take a single
                // character, so hex strings inside a TJ array are still read.
                while (c == '/' && i < content.size() && !std::isspace(static_cast<unsigned char>(content[i]))
                       && content[i] != '/' && content[i] != '[' && content[i] != '<')
                    ++i;
            }
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '+') {
            std::size_t used = 0;
            // Numbers collect as operands until the next operator, which uses them and clears the
            // list.
            operands.push_back(std::stod(content.substr(i, 40), &used));
            i += used;
        } else {
            std::size_t end = i;
            while (end < content.size() && std::isalpha(static_cast<unsigned char>(content[end])))
                ++end;
            // A character that is neither a letter nor one of the handled ones is consumed alone
            // as an unknown operator, so the scan always advances.
            if (end == i)
                end = i + 1;
            const std::string op = content.substr(i, end - i);
            i = end;
            if (op == "q") {
                // q saves only the CTM; the text matrix and font size are not restored by Q.
                stack.push_back(ctm);
            } else if (op == "Q") {
                if (!stack.empty()) {
                    ctm = stack.back();
                    stack.pop_back();
                }
            } else if (op == "cm") {
                Matrix m = Identity;
                take(m);
                // The new matrix is applied before the existing CTM, the order in which PDF
                // concatenates.
                ctm = Multiply(m, ctm);
            } else if (op == "BT") {
                inText = true;
                tm = tlm = Identity;
                run = PdfText{};
                haveBox = false;
            } else if (op == "ET") {
                inText = false;
                // A run is kept only when it has text and its ET is reached.
                if (!run.text.empty())
                    texts.push_back(run);
            } else if (op == "Tf") {
                if (!operands.empty())
                    fontSize = operands.back();
            } else if (op == "Tm") {
                take(tm);
                tlm = tm;
            } else if (op == "Td" && operands.size() >= 2) {
                // Td 10 20 after an identity Tm sets both the line matrix and the text matrix to a
                // translation by (10, 20).
                const Matrix t{1, 0, 0, 1, operands[operands.size() - 2], operands.back()};
                tlm = Multiply(t, tlm);
                tm = tlm;
            }
            operands.clear();
        }
    }
}

} // namespace

PdfDocument ReadPdf(const std::string& path)
{
    PdfDocument doc;
    QFile file(QString::fromStdString(path));
    // A file that cannot be opened gives an empty document.
    if (!file.open(QIODevice::ReadOnly))
        return doc;
    const QByteArray bytes = file.readAll();
    const std::string pdf(bytes.constData(), static_cast<std::size_t>(bytes.size()));

    // The negative lookahead keeps /Pages, the page-tree node, from being counted as a page.
    const std::regex page("/Type\\s*/Page(?![a-zA-Z])");
    doc.pages = static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));

    std::smatch m;
    // Only the first MediaBox is read; its width and height are the differences of its corners.
    if (std::regex_search(pdf, m, std::regex("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)"))) {
        doc.pageWidth = std::stod(m[3]) - std::stod(m[1]);
        doc.pageHeight = std::stod(m[4]) - std::stod(m[2]);
    }

    const std::size_t title = pdf.find("/Title (");
    if (title != std::string::npos) {
        std::string raw;
        // A backslash keeps the next byte as it stands; the title ends at the first unescaped ')'.
        for (std::size_t k = title + 8; k < pdf.size() && pdf[k] != ')'; ++k)
            raw += pdf[k] == '\\' && k + 1 < pdf.size() ? pdf[++k] : pdf[k];
        // UTF-16BE with its byte order mark, as Qt writes it.
        const bool utf16 = raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0xFE
                           && static_cast<unsigned char>(raw[1]) == 0xFF;
        if (utf16) {
            // Starting after the byte order mark, the low byte of each two-byte unit is kept, so a
            // title made of Latin-1 characters reads as plain text.
            for (std::size_t k = 3; k < raw.size(); k += 2)
                doc.title += raw[k];
        } else {
            doc.title = raw;
        }
    }

    const std::map<int, char> glyphs = ReadUnicodeMaps(pdf);
    // Each "stream" keyword after its object's dictionary; fonts and images
    // are skipped.
    for (std::size_t at = pdf.find("stream"); at != std::string::npos; at = pdf.find("stream", at + 6)) {
        // Each "endstream" also contains "stream"; the check on the three bytes before it skips
        // that match.
        if (at >= 3 && pdf.compare(at - 3, 3, "end") == 0)
            continue;
        // The dictionary is taken from the last " obj" before the keyword, or from the file's
        // start when none comes before it.
        const std::size_t obj = pdf.rfind(" obj", at);
        const std::string dict = pdf.substr(obj == std::string::npos ? 0 : obj, at - (obj == std::string::npos ? 0 : obj));
        std::size_t start = at + 6;
        // The line end after the keyword, CR LF or LF, is not part of the stream data.
        if (start < pdf.size() && pdf[start] == '\r')
            ++start;
        if (start < pdf.size() && pdf[start] == '\n')
            ++start;
        const std::size_t end = pdf.find("endstream", start);
        if (end == std::string::npos)
            break;
        // /Length1 marks an embedded font program and /Image an image; neither holds page content.
        if (dict.find("/Length1") != std::string::npos || dict.find("/Image") != std::string::npos)
            continue;
        std::string data = pdf.substr(start, end - start);
        if (dict.find("/FlateDecode") != std::string::npos)
            data = Inflate(data);
        if (data.find("BT") != std::string::npos)
            ReadContent(data, glyphs, doc.texts);
        // The next search starts six bytes into "endstream", which is past the "stream" inside it.
        at = end;
    }
    return doc;
}

} // namespace testsupport
