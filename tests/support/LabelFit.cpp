/*
 * Checks that each control of a built dialog stands where its template places it and that its text
 * fits the room the style gives it. ExpectTemplateTextsFit builds a dialog from a template and
 * hands it to ExpectTextsFit, which pairs template control i with the dialog's control i, checks
 * its geometry (through ExpectWholeLines for list boxes) and measures its text with RoomOf.
 * ExpectListsEveryTemplate counts template definitions in the source tree against a test's list,
 * and TemplateTestName names the parameterised tests. All checks report through non-fatal gtest
 * failures, so one bad control does not hide the rest.
 */
#include "tests/support/LabelFit.h"

#include "platform/Controls.h"
#include "platform/Latin1.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <set>

namespace testsupport {

namespace {

using platform::ControlKind;
using platform::DialogTemplate;

// Where the text of a built control goes, and what it needs there; an empty
// room means the control shows no text of its own.
struct TextRoom {
    // Empty when the control shows no text of its own; ExpectTextsFit then skips it.
    QRect room;
    QSize needed;
    QString text;
};

// The casts are tried in order: label, group box, then any button. Widgets of other kinds give an
// empty TextRoom and are not counted as checked.
TextRoom RoomOf(QWidget* w)
{
    const QFontMetrics fm(w->font());
    QStyle* style = w->style();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty())
            return {};
        // Word-wrapped into the control's width: every line must fit, and
        // the lines must fit its height.
        const QRect room = label->contentsRect();
        // The huge height leaves only the width to break lines, so the returned size is the
        // wrapped text's real height. With TextShowMnemonic, a shortcut ampersand is measured as
        // the underline it becomes rather than as a character.
        const QRect wrapped = fm.boundingRect(QRect(0, 0, room.width(), INT_MAX / 2),
                                              Qt::TextWordWrap | Qt::TextShowMnemonic, label->text());
        return {room, wrapped.size(), label->text()};
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        if (box->title().isEmpty())
            return {};
        // The option is filled as the style would fill it to paint this box, so subControlRect
        // returns the label rectangle the style actually uses.
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = box->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        opt.lineWidth = 1;
        // The label sits inside the frame, which is as wide as the box.
        QRect room = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        // Because the room runs to the box's right edge, the check fails only when the title is
        // longer than the whole box.
        room.setRight(box->rect().right());
        return {room, fm.size(Qt::TextShowMnemonic, box->title()), box->title()};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (button->text().isEmpty())
            return {};
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        // Radio and check buttons are also QAbstractButtons; their contents rectangle already
        // leaves out the indicator, so they must be told apart from push buttons here.
        if (qobject_cast<QRadioButton*>(button))
            element = QStyle::SE_RadioButtonContents;
        else if (qobject_cast<QCheckBox*>(button))
            element = QStyle::SE_CheckBoxContents;
        QRect room = style->subElementRect(element, &opt, button);
        if (element == QStyle::SE_PushButtonContents) {
            // The push button's frame and its margin take their share.
            const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &opt, button);
            // Half the margin comes off each side: a margin of 6 takes 3 pixels from the left and
            // 3 from the right.
            room.adjust(margin / 2, 0, -margin / 2, 0);
        }
        return {room, fm.size(Qt::TextShowMnemonic, button->text()), button->text()};
    }
    return {};
}

} // namespace

int ExpectTextsFit(platform::Dialog& dialog, const DialogTemplate& tpl)
{
    int checked = 0;
    // Control i of the template must be control i of the dialog; a missing control is reported and
    // the loop moves on to the next one.
    for (std::size_t i = 0; i < tpl.controls.size(); ++i) {
        const platform::ControlTemplate& ct = tpl.controls[i];
        QWidget* w = dialog.ControlAt(i);
        if (w == nullptr) {
            ADD_FAILURE() << "control " << i << " was not built";
            continue;
        }
        // The control stands where the template says; a list box is cut
        // down to the lines it shows in full.
        const QRect asked = platform::DialogUnitsToPixels(ct.x, ct.y, ct.cx, ct.cy);
        // List boxes have their position and width checked here and their height in
        // ExpectWholeLines. Pictures and drop lists skip the geometry check, but their text is
        // still measured below.
        if (auto* list = qobject_cast<QListWidget*>(w); list && ct.kind == ControlKind::ListBox) {
            EXPECT_EQ(list->geometry().topLeft(), asked.topLeft()) << "control " << ct.id;
            EXPECT_EQ(list->width(), asked.width()) << "control " << ct.id;
            ExpectWholeLines(list, asked.height(), ct.id);
        } else if (ct.kind != ControlKind::Picture && ct.kind != ControlKind::DropList) {
            EXPECT_EQ(w->geometry(), asked) << "control " << ct.id;
        }
        const TextRoom t = RoomOf(w);
        // Only controls that actually have a text count towards the returned total.
        if (t.room.isEmpty() && t.needed.isEmpty())
            continue;
        ++checked;
        // Width and height must both fit; the message gives the text in Latin-1 with both sizes.
        EXPECT_TRUE(t.needed.width() <= t.room.width() && t.needed.height() <= t.room.height())
            << "control " << ct.id << " \"" << platform::ToLatin1(t.text)
            << "\" needs " << t.needed.width() << " x " << t.needed.height() << " pixels, has " << t.room.width()
            << " x " << t.room.height();
    }
    return checked;
}

