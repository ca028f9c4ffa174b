/*
 * Lays out and fills the front-panel display page. OnInitDialog collects the template's widgets.
 * From each output's first icon it places that output's icons, its LED pictures and an orange IN-1
 * fill, then sets the disabled Source, HPF and LPF table under the legend. UpdateOutputLeds
 * recomputes the record's ledState through ComputeOutputLeds and shows one picture for each set
 * bit.
 */
#include "pages/DisplayPage.h"

#include "core/kvd/EqBandRules.h"
#include "core/kvd/OutputLeds.h"
#include "core/kvd/ShownValues.h"
#include "core/kvd/ValueTables.h"
#include "platform/Drawing.h"
#include "resources/PageTemplates.h"

#include <QLineEdit>

using namespace resources;

namespace {

// Offsets of the six LED cells below icon 0's top, in the order IN-1, IN-2, HF, MF, LF, SLF.
constexpr int LedTops[6] = {0, 14, 32, 46, 60, 74};
constexpr int LedWidth = 26;
constexpr int LedHeight = 10;
constexpr int IconSize = 32;
constexpr int TableRowPitch = 21;  // the legend's rows

// " Off  " alone for a filter not in use, whatever byte is stored.
std::string FilterText(int index)
{
    if (!FilterFrequencyInUse(index))
        return FrequencyText(HpfFrequencyOff);
    // A filter in use gets its frequency text with "Hz" appended.
    return std::string(FrequencyText(index)) + "Hz";
}

} // namespace

CDisplayPage::CDisplayPage() : CPageBase(DisplayPageTemplate()) {}

CDisplayPage::~CDisplayPage() = default;

bool CDisplayPage::OnInitDialog()
{
    const ProgramRecord& rec = Program();
    const QColor orange = platform::PaletteColor(1);

    for (int o = 0; o < 6; ++o) {
        for (int i = 0; i < 6; ++i)
            m_panelIcon[i][o] = GetDlgItem(DisplayPanelIconId(o, i));
        for (int led = 0; led < 6; ++led)
            m_ledPicture[o][led] = GetDlgItem(IdcLedPictureFirst + 6 * o + led);
        for (int row = 0; row < 3; ++row)
            m_tableEdit[o][row] = GetDlgItem(IdcTableEditFirst + 3 * o + row);
    }
    for (int i = 0; i < 8; ++i)
        m_legendIcon[i] = GetDlgItem(IdcLegendFirst + i);

    // Each output's module: icon 3c + r at column c, row r from icon 0's
    // corner; the LEDs at their cells in the left column.
    for (int o = 0; o < 6; ++o) {
        if (!m_panelIcon[0][o])
            continue;
        // Icon 0 stays where the template put it, and the rest follow it. For example, icon 4 is c
        // = 1, r = 1, so it lands at corner + (32, 32).
        const QPoint corner = m_panelIcon[0][o]->pos();
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 3; ++r)
                if (QWidget* icon = m_panelIcon[3 * c + r][o])
                    icon->setGeometry(corner.x() + IconSize * c, corner.y() + IconSize * r, IconSize, IconSize);
        for (int led = 0; led < 6; ++led) {
            m_ledCell[o][led] = QRect(corner.x(), corner.y() + LedTops[led], LedWidth, LedHeight);
            if (QWidget* picture = m_ledPicture[o][led]) {
                picture->setGeometry(m_ledCell[o][led]);
                // Raised so the LED pictures sit over the panel icons.
                picture->raise();
            }
        }
        // Shrunk by 2 on the left, top and right and by 1 at the bottom.
        auto* fill = new QWidget(m_panelIcon[0][o]->parentWidget());
        // For example, a 26 x 10 cell becomes a 22 x 7 fill, starting 2 pixels right and 2 down.
        fill->setGeometry(m_ledCell[o][0].adjusted(2, 2, -2, -1));
        fill->setAutoFillBackground(true);
        QPalette palette = fill->palette();
        palette.setColor(QPalette::Window, orange);
        fill->setPalette(palette);
        // The fill lets mouse input pass through. It stays hidden until UpdateOutputLeds lights
        // it, and it is raised last so it covers the IN-1 picture. Its parent widget owns it.
        fill->setAttribute(Qt::WA_TransparentForMouseEvents);
        fill->hide();
        fill->raise();
        m_in1Fill[o] = fill;
    }

    // The row titles, 2 x 2 icons on each side of the table; the table's
    // rows follow them.
    int tableTop = -1;
    for (int side = 0; side < 2; ++side) {
        QWidget* first = m_legendIcon[4 * side];
        if (!first)
            continue;
        const QPoint corner = first->pos();
        // The first legend side found sets the table's top, one pixel below its icons.
        if (tableTop < 0)
            tableTop = corner.y() + 1;
        // Side 0 uses legend icons 0-3 and side 1 uses icons 4-7, each laid out as a 2 x 2 grid.
        for (int i = 0; i < 4; ++i)
            if (QWidget* icon = m_legendIcon[4 * side + i])
                icon->setGeometry(corner.x() + IconSize * (i % 2), corner.y() + IconSize * (i / 2), IconSize,
                                  IconSize);
    }

    for (int o = 0; o < 6; ++o)
        UpdateOutputLeds(o);

    for (int o = 0; o < 6; ++o) {
        const OutputRecord& out = rec.output[o];
        const std::string texts[3] = {SourceText(OutputSourceShown(out.source)), FilterText(out.hpfFrequency),
                                      FilterText(out.lpfFrequency)};
        for (int row = 0; row < 3; ++row) {
            QWidget* edit = m_tableEdit[o][row];
            if (!edit)
                continue;
            SetDlgItemText(IdcTableEditFirst + 3 * o + row, texts[row]);
            // Each row sits 21 pixels below the last, in the output's icon 0 column and two icons
            // wide. Without a legend or icon 0, the template geometry stays.
            if (tableTop >= 0 && m_panelIcon[0][o])
                edit->setGeometry(m_panelIcon[0][o]->x(), tableTop + TableRowPitch * row, 2 * IconSize,
                                  edit->height());
            // Disabled, so the table cannot be edited.
            edit->setEnabled(false);
        }
    }
    return CPageBase::OnInitDialog();
}

void CDisplayPage::ComputeOutputLeds(int output)
{
    // Writes the record even when the page is not shown; out-of-range outputs are ignored.
    if (output >= 0 && output < 6)
        Program().ledState[output] = OutputLedState(Program(), output);
}

void CDisplayPage::UpdateOutputLeds(int output)
{
    // The record's LEDs follow the page only while it is shown.
    if (!IsWindowCreated() || output < 0 || output >= 6)
        return;
    ComputeOutputLeds(output);
    const std::uint8_t state = Program().ledState[output];
    // LED led shows when bit 5 - led is set. For example, state 0b100100 has bits 5 and 2 set, so
    // IN-1 (led 0) and MF (led 3) show.
    for (int led = 0; led < 6; ++led)
        if (QWidget* picture = m_ledPicture[output][led])
            picture->setVisible((state >> (5 - led)) & 1);
    if (m_in1Fill[output])
        m_in1Fill[output]->setVisible(state & LedIn1);
}
