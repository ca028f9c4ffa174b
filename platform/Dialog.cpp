/*
 * Builds dialog windows from a DialogTemplate on top of QDialog and runs them modally, modelessly
 * or as child pages. The C++ object lives long, while its window (a client widget holding the
 * controls) is made by BuildWindow and removed by TearDownWindow. DoModal, Create and ShowModeless
 * each parent the window, build it, run OnInitDialog and focus the first control. The flags
 * m_created, m_ended and m_inExec carry the state between these calls and EndDialog. When a
 * process-wide ModalHandler is set, it replaces exec so a run can be driven without blocking. Text
 * access switches on the widget type and converts Latin-1.
 */
#include "platform/Dialog.h"

#include "platform/Controls.h"
#include "platform/Drawing.h"
#include "platform/Fonts.h"
#include "platform/HeldPress.h"
#include "platform/Latin1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace platform {

namespace {

ModalHandler& Handler()
{
    // A function-local static, built on first use; an empty std::function makes DoModal fall back
    // to exec.
    static ModalHandler handler;
    return handler;
}

// Counts the handler-driven runs whose handler returned with the dialog still running.
int g_unendedModalRuns = 0;

// On a missing image this returns a null icon and leaves *size untouched; *size is written only on
// success.
QIcon IconFor(int imageId, QSize* size)
{
    const QImage image = LoadImageResource(imageId);
    if (image.isNull())
        return QIcon();
    *size = image.size();
    return QIcon(QPixmap::fromImage(image));
}

// Text or, with StIcon, the picture imageId on a button.
void SetButtonFace(QAbstractButton* button, const ControlTemplate& ct)
{
    // With StIcon the text is never used, so a missing image leaves the button blank.
    if (ct.style & StIcon) {
        QSize size;
        const QIcon icon = IconFor(ct.imageId, &size);
        if (!icon.isNull()) {
            button->setIcon(icon);
            button->setIconSize(size);
        }
        return;
    }
    button->setText(ct.text ? QString::fromLatin1(ct.text) : QString());
}

} // namespace

void SetModalHandler(ModalHandler handler) { Handler() = std::move(handler); }
int UnendedModalRuns() { return g_unendedModalRuns; }

Dialog::Dialog(const DialogTemplate& tpl, QWidget* parent)
    : QDialog(nullptr), m_template(tpl), m_owner(parent)
{
    // The window is not a Qt child of parent: the object's life is the
    // program's (a member or a local), not its parent window's.
    if (m_template.caption)
        setWindowTitle(QString::fromLatin1(m_template.caption));
    // A null font name or a point size of zero or less falls back to the defaults shown.
    setFont(DialogFont(m_template.font ? m_template.font : "MS Sans Serif",
                       m_template.pointSize > 0 ? m_template.pointSize : 8));
}

Dialog::~Dialog()
{
    // The teardown is immediate, not deferred, because the object itself is going away.
    if (m_created) {
        KillAllTimers();
        TearDownWindow(false);
    }
    // Dialog objects living elsewhere must not be deleted with this window.
    for (Dialog* child : findChildren<Dialog*>())
        child->setParent(nullptr);
    // Bound widgets are owned elsewhere; any that still has a parent is detached here.
    for (auto& bound : m_bound)
        if (bound.second && bound.second->parent())
            bound.second->setParent(nullptr);
}

// ---------------------------------------------------------------- life cycle

