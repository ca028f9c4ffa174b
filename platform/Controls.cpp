/*
 * Provides the dialog controls declared in the header on top of Qt widgets. Static texts keep the
 * raw text but display it with '&' mnemonics stripped, and a proxy style narrows check and radio
 * indicators. The radio buttons never uncheck on a click, and a RadioGroup keeps them exclusive
 * through their toggled signals. UpDownControl turns presses, held repeats on the window timers,
 * and the arrow keys of a buddy edit into stepped signals. TabControl wraps a QTabBar with a
 * silence counter so only user changes emit, and the list helpers add sorted insertion and
 * whole-line heights.
 */
#include "platform/Controls.h"

#include "platform/Latin1.h"

#include <QComboBox>
#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QStylePainter>
#include <QTabBar>

#include <algorithm>

namespace platform {

// ---------------------------------------------------------------- statics

namespace {

// Each '&' is dropped and the character after it is kept, while "&&" yields one '&'. For example,
// "&File" gives "File", "A&&B" gives "A&B", and a trailing '&' vanishes.
QString WithoutMnemonics(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
                shown += QLatin1Char('&');
            ++i;
            if (i < text.size() && text[i] != QLatin1Char('&'))
                shown += text[i];
            continue;
        }
        shown += text[i];
    }
    return shown;
}

} // namespace

StaticControl::StaticControl(QWidget* parent, bool notify) : QLabel(parent), m_notify(notify)
{
    setTextFormat(Qt::PlainText);
    // Without notify, presses pass through to the parent window, so pages can hit-test the label's
    // rectangle themselves.
    setAttribute(Qt::WA_TransparentForMouseEvents, !notify);
}

void StaticControl::SetRawText(const QString& text)
{
    m_rawText = text;
    setText(WithoutMnemonics(text));
}

void StaticControl::mousePressEvent(QMouseEvent* event)
{
    // Only a left click emits, and only with notify; other buttons get QLabel's usual handling.
    if (m_notify && event->button() == Qt::LeftButton) {
        event->accept();
        emit clicked();
        return;
    }
    QLabel::mousePressEvent(event);
}

void StaticControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_notify && event->button() == Qt::LeftButton) {
        event->accept();
        emit doubleClicked();
        return;
    }
    QLabel::mouseDoubleClickEvent(event);
}

// ---------------------------------------------------------------- radios

namespace {

class IndicatorProxyStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    static constexpr int IndicatorSize = 13;
    static constexpr int LabelSpacing = 3;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return IndicatorSize;
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
            return LabelSpacing;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

} // namespace

