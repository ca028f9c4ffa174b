/*
 * Runs the PEQ Flat dialog modally. Its two check boxes pick IN-1, IN-2 or both, and OK resets
 * every band of the chosen inputs in program slot 0 and sends the bands. While peqLink is 1,
 * clicking one box sets the other to match, and the second input is reset without its own sends.
 * Around the band sends, OK turns the generator off and sets the source to mode 1. Afterwards it
 * sends the stored source, when that is not 1, and the generator state, when that is on. It then
 * rebuilds the shown page and closes the dialog.
 */
#include "pages/PeqFlatDlg.h"

#include "core/ControllerDlg.h"
#include "core/kvd/CommandTable.h"
#include "core/kvd/ParamCodes.h"
#include "core/kvd/ProgramRecord.h"
#include "core/kvd/Settings.h"
#include "resources/PeqFlatTemplate.h"

#include <QAbstractButton>

#include <string>

using namespace resources;

CPeqFlatDlg::CPeqFlatDlg(CControllerDlg* mainDlg) : CEqDialogBase(PeqFlatTemplate(), mainDlg) {}

bool CPeqFlatDlg::OnInitDialog()
{
    // Both boxes start unchecked each time the dialog opens, whatever was flattened before.
    platform::Dialog::OnInitDialog();
    m_peq1 = 0;
    m_peq2 = 0;
    WriteChecks();
    if (auto* b = Item<QAbstractButton>(IdcPeqFlat1))
        connect(b, &QAbstractButton::clicked, this, [this] { OnPeq1(); });
    if (auto* b = Item<QAbstractButton>(IdcPeqFlat2))
        connect(b, &QAbstractButton::clicked, this, [this] { OnPeq2(); });
    return true;
}

void CPeqFlatDlg::ReadChecks()
{
    // A missing button reads as unchecked (0).
    auto checked = [this](int id) {
        auto* b = Item<QAbstractButton>(id);
        return b && b->isChecked() ? 1 : 0;
    };
    m_peq1 = checked(IdcPeqFlat1);
    m_peq2 = checked(IdcPeqFlat2);
}

void CPeqFlatDlg::WriteChecks()
{
    if (auto* b = Item<QAbstractButton>(IdcPeqFlat1))
        b->setChecked(m_peq1 == 1);
    if (auto* b = Item<QAbstractButton>(IdcPeqFlat2))
        b->setChecked(m_peq2 == 1);
}

// While linked the two inputs are flattened together.
void CPeqFlatDlg::OnPeq1()
{
    ReadChecks();
    // While linked, IN-2's box follows IN-1's, so the two boxes never differ.
    if (g_programs[0].peqLink == 1)
        m_peq2 = m_peq1;
    WriteChecks();
}

void CPeqFlatDlg::OnPeq2()
{
    ReadChecks();
    // Mirror of OnPeq1: while linked, IN-1's box follows IN-2's.
    if (g_programs[0].peqLink == 1)
        m_peq1 = m_peq2;
    WriteChecks();
}

// Sets all 11 bands of the input to NeutralBand and clears each band's kept Off-button type, so no
// later ON click brings back a type from before the flat.
void CPeqFlatDlg::FlattenInput(int input, bool send)
{
    ProgramRecord& rec = g_programs[0];
    const bool linked = rec.peqLink == 1;
    for (int b = 0; b < 11; ++b) {
        rec.peqBand[b][input] = NeutralBand;
        g_offButtonMemory.peqBand[b][input].type = 0;
    }
    if (!send)
        return;
    // Each band goes out as one whole-band parameter; with linked, the code addresses both inputs.
    for (int b = 0; b < 11; ++b)
        SendParam(ParamCodeText(ParamPeqBand, input, b, linked), EqBandValueText(rec.peqBand[b][input]));
}

void CPeqFlatDlg::OnOK()
{
    ReadChecks();
    const ProgramRecord& rec = g_programs[0];
    const bool any = m_peq1 == 1 || m_peq2 == 1;
    const bool linked = rec.peqLink == 1;
    // The unit's input goes to the generator, switched off, while its bands change.
    if (any) {
        SendParam(ParamCodeText(ParamGeneratorOn), ParamValueText(ParamGeneratorOn, 0));
        if (rec.sourceMode != 1)
            SendParam(ParamCodeText(ParamSourceMode), ParamValueText(ParamSourceMode, 1));
    }
    // Example, linked with both boxes checked: IN-1 is reset and sent, and IN-2 is reset in the
    // record only, because FlattenInput gets send = !(true && true) = false.
    if (m_peq1 == 1)
        FlattenInput(0, true);
    // Linked, the sends for IN-1 (channel 0) have addressed both inputs.
    if (m_peq2 == 1)
        FlattenInput(1, !(linked && m_peq1 == 1));
    // Back to the stored source, and the generator sounding again if it did.
    if (any) {
        if (rec.sourceMode != 1)
            SendParam(ParamCodeText(ParamSourceMode), ParamValueText(ParamSourceMode, rec.sourceMode));
        if (rec.generatorOn == 1)
            SendParam(ParamCodeText(ParamGeneratorOn), ParamValueText(ParamGeneratorOn, 1));
    }
    // The page under the dialog is rebuilt from the changed record before the dialog ends.
    RebuildShownPage();
    EndDialog(platform::IdOk);
}

void RunPeqFlat(CControllerDlg& mainDlg)
{
    // The dialog lives on the stack only for the DoModal call.
    CPeqFlatDlg dlg(&mainDlg);
    dlg.DoModal();
}
