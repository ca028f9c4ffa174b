#pragma once
// Tab 6: the master delay of each input and the channel delay of each
// output, in milliseconds and in meters or feet and inches, with each
// output's total. Typed into any unit edit, or stepped by holding an arrow.
#include "core/kvd/DelayMath.h"
#include "pages/DelayArrowRepeat.h"
#include "pages/PageBase.h"

class CControllerDlg;
class QLineEdit;

class CDelayPage : public CPageBase {
    Q_OBJECT
public:
    CDelayPage();
    ~CDelayPage() override;

    // The frame's CreatePage, then the caret in the IN-1 msec edit: this
    // page opens ready for typing.
    void CreatePage();
    bool OnInitDialog() override;
    void OnTimer(int id) override;

    // Writes every delay text from the record.
    void RefreshDelayTexts();
    // Labels, headers and which unit edits show, by g_delayUnit.
    void UpdateDelayUnitLabels();
    // The commit of one unit edit, run when it loses the focus.
    void CommitMasterDelay(DelayEntryKind kind, int input);
    void ParseChannelDelay(DelayEntryKind kind, int output);

    // The edit of a unit: kind and input (0-1) or output (0-5).
    QLineEdit* MasterEdit(DelayEntryKind kind, int input) const;
    QLineEdit* ChannelEdit(DelayEntryKind kind, int output) const;
    QLineEdit* TotalEdit(DelayEntryKind kind, int output) const;

    CDelayArrowRepeat m_arrows;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void PressArrow(QMouseEvent* event, bool doubleClick);
    void CommitChannelDelay(std::uint32_t samples, int output);
    // The commit of a unit edit up to the accepted sample count; nothing
    // when refused (texts redrawn, focus back in the edit, the message shown).
    std::optional<std::uint32_t> ReadCommit(DelayEntryKind kind, DelayOwner owner, QLineEdit* edit, QLineEdit* feet,
                                            QLineEdit* inches);
    void Refuse(QLineEdit* edit, const char* message, const std::string& caption);
    void SetDelayTexts(QLineEdit* const edits[4], std::uint64_t samples, int meterWidth);
    void SendMaster(int input);
    void SendChannel(int output);
    void SetChannelGroup(int output, std::uint32_t samples);

    unsigned m_refusals = 0;
};
