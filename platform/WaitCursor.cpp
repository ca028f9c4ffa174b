/*
 * Keeps a depth count beside Qt's override-cursor stack, so each End undoes one Begin and an
 * unmatched End does nothing.
 */
#include "platform/WaitCursor.h"

#include <QApplication>

namespace platform {

namespace {
int g_depth = 0;
}

void BeginWaitCursor()
{
    ++g_depth;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void EndWaitCursor()
{
    if (g_depth == 0)
        return;
    --g_depth;
    QApplication::restoreOverrideCursor();
}

int WaitCursorDepth() { return g_depth; }

} // namespace platform