QStyle* CompactIndicatorStyle()
{
    // Parented to the application, so it lives as long as any widget using it.
    static QPointer<IndicatorProxyStyle> style;
    if (!style) {
        // Over a style of the application's own kind, which the proxy owns.
        style = new IndicatorProxyStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

void GroupRadioButton::nextCheckState()
{
    // A click on a checked button changes nothing, so a click never unchecks; code can still call
    // setChecked(false).
    if (!isChecked())
        setChecked(true);
}

PushRadioButton::PushRadioButton(QWidget* parent) : QPushButton(parent)
{
    setCheckable(true);
    setAutoDefault(false);
}

void PushRadioButton::nextCheckState()
{
    if (!isChecked())
        setChecked(true);
}

void RadioGroup::Add(QAbstractButton* button)
{
    // The QPointer lets a destroyed button be skipped, both in the lambda and in the loop over the
    // group.
    QPointer<QAbstractButton> added(button);
    m_buttons.push_back(added);
    connect(button, &QAbstractButton::toggled, this, [this, added](bool on) {
        if (!on || !added)
            return;
        // Unchecking the others fires their toggled(false), which returns at once, so the handlers
        // do not recurse.
        for (const QPointer<QAbstractButton>& other : m_buttons)
            if (other && other != added && other->isChecked())
                other->setChecked(false);
    });
}

std::vector<QAbstractButton*> RadioGroup::Buttons() const
{
    std::vector<QAbstractButton*> buttons;
    // Destroyed buttons stay in m_buttons as null entries and are filtered out only here.
    for (const QPointer<QAbstractButton>& b : m_buttons)
        if (b)
            buttons.push_back(b);
    return buttons;
}

// ---------------------------------------------------------------- multi-line edit

MultiLineEdit::MultiLineEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

void MultiLineEdit::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Enter inserts a newline, unless the edit is read-only, and the key is consumed either
    // way. Plain Enter is ignored so it propagates to the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (event->modifiers() & Qt::ControlModifier) {
            if (!isReadOnly())
                insertPlainText(QStringLiteral("\n"));
            event->accept();
            return;
        }
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------- up-down

namespace {
// The timer id is local to this control's own timers.
constexpr int RepeatTimer = 1;
}

UpDownControl::UpDownControl(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QSize UpDownControl::sizeHint() const { return QSize(16, 24); }

void UpDownControl::SetArrowKeysEdit(QWidget* edit)
{
    // The filter is moved, so an edit set earlier no longer steps this control.
    if (m_edit)
        m_edit->removeEventFilter(this);
    m_edit = edit;
    if (m_edit)
        m_edit->installEventFilter(this);
}

int UpDownControl::ArrowAt(const QPoint& pos) const
{
    if (!rect().contains(pos))
        return 0;
    // With a height of 24, y values 0 to 11 give +1 and 12 to 23 give -1; any point outside the
    // rectangle gives 0.
    return pos.y() < height() / 2 ? +1 : -1;
}

void UpDownControl::StopPress()
{
    m_press.End();
    KillTimer(RepeatTimer);
    // Only a live press resets state and repaints, so extra calls just end the press and kill the
    // timer again.
    if (m_pressed != 0) {
        m_pressed = 0;
        m_underPointer = false;
        update();
    }
}

void UpDownControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    const int arrow = ArrowAt(event->position().toPoint());
    if (arrow == 0)
        return;
    m_pressed = arrow;
    m_underPointer = true;
    update();
    m_press.Begin(this);
    // The first repeat comes after RepeatDelayMs, which is 500.
    SetTimer(RepeatTimer, RepeatDelayMs);
    // Last: the handler may take this control's window away, or open a box,
    // which ends the press before it repeats.
    emit stepped(arrow);
}

// A double click is two presses here, each one a step.
void UpDownControl::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void UpDownControl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed == 0)
        return;
    // Dragging off the pressed arrow keeps the press but raises the drawn arrow and pauses the
    // steps; coming back resumes them.
    const bool under = ArrowAt(event->position().toPoint()) == m_pressed;
    if (under != m_underPointer) {
        m_underPointer = under;
        update();
    }
}

void UpDownControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        StopPress();
}

void UpDownControl::changeEvent(QEvent* event)
{
    // Disabling the control ends a held press so the timer cannot step a control that is switched
    // off; hiding does the same.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        StopPress();
    QWidget::changeEvent(event);
}

void UpDownControl::hideEvent(QHideEvent* event)
{
    StopPress();
    QWidget::hideEvent(event);
}

