#pragma once
// The wait cursor over the whole application. Calls nest; an End without
// a matching Begin does nothing.
namespace platform {

void BeginWaitCursor();
void EndWaitCursor();
int WaitCursorDepth();

} // namespace platform
