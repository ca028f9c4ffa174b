#pragma once
// The Connect dialog both programs share: choose COM port and unit ID, open
// the port and run the handshake (hello, device information, panel-lock
// state) as steps on the dialog's 60 ms timers. A failure shows its
// message, closes the port and ends the dialog with IdCancel; while the
// handshake runs OK, Cancel, Escape and the close box do nothing.
#include "platform/Dialog.h"

#include <cstdint>

class DeviceLink;
class QComboBox;
class QListWidget;

class CConnectDlgBase : public platform::Dialog {
public:
    // The dialog's reply steps; the sending steps are 50, 51 and 52.
    struct ReplyTimers {
        int hello, info, lock;
    };
    // Controls of the Connect templates.
    static constexpr int IdcIdList = 1246;
    static constexpr int IdcPortCombo = 1248;

    CConnectDlgBase(const platform::DialogTemplate& tpl, QWidget* parent, DeviceLink* link, ReplyTimers timers);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(int id) override;
    // Opens the port and starts the handshake; false (and the dialog over)
    // when the port cannot be opened.
    bool ConnectDevice();

    std::uint32_t m_comPort = 0;  // in: preselected port, out: the chosen one
    std::uint32_t m_idNo = 0;     // in: preselected unit ID, out: the chosen one
    QComboBox* m_portCombo = nullptr;
    QListWidget* m_idList = nullptr;
    std::uint32_t m_busy = 0;
    bool m_portOpen = false;  // this dialog opened the port and has not closed it

protected:
    // The message when the device information was answered but not
    // accepted (an error reply or a wrong echo); "%u" is the unit ID.
    virtual const char* RefusedInfoText() const;
    // The accepted panel-lock reply's state character; the dialog then ends
    // with IdOk.
    virtual void TakePanelLockState(char state) = 0;

private:
    void SendStep(int command, int nextTimer, bool byeFirstOnFailure);
    void Fail(const char* format, bool sendBye);

    DeviceLink* m_link;
    ReplyTimers m_timers;
};
