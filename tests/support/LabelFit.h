#pragma once
// No text is clipped on any window: every control of a dialog template is
// built as the windows build it (its font, the style's indicator and
// margins) and the room the style gives its text is compared with the text.
// Each program's tests walk their own list of templates with these checks.
#include "platform/Dialog.h"
#include "platform/DialogTemplate.h"

#include <initializer_list>
#include <string>
#include <vector>

class QListWidget;

namespace testsupport {

using TemplateList = std::vector<const platform::DialogTemplate*>;

// Every control of the built dialog stands where tpl says (a list box cut
// down to the lines it shows in full) and its text fits the room it gets
// (texts set at run time included); returns how many texts were checked.
int ExpectTextsFit(platform::Dialog& dialog, const platform::DialogTemplate& tpl);

// The list box shows whole lines as Qt lays its rows out: the last row
// inside the viewport ends at its bottom edge, and the box, cut down from
// askedHeight pixels, has no room left for one row more. An empty or short
// list is measured with rows added for the while.
void ExpectWholeLines(QListWidget* list, int askedHeight, int id);

// The same for the template as it is built, before any code fills it in.
int ExpectTemplateTextsFit(const platform::DialogTemplate& tpl);

// The list holds each template once, and as many as the .cpp files under
// the folders (paths relative to the source tree) define: one static
// DialogTemplate in each template function.
void ExpectListsEveryTemplate(const TemplateList& all, std::initializer_list<const char*> folders,
                              const char* listName);

// A readable test name: the template's id and its caption's letters.
std::string TemplateTestName(const platform::DialogTemplate& tpl);

} // namespace testsupport