void Dialog::PrepareTopLevel(QWidget* ownerWindow)
{
    // CustomizeWindowHint limits the title bar to the hints listed, so the close box appears only
    // without DsNoCloseBox.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::WindowSystemMenuHint;
    if (!(m_template.style & DsNoCloseBox))
        flags |= Qt::WindowCloseButtonHint;
    if (m_template.style & DsMinimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    // Reparenting with window flags makes this a top-level window over ownerWindow; m_child false
    // makes SizeWindow fix the size.
    setParent(ownerWindow, flags);
    m_child = false;
}

int Dialog::DoModal()
{
    // A window that already exists (from Create or ShowModeless) cannot also be run modally.
    if (m_created)
        return -1;
    // A release may rebuild the page this dialog or its owner belongs to.
    QPointer<Dialog> self(this);
    // Ending presses may run release handlers that delete this object; the QPointer shows that.
    // The widget returned becomes the owner window.
    QWidget* over = EndAllPressesUnder(m_owner);
    if (!self)
        return IdCancel;
    PrepareTopLevel(over);
    BuildWindow();
    // OnInitDialog may call EndDialog itself; the run is then skipped and the window is torn down
    // at once with that code.
    if (OnInitDialog() && !m_ended)
        FocusFirstControl();

    if (!m_ended) {
        // The handler is copied, so it stays alive even if it replaces itself through
        // SetModalHandler.
        if (ModalHandler handler = Handler()) {
            show();
            handler(*this);
            if (!self)
                return IdCancel;
            if (!m_ended) {
                // A handler that leaves the dialog open is counted, and the dialog is ended with
                // IdCancel, which also stops its timers.
                ++g_unendedModalRuns;
                EndDialog(IdCancel);
            }
        } else {
            // With m_inExec set, EndDialog calls done(), which makes exec return.
            m_inExec = true;
            exec();
            // The dialog may be deleted from inside its own event loop; the object is not touched
            // again then.
            if (!self)
                return IdCancel;
            m_inExec = false;
            if (!m_ended) {
                // Hidden by other means than EndDialog.
                m_result = IdCancel;
                m_ended = true;
                // Same effect as EndDialog, except hide and done, which are not needed once exec
                // has returned.
                KillAllTimers();
            }
        }
    }
    hide();
    TearDownWindow(false);
    // Detached from the owner, so destroying the owner window does not delete this long-lived
    // object.
    setParent(nullptr, windowFlags());
    return m_result;
}

bool Dialog::Create(QWidget* parent)
{
    if (m_created)
        return false;
    // Page inside parent: plain widget flags at the parent's origin, resized rather than fixed by
    // SizeWindow.
    if (parent) {
        setParent(parent, Qt::Widget);
        move(0, 0);
        m_child = true;
    } else {
        PrepareTopLevel(OwnerWindow());
    }
    BuildWindow();
    if (OnInitDialog() && !m_ended)
        FocusFirstControl();
    // Create still returns true when OnInitDialog ended the dialog; the window then exists but
    // stays hidden.
    if (!m_ended)
        show();
    return true;
}

void Dialog::ShowModeless()
{
    // Only the first call builds; later calls show and raise the existing window, keeping the
    // controls' contents.
    if (!m_created) {
        PrepareTopLevel(OwnerWindow());
        BuildWindow();
        if (OnInitDialog() && !m_ended)
            FocusFirstControl();
        // Ended during OnInitDialog: the window stays created but is not shown.
        if (m_ended)
            return;
    }
    // A window hidden earlier by EndDialog counts as running again.
    m_ended = false;
    show();
    raise();
    activateWindow();
}

void Dialog::DestroyWindow()
{
    if (!m_created)
        return;
    // Inside exec the modal loop is ended first, so DoModal returns IdCancel.
    if (m_inExec)
        EndDialog(IdCancel);
    KillAllTimers();
    hide();
    // Deferred: this may run inside a handler of one of the controls.
    TearDownWindow(true);
    // Detached as in DoModal, keeping the object alive past its owner.
    setParent(nullptr, windowFlags());
}

void Dialog::EndDialog(int code)
{
    m_result = code;
    m_ended = true;
    KillAllTimers();
    // Inside exec, done() ends the loop. Otherwise (a modeless window or a handler-driven run) the
    // window only hides, and DoModal tears it down afterwards.
    if (m_inExec)
        QDialog::done(code);
    else
        hide();
}

bool Dialog::OnInitDialog() { return true; }
void Dialog::OnOK() { EndDialog(IdOk); }
void Dialog::OnCancel() { EndDialog(IdCancel); }
void Dialog::OnClose() { OnCancel(); }

// Qt's own accept and reject paths reach the overridable handlers too, so they close nothing
// unless EndDialog is called.
void Dialog::accept() { OnOK(); }
void Dialog::reject() { OnCancel(); }

// ---------------------------------------------------------------- building

QSize Dialog::ClientSize() const
{
    // Example: cx 200, cy 100 gives 300 x 163 pixels (162.5 rounds up).
    return DialogUnitsToPixels(0, 0, m_template.cx, m_template.cy).size();
}

int Dialog::MenuHeight(int width) const
{
    if (!m_menuWidget)
        return 0;
    // A non-positive height-for-width result falls back to the bar's size hint.
    const int h = m_menuWidget->heightForWidth(width);
    return h > 0 ? h : m_menuWidget->sizeHint().height();
}

void Dialog::SizeWindow()
{
    const QSize client = ClientSize();
    const QSize total(client.width(), client.height() + MenuHeight(client.width()));
    // A page drops any fixed size left from an earlier top-level run before resizing; a top-level
    // window gets a fixed size and cannot be resized.
    if (m_child) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(total);
    } else {
        setFixedSize(total);
    }
    // Lays out at once; resizeEvent repeats it on later size changes.
    LayoutChrome();
}

