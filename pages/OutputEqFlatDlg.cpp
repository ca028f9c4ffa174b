/*
 * "PEQ Flat (Output Ch)" dialog with six output checkboxes. A click copies that box's state to
 * every output in its link group in program 0. OK re-reads the boxes. For each checked output, the
 * three EQ bands are reset to the neutral band, what the Off buttons keep is cleared, and each
 * band is sent. The main window's current page is then hidden and refreshed so it shows the new
 * values.
 */
#include "pages/OutputEqFlatDlg.h"

#include "core/ControllerDlg.h"
#include "pages/PageBase.h"
#include "core/kvd/LinkGroup.h"
#include "core/kvd/ParamCodes.h"
#include "core/kvd/Settings.h"
#include "resources/OutputDialogTemplates.h"

#include <QAbstractButton>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace resources;

COutputEqFlatDlg::COutputEqFlatDlg() : platform::Dialog(OutputEqFlatTemplate()) {}

COutputEqFlatDlg::~COutputEqFlatDlg() = default;

bool COutputEqFlatDlg::OnInitDialog()
{
    // Every box starts unchecked, because m_outputCheck is cleared before WriteChecks.
    for (int k = 0; k < 6; ++k) {
        m_outputCheck[k] = 0;
        if (auto* b = Item<QAbstractButton>(IdcOutputFlatCheck0 + k))
            connect(b, &QAbstractButton::clicked, this, [this, k] { OnOutputCheck(k); });
    }
    WriteChecks();
    return true;
}

void COutputEqFlatDlg::ReadChecks()
{
    for (int k = 0; k < 6; ++k)
        if (auto* b = Item<QAbstractButton>(IdcOutputFlatCheck0 + k))
            m_outputCheck[k] = b->isChecked() ? 1 : 0;
}

void COutputEqFlatDlg::WriteChecks()
{
    for (int k = 0; k < 6; ++k)
        if (auto* b = Item<QAbstractButton>(IdcOutputFlatCheck0 + k))
            b->setChecked(m_outputCheck[k] == 1);
}

void COutputEqFlatDlg::OnOutputCheck(int k)
{
    // The boxes are read first so the array matches the screen. The clicked box's state then goes
    // to its whole group. For example, if output 2 is linked with output 3, checking 2 checks 3
    // too.
    ReadChecks();
    const int state = m_outputCheck[k];
    ForEachLinkedOutput(g_programs[0], k, [&](int j) { m_outputCheck[j] = state; });
    WriteChecks();
}

void COutputEqFlatDlg::FlattenOutputEq(int k)
{
    for (int e = 0; e < 3; ++e) {
        EqBand& band = g_programs[0].output[k].eq[e];
        band = NeutralBand;
        // The Off button memory's type is cleared, so an Off button cannot bring back the old
        // band.
        g_offButtonMemory.output[k].eq[e].type = EqTypeOff;
        SendDialogParam(m_pMainDlg, ParamCodeText(ParamOutputEqBand, k, e), EqBandValueText(band));
    }
}

void COutputEqFlatDlg::OnOK()
{
    // The boxes are read again in case one changed after the last click.
    ReadChecks();
    for (int k = 0; k < 6; ++k)
        if (m_outputCheck[k] == 1)
            FlattenOutputEq(k);
    // The page is refreshed only when a main dialog was given.
    if (m_pMainDlg) {
        m_pMainDlg->HidePage(g_currentPage);
        m_pMainDlg->RefreshMainWindow();
    }
    EndDialog(platform::IdOk);
}