void ExpectWholeLines(QListWidget* list, int askedHeight, int id)
{
    // A failed ASSERT here only returns from this function, so the caller's loop carries on.
    ASSERT_NE(list, nullptr) << "list box " << id;
    EXPECT_LE(list->height(), askedHeight) << "list box " << id;
    // Rows of the list's own kind (its font), enough to run past the box.
    const QSignalBlocker quiet(list);
    std::vector<QListWidgetItem*> added;
    const auto addRow = [&] {
        added.push_back(new QListWidgetItem(QStringLiteral("0")));
        list->addItem(added.back());
        list->doItemsLayout();
    };
    // At least one row is needed, because the row height is read from item 0.
    if (list->count() == 0)
        addRow();
    list->doItemsLayout();
    // The scroll position is saved and the view scrolled to the top so that row 0 starts the
    // viewport; the saved value is restored at the end.
    const int saved = list->verticalScrollBar()->value();
    list->scrollToTop();
    const QRect viewport = list->viewport()->rect();
    const int rowHeight = list->visualItemRect(list->item(0)).height();
    ASSERT_GT(rowHeight, 0) << "list box " << id;
    // For example, a 100-pixel viewport with 16-pixel rows needs 100 / 16 + 2 = 8 rows, so at
    // least one row runs past the bottom edge.
    while (list->count() < viewport.height() / rowHeight + 2)
        addRow();

    int whole = 0;
    // Counts the leading rows that lie wholly inside the viewport.
    while (whole < list->count() && viewport.contains(list->visualItemRect(list->item(whole))))
        ++whole;
    EXPECT_GE(whole, 1) << "list box " << id << " shows no whole line";
    if (whole >= 1 && whole < list->count()) {
        const QRect last = list->visualItemRect(list->item(whole - 1));
        const QRect next = list->visualItemRect(list->item(whole));
        EXPECT_EQ(last.bottom(), viewport.bottom())
            << "list box " << id << " cuts a line: rows end at " << last.bottom() << ", the box at " << viewport.bottom();
        // The pixels the box gave up cannot hold the next row.
        EXPECT_GT(next.bottom(), viewport.bottom() + askedHeight - list->height())
            << "list box " << id << " lost a whole line";
    }

    // Only the rows added here are taken out; takeItem hands ownership back, so each is deleted.
    for (QListWidgetItem* item : added)
        delete list->takeItem(list->row(item));
    list->doItemsLayout();
    list->verticalScrollBar()->setValue(saved);
}

int ExpectTemplateTextsFit(const DialogTemplate& tpl)
{
    platform::Dialog dialog(tpl);
    // The dialog is built with no parent; if that fails, the template counts no checked texts.
    if (!dialog.Create(nullptr)) {
        ADD_FAILURE() << "template " << tpl.id << " was not built";
        return 0;
    }
    const int checked = ExpectTextsFit(dialog, tpl);
    dialog.DestroyWindow();
    return checked;
}

void ExpectListsEveryTemplate(const TemplateList& all, std::initializer_list<const char*> folders,
                              const char* listName)
{
    // A template listed twice shrinks the set, so the sizes differ.
    EXPECT_EQ(std::set<const DialogTemplate*>(all.begin(), all.end()).size(), all.size());

    // Matches "static const DialogTemplate name", with or without the platform:: qualifier.
    const QRegularExpression definition(QStringLiteral("static\\s+const\\s+(platform::)?DialogTemplate\\s+\\w+"));
    std::size_t defined = 0;
    QStringList files;
    for (const char* folder : folders) {
        // A480_SOURCE_DIR is a macro naming the source root; every .cpp file below each folder is
        // searched, subfolders included.
        QDirIterator it(QStringLiteral(A480_SOURCE_DIR "/") + QLatin1String(folder), {QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly)) {
                ADD_FAILURE() << file.fileName().toStdString();
                continue;
            }
            // Each file that defines templates is named together with its count, to help find the
            // missing ones when the totals differ.
            const auto n = QString::fromUtf8(file.readAll()).count(definition);
            if (n > 0)
                files << QStringLiteral("%1 (%2)").arg(QFileInfo(file.fileName()).fileName()).arg(n);
            defined += std::size_t(n);
        }
    }
    EXPECT_EQ(all.size(), defined) << "templates defined in: " << files.join(QStringLiteral(", ")).toStdString()
                                   << "; add the missing ones to " << listName;
}

std::string TemplateTestName(const DialogTemplate& tpl)
{
    std::string name = "Template" + std::to_string(tpl.id);
    // Only letters and digits of the caption are kept, and a null caption adds nothing: id 12 with
    // caption "Save As..." gives "Template12SaveAs".
    for (const char* c = tpl.caption; c && *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}

} // namespace testsupport