void Dialog::LayoutChrome()
{
    const int menuHeight = MenuHeight(width());
    if (m_menuWidget)
        m_menuWidget->setGeometry(0, 0, width(), menuHeight);
    if (m_client)
        m_client->setGeometry(0, menuHeight, width(), std::max(0, height() - menuHeight));
}

void Dialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutChrome();
}

void Dialog::BuildWindow()
{
    // Each build starts a new run with result 0, so Result reads the new run's code.
    m_ended = false;
    m_result = 0;
    // A new client widget per build; TearDownWindow deletes it with all controls built into it.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    // Sized before any control is built, so the client area already covers the template's size.
    SizeWindow();

    RadioGroup* group = nullptr;
    // group is passed by reference through each BuildControl call, so consecutive radio buttons
    // share one RadioGroup until a control with StGroup resets it.
    for (std::size_t i = 0; i < m_template.controls.size(); ++i) {
        const ControlTemplate& ct = m_template.controls[i];
        QWidget* w = BuildControl(ct, i, group);
        // Pushed in template order, so m_controls[i] always matches template control i for
        // ControlAt.
        m_controls.push_back(Control{ct.id, w});
    }
    m_created = true;
    m_client->show();
}

QWidget* Dialog::BuildControl(const ControlTemplate& ct, std::size_t index, RadioGroup*& group)
{
    // A control with the group style ends the run of radio buttons before it.
    if (ct.style & StGroup)
        group = nullptr;

    QRect rect = DialogUnitsToPixels(ct.x, ct.y, ct.cx, ct.cy);
    const QString text = ct.text ? QString::fromLatin1(ct.text) : QString();
    QWidget* w = nullptr;

    // An entry whose widget has been deleted reads as null through its QPointer and is skipped.
    QWidget* bound = nullptr;
    for (auto& b : m_bound)
        if (b.first == ct.id && b.second)
            bound = b.second;

    if (bound) {
        // A bound widget replaces the template's kind, but it still gets the template rectangle,
        // the disabled and hidden styles and, for a radio entry, a place in the group.
        bound->setParent(m_client);
        w = bound;
    } else {
        switch (ct.kind) {
        case ControlKind::Text: {
            auto* label = new StaticControl(m_client, (ct.style & StNotify) != 0);
            label->SetRawText(text);
            label->setWordWrap(true);
            // StCenter takes precedence when both StCenter and StRight are set.
            Qt::Alignment align = Qt::AlignLeft;
            if (ct.style & StCenter)
                align = Qt::AlignHCenter;
            else if (ct.style & StRight)
                align = Qt::AlignRight;
            label->setAlignment(align | Qt::AlignTop);
            w = label;
            break;
        }
        case ControlKind::Picture: {
            auto* picture = new StaticControl(m_client, (ct.style & StNotify) != 0);
            // StIcon selects the icon loader; a missing image leaves the picture empty at its
            // template rectangle.
            const QImage image = (ct.style & StIcon) ? LoadIconResource(ct.imageId) : LoadImageResource(ct.imageId);
            if (!image.isNull()) {
                picture->setPixmap(QPixmap::fromImage(image));
                // A picture sizes itself to its image unless it centres it.
                if (!(ct.style & StCenter))
                    rect.setSize(image.size());
            }
            picture->setAlignment((ct.style & StCenter) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop));
            w = picture;
            break;
        }
        case ControlKind::GroupBox: {
            auto* box = new QGroupBox(text, m_client);
            // Clicks pass through the box to whatever lies under it.
            box->setAttribute(Qt::WA_TransparentForMouseEvents);
            w = box;
            break;
        }
        case ControlKind::EtchedFrame:
        case ControlKind::EtchedHorz:
        case ControlKind::EtchedVert: {
            auto* frame = new QFrame(m_client);
            frame->setFrameShape(ct.kind == ControlKind::EtchedFrame  ? QFrame::Box
                                 : ct.kind == ControlKind::EtchedHorz ? QFrame::HLine
                                                                      : QFrame::VLine);
            frame->setFrameShadow(QFrame::Sunken);
            frame->setAttribute(Qt::WA_TransparentForMouseEvents);
            w = frame;
            break;
        }
        case ControlKind::PushButton: {
            auto* button = new QPushButton(m_client);
            SetButtonFace(button, ct);
            // Several buttons may show as default, but only the first StDefault one is clicked by
            // Enter.
            if (ct.style & StDefault) {
                button->setDefault(true);
                if (!m_defaultButton)
                    m_defaultButton = button;
            }
            // Only the IdOk and IdCancel buttons are wired here; other clicks are left to the
            // program.
            if (ct.id == IdOk)
                connect(button, &QPushButton::clicked, this, [this] { OnOK(); });
            else if (ct.id == IdCancel)
                connect(button, &QPushButton::clicked, this, [this] { OnCancel(); });
            w = button;
            break;
        }
        case ControlKind::CheckBox: {
            QAbstractButton* button = nullptr;
            if (ct.style & StPushLike) {
                auto* push = new QPushButton(m_client);
                push->setCheckable(true);
                // Not auto-default, so focusing it never makes it Enter's target.
                push->setAutoDefault(false);
                button = push;
            } else {
                button = new QCheckBox(m_client);
                button->setStyle(CompactIndicatorStyle());
            }
            SetButtonFace(button, ct);
            w = button;
            break;
        }
        case ControlKind::RadioButton: {
            QAbstractButton* button = nullptr;
            if (ct.style & StPushLike) {
                button = new PushRadioButton(m_client);
            } else {
                auto* radio = new GroupRadioButton(m_client);
                // Exclusivity comes from RadioGroup instead of Qt, so it follows StGroup runs
                // rather than the shared parent.
                radio->setAutoExclusive(false);
                radio->setStyle(CompactIndicatorStyle());
                button = radio;
            }
            SetButtonFace(button, ct);
            w = button;
            break;
        }
        case ControlKind::Edit: {
            if (ct.style & StMultiLine) {
                auto* edit = new MultiLineEdit(m_client);
                edit->setReadOnly((ct.style & StReadOnly) != 0);
                edit->setVerticalScrollBarPolicy((ct.style & StVScroll) ? Qt::ScrollBarAlwaysOn
                                                                         : Qt::ScrollBarAlwaysOff);
                edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
                if (ct.text)
                    edit->setPlainText(FromLatin1(ct.text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
                w = edit;
            } else {
                auto* edit = new QLineEdit(m_client);
                edit->setReadOnly((ct.style & StReadOnly) != 0);
                Qt::Alignment align = Qt::AlignLeft;
                // Edits use StCenterEdit for centring; StCenter has no effect on them.
                if (ct.style & StCenterEdit)
                    align = Qt::AlignHCenter;
                else if (ct.style & StRight)
                    align = Qt::AlignRight;
                edit->setAlignment(align | Qt::AlignVCenter);
                if (ct.text)
                    edit->setText(text);
                w = edit;
            }
            break;
        }
        case ControlKind::DropList: {
            auto* box = new QComboBox(m_client);
            box->setEditable(false);
            SetSorted(box, (ct.style & StSorted) != 0);
            // The template height is the opened list's; the closed box keeps
            // the height its font gives it, whatever the code moves it to.
            const int closed = box->sizeHint().height();
            // A fixed height, so later setGeometry calls keep the closed height.
            box->setFixedHeight(closed);
            rect.setHeight(closed);
            w = box;
            break;
        }
        case ControlKind::ListBox: {
            auto* list = new QListWidget(m_client);
            list->setSelectionMode((ct.style & StExtendedSel) ? QAbstractItemView::ExtendedSelection
                                                              : QAbstractItemView::SingleSelection);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            SetSorted(list, (ct.style & StSorted) != 0);
            SetListTemplateHeight(list, rect.height());
            // The template height is recorded first, then the rectangle is trimmed to the height
            // that WholeLinesHeight gives for it.
            rect.setHeight(WholeLinesHeight(list, rect.height()));
            w = list;
            break;
        }
        case ControlKind::UpDown: {
            auto* spin = new UpDownControl(m_client);
            // The edit must be the control directly before this one in the template.
            // m_controls.back() is that control, since controls are pushed in order.
            if ((ct.style & StArrowKeys) && index > 0
                && m_template.controls[index - 1].kind == ControlKind::Edit && !m_controls.empty())
                spin->SetArrowKeysEdit(m_controls.back().widget);
            w = spin;
            break;
        }
        case ControlKind::Tab:
            w = new TabControl(m_client);
            break;
        }
    }

    // Only radio entries join the group; other controls do not break a run unless they carry
    // StGroup. The first radio after a reset starts a new group.
    if (auto* button = qobject_cast<QAbstractButton*>(w); button && ct.kind == ControlKind::RadioButton) {
        if (!group)
            group = new RadioGroup(m_client);
        group->Add(button);
    }

    // The rectangle may have been changed above for pictures, drop lists and list boxes.
    w->setGeometry(rect);
    w->setEnabled(!(ct.style & StDisabled));
    w->setVisible(!(ct.style & StHidden));
    return w;
}

void Dialog::BindControl(int id, QWidget* control)
{
    // One entry per id: binding again replaces the widget, and binding null makes the template
    // control be built again. It takes effect at the next build.
    for (auto& b : m_bound)
        if (b.first == id) {
            b.second = control;
            return;
        }
    m_bound.emplace_back(id, control);
}

void Dialog::TearDownWindow(bool deferDelete)
{
    if (QWidget* old = m_client) {
        // Cleared first, so Client returns null from here on, even to code reached during the
        // teardown.
        m_client = nullptr;
        // Dialog objects shown inside (pages) lose their windows, not their lives.
        for (Dialog* child : old->findChildren<Dialog*>()) {
            // The guard is checked again after each step, because destroying a page's window may
            // run code that deletes it.
            QPointer<Dialog> guard(child);
            if (guard && guard->m_created)
                guard->DestroyWindow();
            if (guard && guard->parent())
                guard->setParent(nullptr, guard->windowFlags());
        }
        // Bound widgets leave the client before it is deleted, so they survive.
        for (auto& b : m_bound)
            if (b.second && b.second->parent() == old) {
                b.second->hide();
                b.second->setParent(nullptr);
            }
        old->hide();
        // Whatever is still queued for the old controls must not reach the program.
        for (QObject* o : old->findChildren<QObject*>())
            o->blockSignals(true);
        // Deferred when running inside a control's handler. The client is detached first so
        // nothing finds it before the deletion.
        if (deferDelete) {
            old->setParent(nullptr);
            old->deleteLater();
        } else {
            delete old;
        }
    }
    // Control lookups return null until the next build.
    m_controls.clear();
    m_defaultButton = nullptr;
    m_created = false;
}

void Dialog::FocusFirstControl()
{
    for (const Control& c : m_controls) {
        QWidget* w = c.widget;
        // Template order; the first visible, enabled, tab-focusable control wins. If none
        // qualifies, the focus is left alone.
        if (w && !w->isHidden() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// ---------------------------------------------------------------- menu

void Dialog::SetMenuBar(MenuBar* menu)
{
    // The previous bar is detached, not deleted: it is either owned elsewhere or still held by
    // m_ownedMenu.
    if (m_menuWidget && m_menuWidget->parent() == this) {
        m_menuWidget->hide();
        m_menuWidget->setParent(nullptr);
    }
    m_menu = menu;
    m_menuWidget = menu ? menu->Widget() : nullptr;
    if (m_menuWidget) {
        m_menuWidget->setParent(this);
        m_menuWidget->show();
    }
    // Before the window exists, BuildWindow's SizeWindow accounts for the bar.
    if (m_created)
        SizeWindow();
}

MenuBar* Dialog::SetMenu(const std::vector<MenuItemTemplate>& items)
{
    auto menu = std::make_unique<MenuBar>(items);
    SetMenuBar(menu.get());
    // The previous owned bar is destroyed only here, after its widget has been detached by
    // SetMenuBar.
    m_ownedMenu = std::move(menu);
    return m_menu;
}

// ---------------------------------------------------------------- keys

void Dialog::PressEnter()
{
    if (m_defaultButton) {
        // A disabled default button makes Enter do nothing.
        if (m_defaultButton->isEnabled())
            m_defaultButton->click();
        return;
    }
    // Without a default button, Enter goes straight to OnOK.
    OnOK();
}

void Dialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        PressEnter();
        return;
    case Qt::Key_Escape:
        event->accept();
        OnCancel();
        return;
    default:
        // QWidget's handler, not QDialog's, so QDialog's own Enter and Escape handling never runs.
        QWidget::keyPressEvent(event);
    }
}

void Dialog::closeEvent(QCloseEvent* event)
{
    if (!m_created || m_ended) {
        event->accept();
        return;
    }
    // Ignored by default; the close is accepted only if OnClose ended the dialog.
    event->ignore();
    OnClose();
    if (m_ended)
        event->accept();
}

// ---------------------------------------------------------------- texts

QWidget* Dialog::GetDlgItem(int id) const
{
    // Ids need not be unique; the first match in template order is returned.
    for (const Control& c : m_controls)
        if (c.id == id && c.widget)
            return c.widget;
    return nullptr;
}

QWidget* Dialog::ControlAt(std::size_t index) const
{
    return index < m_controls.size() ? m_controls[index].widget.data() : nullptr;
}

void Dialog::SetDlgItemText(int id, const std::string& text)
{
    QWidget* w = GetDlgItem(id);
    if (!w)
        return;
    const QString value = FromLatin1(text);
    // StaticControl is tested before QLabel so its raw text is set. Types not listed, such as
    // combo boxes, ignore the call.
    if (auto* label = qobject_cast<StaticControl*>(w))
        label->SetRawText(value);
    else if (auto* plainLabel = qobject_cast<QLabel*>(w))
        plainLabel->setText(value);
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(value);
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(w))
        multi->setPlainText(QString(value).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(value);
    else if (auto* box = qobject_cast<QGroupBox*>(w))
        box->setTitle(value);
}

std::string Dialog::GetDlgItemText(int id) const
{
    QWidget* w = GetDlgItem(id);
    if (!w)
        return std::string();
    if (auto* label = qobject_cast<StaticControl*>(w))
        return ToLatin1(label->RawText());
    if (auto* plainLabel = qobject_cast<QLabel*>(w))
        return ToLatin1(plainLabel->text());
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return ToLatin1(edit->text());
    if (auto* multi = qobject_cast<QPlainTextEdit*>(w))
        return ToLatin1(multi->toPlainText().replace(QLatin1String("\n"), QLatin1String("\r\n")));
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return ToLatin1(button->text());
    if (auto* box = qobject_cast<QGroupBox*>(w))
        return ToLatin1(box->title());
    // A drop list gives its current item's text; other types give an empty string.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return ToLatin1(combo->currentText());
    return std::string();
}

} // namespace platform
