/*
 * Edits the output link groups on a grid of six rows by six cells. OnInitDialog first computes
 * each cell from its row picture's place, then reads the rows from the first program record and
 * moves each output's token into its row. A left click in a cell moves that output into that row
 * and moves its token. OK applies the rows to the first record, rebuilds the shown page when
 * asked, and sends the link value.
 */
#include "pages/ChLinkDlg.h"

#include "core/ControllerDlg.h"
#include "pages/PageBase.h"
#include "core/kvd/ParamCodes.h"
#include "core/kvd/Settings.h"
#include "resources/OutputDialogTemplates.h"
#include "resources/PageTemplates.h"

#include <QMouseEvent>

#include <cstdio>
#include <string>

using namespace resources;

CChLinkDlg::CChLinkDlg() : platform::Dialog(ChLinkTemplate()) {}

CChLinkDlg::~CChLinkDlg() = default;

bool CChLinkDlg::OnInitDialog()
{
    LayoutCells();
    m_rows = LinkRowsFromRecord(g_programs[0]);
    PlaceTokens();
    return true;
}

void CChLinkDlg::LayoutCells()
{
    for (int r = 0; r < 6; ++r) {
        // Row pictures and tokens are looked up by consecutive ids, so both id runs must be in
        // order from the first row and from letter A.
        m_rowPicture[r] = GetDlgItem(IdcChLinkRow0 + r);
        m_token[r] = GetDlgItem(IdcLinkLetterA + r);
    }
    // A row's slots: output c at (5 + 19c, 4) in the row picture.
    for (int r = 0; r < 6; ++r) {
        // A missing row picture gives cells measured from (0, 0); output 2 then sits at (43, 4),
        // since 5 + 19 * 2 = 43.
        const QRect row = m_rowPicture[r] ? m_rowPicture[r]->geometry() : QRect();
        for (int c = 0; c < 6; ++c)
            m_cell[r][c] = QRect(row.left() + 5 + 19 * c, row.top() + 4, 17, 17);
    }
}

void CChLinkDlg::PlaceTokens()
{
    for (int r = 0; r < 6; ++r)
        ForEachOutputIn(m_rows[std::size_t(r)], [&](int c) {
            if (m_token[c])
                m_token[c]->setGeometry(m_cell[r][c]);
        });
}

void CChLinkDlg::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !Client())
        return;
    // The cells are in client coordinates, so the click is mapped into the client before the hit
    // test.
    const QPoint p = Client()->mapFrom(this, event->position().toPoint());
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            if (m_cell[r][c].contains(p)) {
                // Only output c's token moves here; the other tokens keep their places.
                MoveOutputToRow(m_rows, c, r);
                if (m_token[c])
                    m_token[c]->setGeometry(m_cell[r][c]);
                return;
            }
}

void CChLinkDlg::OnOK()
{
    ProgramRecord& rec = g_programs[0];
    ApplyLinkRows(m_rows, rec, g_offButtonMemory);
    if (m_pMainDlg && m_rebuildPage) {
        m_pMainDlg->HidePage(g_currentPage);
        m_pMainDlg->RefreshMainWindow();
    }
    SendDialogParam(m_pMainDlg, ParamCodeText(ParamOutputLink), OutputLinkValueText(rec));
    EndDialog(platform::IdOk);
}
