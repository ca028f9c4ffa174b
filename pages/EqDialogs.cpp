/*
 * Implements the GEQ Flat, Link and Link Off dialogs run from the main window. Each reads the
 * current program record through Rec. On OK it changes the record, rebuilds the shown page through
 * RebuildShownPage and sends a set-parameter command through SendParam. RunLinkDialog picks the
 * Link or Link Off dialog and sets m_mode before DoModal, so OnInitDialog sees it: 1 means PEQ,
 * and any other value means GEQ.
 */
#include "pages/EqDialogs.h"

#include "core/ControllerDlg.h"
#include "core/kvd/CommandTable.h"
#include "core/kvd/ParamCodes.h"
#include "core/kvd/ProgramRecord.h"
#include "resources/EqDialogTemplates.h"

#include <QAbstractButton>


using namespace resources;

namespace {

// Returns the record of the current program slot, looked up again on each call.
ProgramRecord& Rec() { return g_programs[g_currentSlot]; }

constexpr int FlatGain = 24;  // 0.0 dB

} // namespace

// ---------------------------------------------------------------- base

CEqDialogBase::CEqDialogBase(const platform::DialogTemplate& tpl, CControllerDlg* mainDlg)
    : platform::Dialog(tpl, mainDlg), m_pMainDlg(mainDlg)
{
}

void CEqDialogBase::SendParam(const std::string& code, const std::string& value)
{
    // Nothing is sent without a main window, or with an empty code or value.
    if (!m_pMainDlg || code.empty() || value.empty())
        return;
    FrameArgs args;
    args.code = code;
    args.value = value;
    m_pMainDlg->SendCommand(CmdSetParam, std::move(args));
}

void CEqDialogBase::RebuildShownPage()
{
    if (!m_pMainDlg)
        return;
    // Hides the current page, then refreshes the main window, so the page can show the record's
    // changed values.
    m_pMainDlg->HidePage(g_currentPage);
    m_pMainDlg->RefreshMainWindow();
}

// ---------------------------------------------------------------- GEQ Flat

CGeqFlatDlg::CGeqFlatDlg(CControllerDlg* mainDlg) : CEqDialogBase(GeqFlatTemplate(), mainDlg) {}

bool CGeqFlatDlg::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    // The boxes start from m_geq1 and m_geq2 as they were set before DoModal.
    WriteBoxes();
    if (auto* b = Item<QAbstractButton>(IdcFlatGeq1))
        connect(b, &QAbstractButton::clicked, this, [this] { OnGeq1(); });
    if (auto* b = Item<QAbstractButton>(IdcFlatGeq2))
        connect(b, &QAbstractButton::clicked, this, [this] { OnGeq2(); });
    return true;
}

void CGeqFlatDlg::ReadBoxes()
{
    auto* one = Item<QAbstractButton>(IdcFlatGeq1);
    auto* two = Item<QAbstractButton>(IdcFlatGeq2);
    // A box missing from the template counts as unchecked.
    m_geq1 = one && one->isChecked() ? 1 : 0;
    m_geq2 = two && two->isChecked() ? 1 : 0;
}

void CGeqFlatDlg::WriteBoxes()
{
    if (auto* one = Item<QAbstractButton>(IdcFlatGeq1))
        one->setChecked(m_geq1 != 0);
    if (auto* two = Item<QAbstractButton>(IdcFlatGeq2))
        two->setChecked(m_geq2 != 0);
}

// With the link on both inputs go together.
void CGeqFlatDlg::OnGeq1()
{
    ReadBoxes();
    // Both boxes are read first, then the clicked box's state overwrites the other's before both
    // are written back.
    if (Rec().geqLink == 1)
        m_geq2 = m_geq1;
    WriteBoxes();
}

void CGeqFlatDlg::OnGeq2()
{
    ReadBoxes();
    if (Rec().geqLink == 1)
        m_geq1 = m_geq2;
    WriteBoxes();
}

void CGeqFlatDlg::OnOK()
{
    ReadBoxes();
    ProgramRecord& rec = Rec();
    const bool linked = rec.geqLink == 1;
    auto flatten = [&rec, linked](int input) {
        // Every GEQ band of the input is set to FlatGain, and with the link on, the other input's
        // bands too.
        for (auto& band : rec.geqGain) {
            band[input] = FlatGain;
            if (linked)
                band[input == 0 ? 1 : 0] = FlatGain;
        }
    };
    // One value serves both commands, and each command covers all bands at once.
    const std::string value = ParamValueText(ParamGeqBandGain, FlatGain);
    if (m_geq1 == 1) {
        flatten(0);
        SendParam(ParamCodeText(ParamGeqBandGain, 0, GeqAllBands, linked), value);
    }
    if (m_geq2 == 1) {
        flatten(1);
        // With the link on, the command for IN-1 served both.
        if (!(linked && m_geq1 == 1))
            SendParam(ParamCodeText(ParamGeqBandGain, 1, GeqAllBands, linked), value);
    }
    RebuildShownPage();
    EndDialog(platform::IdOk);
}

