#pragma once
// Where the programs keep their settings, and the few file-system checks
// that go with it.
#include <string>

namespace platform {

// The directory that stands for the Windows directory: $A480_WINDIR, else
// $XDG_CONFIG_HOME/kvd-a480, else $HOME/.config/kvd-a480. Not created here;
// the first profile write creates it.
std::string WindowsDirectory();

bool FileExists(const std::string& path);

// Creates the directory and any missing parents; true when it exists after.
bool EnsureDirectory(const std::string& path);

} // namespace platform
