#pragma once
// What every parameter page shares: its window's life cycle inside the main
// window, Enter and Escape, the commit of typed values, the send step, the
// EQ-mode refusal and the link of the two inputs. The fader hold repeat is
// CFaderRepeat (pages/FaderRepeat.h).
#include "core/kvd/DelayMath.h"
#include "core/kvd/ParamCodes.h"
#include "core/kvd/ProgramRecord.h"
#include "core/kvd/TypedEntry.h"
#include "platform/Dialog.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CControllerDlg;
class QLineEdit;

// One parameter change sent by an EQ or link dialog (the command owns its
// copies of the texts); nothing while no device is connected.
void SendDialogParam(CControllerDlg* main, const std::string& code, const std::string& value);

class CPageBase : public platform::Dialog {
    Q_OBJECT
public:
    explicit CPageBase(const platform::DialogTemplate& tpl);
    ~CPageBase() override;

    // Creates the page window as a child of the main window's client area
    // and shows it; the page's OnInitDialog builds it from the record. No
    // control of the page has the focus afterwards.
    void CreatePage();
    // Destroys the page window, committing the edit that has the focus
    // first. Safe from inside one of the page's own handlers: the widgets
    // stay alive (and silent) until that handler has returned.
    void DestroyPage();

    // Pages call this last in their OnInitDialog: the window goes to the
    // page area. Returns false, so no edit takes the focus on creation.
    bool OnInitDialog() override;
    // Enter: the focus goes to the main window (committing the edit that
    // had it), then to the edit committed last. Nothing closes the page.
    void OnOK() override;
    void OnCancel() override {}
    void OnClose() override {}

    // The main window; set by its OnInitDialog, before the first page shows.
    CControllerDlg* m_pMainDlg = nullptr;
    // The edit committed last since the window was created (null: none).
    QPointer<QLineEdit> m_pLastEdit;
    // The texts of the last send (the command got its own copies).
    char m_codeText[8] = {};
    char m_valueText[16] = {};

    // The current program (slot g_currentSlot of g_programs).
    static ProgramRecord& Program();

    // Formats a value table text with a page format ("%sdB" and the like):
    // the text takes the place of the "%s".
    static std::string FormatValue(const char* format, const char* text);

    // A spin step: +1 (upper arrow) raises the index, -1 lowers it (not
    // below 0), then the result is clamped to min..max.
    static int StepIndex(int current, int delta, int min, int max);

protected:
    // The send step: keeps the texts in m_codeText/m_valueText and sends
    // CmdSetParam with its own copies of them. The
    // link sends nothing while no device is connected. An empty text (a
    // code or value the builders refuse) sends nothing.
    void SendParam(const std::string& code, const std::string& value);
    void SendParam(ParamCode code, std::uint32_t value, int channel = -1, int band = -1,
                   bool linked = false);

    // One typed entry, committed when its edit loses the focus.
    struct TypedField {
        QLineEdit* edit = nullptr;
        TypedEntryArgs args{};
        const char* format = "%s";               // e.g. "%sdB"
        const char* (*text)(int) = nullptr;      // table text of an index
        int (*shown)(int) = nullptr;             // index a stored one shows as; null: itself
        std::function<int()> get;                // stored index
        std::function<void(int)> set;            // store, and copy to linked channels
        std::function<void(int)> send;           // send the new index
        std::function<bool()> allowed;           // EQ-mode rule; null: always
        std::function<void(int)> onStored;       // e.g. moves the fader knob; may be null
        std::function<void()> onRefused;         // ends presses and drags; may be null
    };
    // The index the field shows for its stored one (TypedField::shown).
    static int ShownIndex(const TypedField& field);
    // Writes the shown value into the field's edit in its format.
    static void ShowFieldText(const TypedField& field);
    // The typed-value commit. Returns true when the stored index changed.
    bool CommitTyped(const TypedField& field);

    // The commit of a typed delay, for the unit edit of kind: its msec or
    // meter number, or the feet and inch texts. The accepted sample count,
    // or nothing when refused: refuse(message, caption) has then run (the
    // page redraws, refocuses and shows the box).
    using DelayRefusal = std::function<void(const char* message, const std::string& caption)>;
    std::optional<std::uint32_t> CommitTypedDelay(DelayEntryKind kind, DelayOwner owner, QLineEdit* edit,
                                                  QLineEdit* feet, QLineEdit* inches, const DelayRefusal& refuse);

    // Runs onKillFocus when edit loses the focus with text typed into it
    // since the page last wrote it (a popup or the menu bar taking the
    // focus for a while is no loss), and onSetFocus (when given) when it
    // receives it, for the life of the window. An untouched edit left
    // still counts as committed last.
    void WatchEdit(QLineEdit* edit, std::function<void()> onKillFocus,
                   std::function<void()> onSetFocus = {});

    // EQ-mode rule. allowedMode 0: the GEQ page, refused in PEQ+Compressor
    // mode (eqMode not 0, IsPeqCompMode); allowedMode 1: the PEQ and
    // Compressor pages, refused while eqMode is 0 (GEQ).
    static bool EqModeAllows(int allowedMode);
    // The warning box of a page that refuses an edit.
    void ShowEqModeWarning(int allowedMode);
    // True when allowed; otherwise shows the warning and returns false.
    bool CheckEqMode(int allowedMode);
    // For an edit's onSetFocus on a page with the rule: on a forbidden page
    // the focus goes straight back to the page window and the warning shows.
    void RefuseEditFocus(int allowedMode);

    // Link of the two inputs: write(input) stores a change into one input's
    // field; with the section's link byte at 1 the other input gets it too.
    // The code's channel digit is then "0" (ParamCodeText with linked).
    static bool InputsLinked(std::uint8_t linkByte) { return linkByte == 1; }
    static void WriteInputs(std::uint8_t linkByte, int input, const std::function<void(int)>& write);

    // Moves the keyboard focus to the main window; the edit that had it
    // commits.
    void FocusMainWindow();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct WatchedEdit {
        QPointer<QLineEdit> edit;
        std::function<void()> onKillFocus;
        std::function<void()> onSetFocus;
    };
    std::vector<WatchedEdit> m_watched;
    // The edit whose typing a popup or the menu bar interrupted: it commits
    // when the focus moves on to another control of its window instead of
    // coming back, since the edit then sees no focus loss of its own.
    QPointer<QLineEdit> m_interrupted;
    void OnFocusMoved(QWidget* now);
    // The edit's focus loss: typed text commits, an untouched edit only
    // counts as committed last.
    void LeaveEdit(const WatchedEdit& w);
    QMetaObject::Connection m_ownerGone;
    // Counts the windows created, so a handler can tell that its window was
    // rebuilt while it ran (by a dialog or a message box it opened).
    unsigned m_windowSerial = 0;
    bool m_committing = false;
};