// ---------------------------------------------------------------- Link Off

CLinkOffDlg::CLinkOffDlg(CControllerDlg* mainDlg) : CEqDialogBase(LinkOffTemplate(), mainDlg) {}

bool CLinkOffDlg::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    if (m_mode == 1) {
        m_message = "Are you sure you want to release PEQ Link?";
        setWindowTitle("PEQ Link Off");
    } else {
        m_message = "Are you sure you want to release GEQ Link?";
        setWindowTitle("GEQ Link Off");
    }
    SetDlgItemText(IdcLinkOffMessage, m_message);
    return true;
}

void CLinkOffDlg::OnOK()
{
    ProgramRecord& rec = Rec();
    // Mode 1 clears the PEQ link, and any other mode clears the GEQ link. The record changes
    // before the rebuild and before the send of value 0.
    std::uint8_t& link = m_mode == 1 ? rec.peqLink : rec.geqLink;
    link = 0;
    RebuildShownPage();
    const ParamCode code = m_mode == 1 ? ParamPeqLink : ParamGeqLink;
    SendParam(ParamCodeText(code), ParamValueText(code, link));
    EndDialog(platform::IdOk);
}

// ---------------------------------------------------------------- Link

CLinkDlg::CLinkDlg(CControllerDlg* mainDlg) : CEqDialogBase(LinkTemplate(), mainDlg) {}

bool CLinkDlg::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    const bool peq = m_mode == 1;
    SetDlgItemText(IdcLinkFirstRadio, peq ? "PEQ1 parameters values" : "GEQ1 parameters values");
    SetDlgItemText(IdcLinkSecondRadio, peq ? "PEQ2 parameters values" : "GEQ2 parameters values");
    setWindowTitle(peq ? "PEQ Link" : "GEQ Link");
    // The first radio starts checked.
    m_sourceRadio = 0;
    if (auto* first = Item<QAbstractButton>(IdcLinkFirstRadio))
        first->setChecked(true);
    return true;
}

void CLinkDlg::CopyGeqValues(int source)
{
    ProgramRecord& rec = Rec();
    // Source 0 copies input 1's values onto input 2. Any other source, including -1, copies input
    // 2's values onto input 1.
    const int from = source == 0 ? 0 : 1;
    const int to = 1 - from;
    for (auto& band : rec.geqGain)
        band[to] = band[from];
    // The level and the on state are copied along with the bands.
    rec.geqLevel[to] = rec.geqLevel[from];
    rec.geqOn[to] = rec.geqOn[from];
}

void CLinkDlg::CopyPeqValues(int source)
{
    // Values kept behind the bands' Off buttons stay with their input.
    ProgramRecord& rec = Rec();
    const int from = source == 0 ? 0 : 1;
    const int to = 1 - from;
    rec.peqOn[to] = rec.peqOn[from];
    rec.peqLevel[to] = rec.peqLevel[from];
    // The bands are copied whole, element by element.
    for (auto& band : rec.peqBand)
        band[to] = band[from];
}

void CLinkDlg::OnOK()
{
    auto* first = Item<QAbstractButton>(IdcLinkFirstRadio);
    auto* second = Item<QAbstractButton>(IdcLinkSecondRadio);
    // The result is -1 when neither radio is checked.
    m_sourceRadio = first && first->isChecked() ? 0 : second && second->isChecked() ? 1 : -1;
    // The value tells the unit which input's values were kept.
    const int base = m_sourceRadio != 0 ? 2000 : 1000;
    ProgramRecord& rec = Rec();
    const bool peq = m_mode == 1;
    std::uint8_t& link = peq ? rec.peqLink : rec.geqLink;
    // The link is set and the values copied before the rebuild, so the page shows the inputs
    // already linked.
    link = 1;
    if (peq)
        CopyPeqValues(m_sourceRadio);
    else
        CopyGeqValues(m_sourceRadio);
    RebuildShownPage();
    const ParamCode code = peq ? ParamPeqLink : ParamGeqLink;
    // For example, the first radio sends 1000 + 1 = 1001, while the second radio, or neither,
    // sends 2001.
    SendParam(ParamCodeText(code), ParamValueText(code, std::uint32_t(base + link)));
    EndDialog(platform::IdOk);
}

void RunLinkDialog(CControllerDlg* mainDlg, int mode, bool on)
{
    if (on) {
        CLinkDlg dlg(mainDlg);
        dlg.m_mode = mode;
        dlg.DoModal();
    } else {
        CLinkOffDlg dlg(mainDlg);
        dlg.m_mode = mode;
        dlg.DoModal();
    }
}