void UpDownControl::OnTimer(int id)
{
    if (id != RepeatTimer)
        return;
    // A tick with no press left only stops the timer.
    if (m_pressed == 0) {
        KillTimer(RepeatTimer);
        return;
    }
    // After the first delay the repeat runs at its own, shorter period.
    SetTimer(RepeatTimer, RepeatIntervalMs);
    // The timer keeps ticking at RepeatIntervalMs while the pointer is off the arrow, but emits
    // nothing.
    if (m_underPointer)
        emit stepped(m_pressed);
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event)
{
    // Up and Down in the buddy edit become steps and are consumed, so the edit never sees them;
    // this happens only while the control is enabled.
    if (watched == m_edit && event->type() == QEvent::KeyPress && isEnabled()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            emit stepped(key->key() == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDownControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The upper arrow gets the floor of half the height and the lower one the rest, so a height of
    // 25 gives 12 and 13.
    const int upperHeight = height() / 2;
    for (int arrow : {+1, -1}) {
        const QRect r = arrow > 0 ? QRect(0, 0, width(), upperHeight)
                                  : QRect(0, upperHeight, width(), height() - upperHeight);
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = r;
        // An arrow is drawn sunken only while it is held and the pointer is over it.
        const bool down = m_pressed == arrow && m_underPointer;
        button.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
        QStyleOption glyph;
        glyph.initFrom(this);
        glyph.rect = r.adjusted(2, 1, -2, -1);
        style()->drawPrimitive(arrow > 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                               &glyph, &painter, this);
    }
}

// ---------------------------------------------------------------- tab control

namespace {

// The wheel does not flip tabs: a page would change under the pointer.
class TabRow : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

} // namespace

TabControl::TabControl(QWidget* parent) : QWidget(parent), m_bar(new TabRow(this))
{
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    m_bar->setElideMode(Qt::ElideNone);
    setFocusPolicy(Qt::TabFocus);
    // Tab focus lands on the bar, which handles the keyboard switching of tabs.
    setFocusProxy(m_bar);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int) {
        // m_silent counts code-driven changes, including the current change that inserting a first
        // tab causes, so only user selections emit; being a counter, it nests.
        if (m_silent == 0)
            emit selChanged();
    });
    Relayout();
}

int TabControl::InsertItem(int index, const std::string& text)
{
    // The index is clamped, so -5 becomes 0 and 99 with three tabs becomes 3, which appends.
    // m_items is inserted at the same index to stay parallel to the bar's tabs.
    const int at = std::clamp(index, 0, ItemCount());
    ++m_silent;
    m_bar->insertTab(at, FromLatin1(text));
    --m_silent;
    m_items.insert(m_items.begin() + at, Item{false, -1});
    Relayout();
    return at;
}

int TabControl::InsertImageItem(int index, int imageIndex)
{
    const int at = std::clamp(index, 0, ItemCount());
    ++m_silent;
    m_bar->insertTab(at, QString());
    --m_silent;
    m_items.insert(m_items.begin() + at, Item{true, imageIndex});
    RenderImage(at);
    Relayout();
    return at;
}

void TabControl::SetImageList(std::vector<QPixmap> images)
{
    m_images = std::move(images);
    // The icon size is the largest width and the largest height over all images, so 16x12 and
    // 12x16 give 16x16. An empty list leaves the bar's icon size unchanged.
    QSize iconSize(0, 0);
    for (const QPixmap& p : m_images)
        iconSize = iconSize.expandedTo(p.size());
    if (!iconSize.isEmpty())
        m_bar->setIconSize(iconSize);
    // Image tabs are re-rendered against the new list, so indices now in or out of range gain or
    // lose their icons.
    for (int i = 0; i < ItemCount(); ++i)
        if (m_items[static_cast<std::size_t>(i)].image)
            RenderImage(i);
    Relayout();
}

void TabControl::RenderImage(int index)
{
    const Item& item = m_items[static_cast<std::size_t>(index)];
    if (item.imageIndex >= 0 && item.imageIndex < static_cast<int>(m_images.size()))
        m_bar->setTabIcon(index, QIcon(m_images[static_cast<std::size_t>(item.imageIndex)]));
    else
        m_bar->setTabIcon(index, QIcon());
}

int TabControl::GetCurSel() const { return m_bar->currentIndex(); }

int TabControl::SetCurSel(int index)
{
    // An out-of-range index changes nothing and reports -1.
    if (index < 0 || index >= ItemCount())
        return -1;
    const int previous = m_bar->currentIndex();
    ++m_silent;
    m_bar->setCurrentIndex(index);
    --m_silent;
    return previous;
}

QRect TabControl::GetItemRect(int index) const
{
    if (index < 0 || index >= ItemCount())
        return QRect();
    // tabRect is in bar coordinates and is shifted into this control's coordinates.
    return m_bar->tabRect(index).translated(m_bar->pos());
}

