/*
 * Asks the user for a file name to open or save, either through a handler that tests install or
 * through Qt's own non-native file dialog. Presses in progress end first in both cases, and the
 * dialog stands over the window that EndAllPressesUnder returns. NameFilters turns the
 * "Desc|pat;pat|...||" filter into Qt name filters. The default extension is stripped of blanks
 * and a leading dot, and the answer from either path gets it when its last component has none. The
 * handler lives in a function-local static, so setting it affects every later call.
 */
#include "platform/FileDialogs.h"

#include "platform/HeldPress.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <vector>

namespace platform {

namespace {

FileDialogHandler& Handler()
{
    static FileDialogHandler handler;
    return handler;
}

// Strips spaces and tabs at both ends, then one leading dot, so " .kvd" gives "kvd". A lone "."
// gives an empty string, which every caller treats as no extension.
std::string CleanExtension(const std::string& ext)
{
    size_t begin = 0;
    size_t end = ext.size();
    while (begin < end && (ext[begin] == ' ' || ext[begin] == '\t'))
        ++begin;
    while (end > begin && (ext[end - 1] == ' ' || ext[end - 1] == '\t'))
        --end;
    if (begin < end && ext[begin] == '.')
        ++begin;
    return ext.substr(begin, end - begin);
}

// "Desc|pat;pat|Desc|pat||" -> Qt's "Desc (pat pat)". The description is
// kept whole and shown as it is (details hidden); "*.*" meant every file.
QStringList NameFilters(const std::string& filter)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        parts.push_back(current);

    QStringList filters;
    // Parts pair up as description then patterns. A trailing unpaired part is dropped by the loop
    // bound: "A|*.a||" splits into "A", "*.a" and "", which makes one filter.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty())
            break; // the closing "||"
        QStringList patterns;
        for (const QString& p : QString::fromLatin1(parts[i + 1]).split(u';', Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            if (!pattern.isEmpty())
                patterns << (pattern == u"*.*" ? QStringLiteral("*") : pattern);
        }
        // An entry whose patterns are all blank shows every file.
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        // For example, "Data|*.kvd;*.kv2" becomes "Data (*.kvd *.kv2)".
        filters << QString::fromLatin1(parts[i]) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

} // namespace

// The name comes back unchanged when there is no extension to add, when it is empty, or when it
// ends in '/'. Only the part after the last '/' is checked for a dot, so "dir.v1/data" becomes
// "dir.v1/data.kvd" while "data.txt" stays as it is.
std::string ApplyDefaultExtension(const std::string& name, const std::string& defaultExt)
{
    const std::string ext = CleanExtension(defaultExt);
    if (ext.empty() || name.empty() || name.back() == '/')
        return name;
    const size_t slash = name.rfind('/');
    const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    if (last.find('.') != std::string::npos)
        return name;
    return name + "." + ext;
}

void SetFileDialogHandler(FileDialogHandler handler)
{
    // An empty function makes Handler() test false, which brings the real dialog back.
    Handler() = std::move(handler);
}

std::optional<std::string> AskFileName(QWidget* owner, const FileDialogRequest& request)
{
    // Runs before the handler too. over is the owner's window, taken before the releases ran, or
    // null if that window went.
    QWidget* over = EndAllPressesUnder(owner);
    if (Handler()) {
        std::optional<std::string> answer = Handler()(request);
        if (!answer)
            return std::nullopt;
        // A handler's answer gets the same default extension as a real dialog's answer would.
        return ApplyDefaultExtension(*answer, request.defaultExt);
    }

    QFileDialog dialog(over);
    if (!request.title.empty())
        dialog.setWindowTitle(QString::fromLatin1(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (request.open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    const QStringList filters = NameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    const std::string ext = CleanExtension(request.defaultExt);
    // Qt adds this suffix to a typed name that lacks one; ApplyDefaultExtension adds it afterwards
    // only if it is still missing, so it is never doubled.
    if (!ext.empty())
        dialog.setDefaultSuffix(QString::fromLatin1(ext));

    if (!request.initialFile.empty()) {
        // A directory opens the dialog there; a file preselects both its folder and its name.
        const QFileInfo initial(QFile::decodeName(QByteArray::fromStdString(request.initialFile)));
        if (initial.isDir()) {
            dialog.setDirectory(initial.absoluteFilePath());
        } else {
            dialog.setDirectory(initial.absolutePath());
            dialog.selectFile(initial.fileName());
        }
    }

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    // Encoded back with the local file-name encoding, the reverse of the decodeName above.
    return ApplyDefaultExtension(QFile::encodeName(chosen.first()).toStdString(), request.defaultExt);
}

} // namespace platform
