#pragma once
// Control classes the dialog templates build beyond Qt's own: static
// texts and pictures, radio buttons that behave as the programs expect,
// the up-down arrows, the tab control, sorted insertion for lists and
// the whole-line height of list boxes.
#include "platform/HeldPress.h"
#include "platform/Timers.h"

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QStyle;
class QListWidget;
class QTabBar;

namespace platform {

// Static text or picture. Without the notify style it takes no mouse input,
// so presses fall through to the window below (pages test them against
// rectangles of their own). A '&' marks a mnemonic as in button texts
// ("&&" shows one '&'); RawText() is the text as set.
class StaticControl : public QLabel {
    Q_OBJECT
public:
    explicit StaticControl(QWidget* parent = nullptr, bool notify = false);
    void SetRawText(const QString& text);
    const QString& RawText() const { return m_rawText; }
    bool Notifies() const { return m_notify; }

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString m_rawText;
    bool m_notify;
};

// The style of the dialogs' check boxes and radio buttons: the current
// style with the compact indicator (13 x 13 pixels) and the narrow gap to
// the label that the dialog-unit widths of the layouts were made for, so
// a label gets the room its rectangle was meant to give it.
QStyle* CompactIndicatorStyle();

// A radio button that stays checked when clicked again and can be
// unchecked by code (no Qt auto-exclusivity); the dialog keeps its group
// exclusive.
class GroupRadioButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

protected:
    void nextCheckState() override;
};

// The same, drawn as a push button.
class PushRadioButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushRadioButton(QWidget* parent = nullptr);

protected:
    void nextCheckState() override;
};

// Keeps a run of radio buttons exclusive: checking one, by a click or by
// code, unchecks the others; unchecking leaves the rest alone, so a group
// may have none checked.
class RadioGroup : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void Add(QAbstractButton* button);
    std::vector<QAbstractButton*> Buttons() const;

private:
    std::vector<QPointer<QAbstractButton>> m_buttons;
};

// Multi-line edit as in a dialog: Enter goes to the dialog (its default
// button or OK) rather than into the text, Tab moves the focus.
class MultiLineEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Two arrows, no buddy and no position of its own: each press of an arrow
// emits stepped(+1) for the upper arrow, stepped(-1) for the lower one, and
// again at every auto-repeat while the arrow is held under the pointer. The
// repeat runs on the window timers, so a test clock drives it. A box or
// dialog opened meanwhile (a handler refusing the step, say), or a popup,
// ends the press, so the repeat never runs on behind it.
class UpDownControl : public QWidget, public TimerOwner {
    Q_OBJECT
public:
    static constexpr int RepeatDelayMs = 500;
    static constexpr int RepeatIntervalMs = 100;

    explicit UpDownControl(QWidget* parent = nullptr);
    // Up and Down keys in edit then step this control too (null: none).
    void SetArrowKeysEdit(QWidget* edit);
    QWidget* ArrowKeysEdit() const { return m_edit; }

    void OnTimer(int id) override;
    QSize sizeHint() const override;

signals:
    void stepped(int delta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int ArrowAt(const QPoint& pos) const;
    void StopPress();

    int m_pressed = 0;      // +1 upper arrow held, -1 lower, 0 none
    bool m_underPointer = false;
    QPointer<QWidget> m_edit;
    HeldPress m_press{[this] { StopPress(); }};
};

// A tab control: a row of tabs over a framed area that pages cover. Tabs
// show a text or an image of the image list. selChanged() is emitted only
// when the user selects a tab; SetCurSel and insertions are silent.
class TabControl : public QWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);

    // An index past the end appends. Returns the new tab's index.
    int InsertItem(int index, const std::string& text);
    int InsertImageItem(int index, int imageIndex);
    // Image tabs show the entry of their image index (none when out of range).
    void SetImageList(std::vector<QPixmap> images);
    int GetCurSel() const;                  // -1 with no tabs
    int SetCurSel(int index);               // previous selection, -1 when index is out of range
    QRect GetItemRect(int index) const;     // in this control's coordinates; empty when out of range
    int ItemCount() const;
    QTabBar* Bar() const { return m_bar; }

signals:
    void selChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Item {
        bool image;
        int imageIndex;
    };
    void Relayout();
    void RenderImage(int index);

    QTabBar* m_bar;
    std::vector<Item> m_items;
    std::vector<QPixmap> m_images;
    int m_silent = 0;
};

// Adds a text to a drop list or list box: at its sorted place (case
// ignored, after equal texts) when the control was built sorted, else at
// the end. Returns the index it got.
int AddString(QComboBox* box, const std::string& text);
int AddString(QListWidget* list, const std::string& text);
void SetSorted(QWidget* control, bool sorted);
bool IsSorted(const QWidget* control);

// List boxes show whole lines: a box built for height pixels is cut down to
// its frame and the lines of its font that fit in full (one at least).
int ListLineHeight(QListWidget* list);
int WholeLinesHeight(QListWidget* list, int height);
// Remembers the height a list box was built for, so that a later font
// change can fit whole lines of the new font into it again.
void SetListTemplateHeight(QListWidget* list, int height);
void FitWholeLines(QListWidget* list);

} // namespace platform
