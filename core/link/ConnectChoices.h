#pragma once
// The choices of both programs' Connect dialogs: ports COM1 to COM4 in the
// drop list (" COM %d") and unit IDs 01 to 99 in the list (" ID %02d"),
// with the stored values preselected.
#include <cstdint>

class QComboBox;
class QListWidget;

// A stored value out of range preselects the first item, so OK always has
// a port and an ID to take.
void FillConnectChoices(QComboBox* portCombo, QListWidget* idList, std::uint32_t comPort, std::uint32_t idNo);

// The chosen port (1-4) and ID (1-99); false when either has no selection.
bool ChosenConnectValues(const QComboBox* portCombo, const QListWidget* idList, std::uint32_t& comPort,
                         std::uint32_t& idNo);
