#pragma once
// "CH Link": the output link groups as six rows of letter slots. A click on
// the slot of output c in row r moves output c into group r; OK writes the
// masks, gives every member the settings of its group's lowest output and
// sends the grouping.
#include "core/kvd/LinkGroup.h"
#include "platform/Dialog.h"

#include <QPointer>
#include <QRect>

class CControllerDlg;

class CChLinkDlg : public platform::Dialog {
    Q_OBJECT
public:
    CChLinkDlg();
    ~CChLinkDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;
    // Computes the cells from the row pictures' places.
    void LayoutCells();

    CControllerDlg* m_pMainDlg = nullptr;
    // OK rebuilds the shown page itself; the Output page, which runs the
    // dialog from inside its own press, rebuilds it afterwards instead.
    bool m_rebuildPage = true;

    QPointer<QWidget> m_rowPicture[6];
    QPointer<QWidget> m_token[6];
    // [row][output]: where output's token sits in that row (client coordinates).
    QRect m_cell[6][6];
    // The groups as the rows show them.
    LinkRows m_rows{};

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void PlaceTokens();
};
