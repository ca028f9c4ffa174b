#pragma once
// Open and save dialogs as the programs ask for them: a filter list in the
// "Description|pattern|...||" form, a default extension and an initial file.
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace platform {

struct FileDialogRequest {
    bool open = true;         // open an existing file; false: save
    std::string title;        // empty: the dialog's own title
    std::string filter;       // "KVD-A480 Data(*.kvd)|*.kvd|All Files (*.*)|*.*||"
    std::string defaultExt;   // " .kvd", ".kvd" or "kvd"
    std::string initialFile;  // preselects directory and name
};

// The chosen path, or nullopt when cancelled. The save dialog asks nothing
// about overwriting; the caller does.
std::optional<std::string> AskFileName(QWidget* owner, const FileDialogRequest& request);

// name with the default extension added when its last component has none.
std::string ApplyDefaultExtension(const std::string& name, const std::string& defaultExt);

// Tests answer the dialogs; an empty handler brings the real dialog back.
using FileDialogHandler = std::function<std::optional<std::string>(const FileDialogRequest&)>;
void SetFileDialogHandler(FileDialogHandler handler);

} // namespace platform
