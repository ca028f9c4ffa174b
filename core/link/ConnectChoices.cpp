/*
 * Fills a port drop list with four entries and a unit-ID list with 99 entries, preselecting stored
 * values, and reads the selection back as 1-based numbers. Item index and value differ by one in
 * both directions.
 */
#include "core/link/ConnectChoices.h"

#include "platform/Controls.h"

#include <QComboBox>
#include <QListWidget>

#include <cstdio>

void FillConnectChoices(QComboBox* portCombo, QListWidget* idList, std::uint32_t comPort, std::uint32_t idNo)
{
    char text[16];
    for (int port = 1; port <= 4; ++port) {
        std::snprintf(text, sizeof text, " COM %d", port);
        platform::AddString(portCombo, text);
    }
    for (int id = 1; id <= 99; ++id) {
        std::snprintf(text, sizeof text, " ID %02d", id);
        platform::AddString(idList, text);
    }
    // An item's index is its value minus one, so a stored COM 3 selects index 2 and a stored ID 0
    // falls back to index 0.
    const int port = (comPort >= 1 && comPort <= 4) ? static_cast<int>(comPort) : 1;
    const int id = (idNo >= 1 && idNo <= 99) ? static_cast<int>(idNo) : 1;
    portCombo->setCurrentIndex(port - 1);
    idList->setCurrentRow(id - 1);
    idList->scrollToItem(idList->item(id - 1));
}

bool ChosenConnectValues(const QComboBox* portCombo, const QListWidget* idList, std::uint32_t& comPort,
                         std::uint32_t& idNo)
{
    const int port = portCombo->currentIndex();
    const QList<QListWidgetItem*> chosen = idList->selectedItems();
    if (port < 0 || chosen.isEmpty())
        return false;
    comPort = static_cast<std::uint32_t>(port + 1);
    // The selected row is 0-based, so row 4 gives ID 5.
    idNo = static_cast<std::uint32_t>(idList->row(chosen.front()) + 1);
    return true;
}
