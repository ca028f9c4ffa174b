#pragma once
// Dialog windows built from a DialogTemplate, with the life cycle the
// window classes were written for:
//  - the C++ object lives long (a member, a local); its window, the
//    controls, exists from DoModal/Create/ShowModeless until the dialog
//    ends or DestroyWindow, and can be created again;
//  - OnInitDialog runs once the controls exist, before the window shows;
//  - Enter reaches OnOK (or clicks the template's default push button),
//    Escape reaches OnCancel, the close box OnClose; nothing closes the
//    window unless the handler calls EndDialog, so a subclass may ignore
//    them;
//  - push buttons with the ids IdOk and IdCancel reach OnOK and OnCancel;
//  - the window's timers stop when it ends or is destroyed.
// Mouse events that no control takes arrive at the Dialog in its own
// coordinates; the client area (where the controls are) lies below the
// menu bar, if there is one.
#include "platform/DialogTemplate.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "platform/Timers.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPushButton;

namespace platform {

class RadioGroup;

class Dialog : public QDialog, public TimerOwner {
    Q_OBJECT
public:
    // parent: the window a modal or top-level run stands over.
    explicit Dialog(const DialogTemplate& tpl, QWidget* parent = nullptr);
    ~Dialog() override;

    // Creates the window, runs OnInitDialog and the dialog modally, and
    // returns the code given to EndDialog (-1 when the window exists already).
    // The window is destroyed when it returns. Presses in progress end
    // first (EndAllPresses), also under a handler.
    int DoModal();
    // Creates the window as a child of parent (a page inside a window; a
    // top-level window when parent is null) and shows it. False when the
    // window exists already.
    bool Create(QWidget* parent);
    // Destroys the window: controls, timers; the object stays.
    void DestroyWindow();
    // Creates the window if needed and shows it as a top-level, non-modal window.
    void ShowModeless();
    // Ends the run with code: a modal run returns it, a modeless window hides.
    void EndDialog(int code);

    virtual bool OnInitDialog();  // true: the first control takes the focus
    virtual void OnOK();          // default EndDialog(IdOk)
    virtual void OnCancel();      // default EndDialog(IdCancel)
    virtual void OnClose();       // the close box; default OnCancel()

    QWidget* GetDlgItem(int id) const;
    // The control built from the template's control number index (ids need
    // not be unique); null while no window exists or when out of range.
    QWidget* ControlAt(std::size_t index) const;
    template <class T>
    T* Item(int id) const
    {
        return dynamic_cast<T*>(GetDlgItem(id));
    }
    // Texts are Latin-1 bytes; a multi-line edit shows "\r\n" as a line
    // break and reads its line breaks back as "\r\n".
    void SetDlgItemText(int id, const std::string& text);
    std::string GetDlgItemText(int id) const;

    // The client area holding the controls; null while no window exists.
    QWidget* Client() const { return m_client; }
    bool IsWindowCreated() const { return m_created; }
    int Result() const { return m_result; }
    const DialogTemplate& Template() const { return m_template; }

    // A menu bar above the client area. SetMenuBar shows a bar owned
    // elsewhere (it must outlive the window, or be cleared with null);
    // SetMenu builds one that the dialog owns.
    void SetMenuBar(MenuBar* menu);
    MenuBar* SetMenu(const std::vector<MenuItemTemplate>& items);
    MenuBar* GetMenuBar() const { return m_menu; }

    // Puts control (owned elsewhere, typically a member) in place of the
    // template's control id each time the window is created, at its
    // rectangle and with its disabled/hidden styles; it is taken out again,
    // not deleted, when the window goes.
    void BindControl(int id, QWidget* control);

public slots:
    void accept() override;  // as Enter: OnOK()
    void reject() override;  // as Escape: OnCancel()

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Control {
        int id;
        QPointer<QWidget> widget;
    };
    // Makes this a top-level window standing over ownerWindow (null: none).
    void PrepareTopLevel(QWidget* ownerWindow);
    QWidget* OwnerWindow() const { return m_owner ? m_owner->window() : nullptr; }
    void BuildWindow();
    void TearDownWindow(bool deferDelete);
    QWidget* BuildControl(const ControlTemplate& ct, std::size_t index, RadioGroup*& group);
    void SizeWindow();
    void LayoutChrome();
    void FocusFirstControl();
    void PressEnter();
    int MenuHeight(int width) const;
    QSize ClientSize() const;

    DialogTemplate m_template;
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_client;
    std::vector<Control> m_controls;
    std::vector<std::pair<int, QPointer<QWidget>>> m_bound;
    QPointer<QPushButton> m_defaultButton;
    MenuBar* m_menu = nullptr;
    QPointer<QMenuBar> m_menuWidget;
    std::unique_ptr<MenuBar> m_ownedMenu;
    bool m_created = false;
    bool m_ended = false;
    bool m_inExec = false;
    bool m_child = false;
    int m_result = 0;
};

// While set, DoModal does not block: it creates the window, runs
// OnInitDialog, shows it and calls the handler, which acts on the dialog
// (clicks, types, advances a ManualClock) and normally ends it. A dialog
// still running when the handler returns ends with IdCancel and is counted.
using ModalHandler = std::function<void(Dialog&)>;
void SetModalHandler(ModalHandler handler);
int UnendedModalRuns();

} // namespace platform