int TabControl::ItemCount() const { return m_bar->count(); }

void TabControl::Relayout()
{
    // The bar spans the full width at the top at its preferred height; paintEvent frames the area
    // below it.
    m_bar->setGeometry(0, 0, width(), m_bar->sizeHint().height());
}

void TabControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

void TabControl::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    // The frame starts overlap pixels above the bar's bottom so the tabs join it. For example, a
    // bar height of 22 with an overlap of 2 puts the frame top at 20, never above 0.
    const int top = std::max(0, m_bar->height() - overlap);
    frame.rect = QRect(0, top, width(), height() - top);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = m_bar->size();
    frame.tabBarRect = QRect(QPoint(0, 0), m_bar->size());
    // The selected tab's rectangle lets the style leave the frame line open beneath it.
    frame.selectedTabRect = GetCurSel() >= 0 ? GetItemRect(GetCurSel()) : QRect();
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

// ---------------------------------------------------------------- sorted lists

namespace {
const char* const SortedProperty = "platformSorted";

template <class Text>
int SortedPlace(int count, const QString& text, Text itemText)
{
    // The first item greater than text, ignoring case, sets the place. With "apple", "Banana",
    // "cherry", adding "banana" goes to index 2, after its equal.
    for (int i = 0; i < count; ++i)
        if (QString::compare(itemText(i), text, Qt::CaseInsensitive) > 0)
            return i;
    return count;
}
} // namespace

void SetSorted(QWidget* control, bool sorted)
{
    if (control)
        control->setProperty(SortedProperty, sorted);
}

bool IsSorted(const QWidget* control)
{
    // A null control or one never marked reads as unsorted.
    return control && control->property(SortedProperty).toBool();
}

int AddString(QComboBox* box, const std::string& text)
{
    // A null control gets -1 and nothing is added.
    if (!box)
        return -1;
    const QString item = FromLatin1(text);
    const int at = IsSorted(box) ? SortedPlace(box->count(), item, [box](int i) { return box->itemText(i); })
                                 : box->count();
    box->insertItem(at, item);
    return at;
}

int AddString(QListWidget* list, const std::string& text)
{
    if (!list)
        return -1;
    const QString item = FromLatin1(text);
    const int at = IsSorted(list)
                       ? SortedPlace(list->count(), item, [list](int i) { return list->item(i)->text(); })
                       : list->count();
    list->insertItem(at, item);
    return at;
}

// ---------------------------------------------------------------- list boxes

int ListLineHeight(QListWidget* list)
{
    if (!list)
        return 0;
    if (list->count() > 0)
        return list->sizeHintForRow(0);
    // An empty list measures a line of its font with a line of its own.
    const QSignalBlocker quiet(list);
    list->addItem(QStringLiteral("0"));
    const int line = list->sizeHintForRow(0);
    delete list->takeItem(0);
    return line;
}

int WholeLinesHeight(QListWidget* list, int height)
{
    const int line = ListLineHeight(list);
    // With no measurable line, which includes a null list, the height comes back unchanged.
    if (line <= 0)
        return height;
    const int frame = 2 * list->frameWidth();
    // With a height of 100, a frame of 2 and a line of 16, this gives (100-2)/16 = 6 lines, so 98.
    // A height below one line still counts 1 line, but the min then returns the height itself.
    const int lines = std::max(1, (height - frame) / line);
    return std::min(height, frame + lines * line);
}

namespace {
constexpr char ListTemplateHeight[] = "a480ListTemplateHeight";
} // namespace

void SetListTemplateHeight(QListWidget* list, int height)
{
    if (list)
        list->setProperty(ListTemplateHeight, height);
}

void FitWholeLines(QListWidget* list)
{
    if (!list)
        return;
    const int height = list->property(ListTemplateHeight).toInt();
    // Only a list with a remembered height above 0 is refitted; its width is kept.
    if (height > 0)
        list->resize(list->width(), WholeLinesHeight(list, height));
}

} // namespace platform
