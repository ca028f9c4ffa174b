#pragma once
// Every dialog template of the programs in one list: main windows, pages
// and dialogs. Checks that must hold for every window (no label clipped)
// walk it, so a template added anywhere must be added here too.
#include "platform/DialogTemplate.h"

#include <vector>

namespace resources {

const std::vector<const platform::DialogTemplate*>& AllDialogTemplates();

} // namespace resources
