#pragma once

#include <cstdint>
#include <string>

// Controller settings, live for the whole run.
extern std::uint32_t g_lastComPort;     // 1-4, preselected by the Connect dialog
extern std::uint32_t g_lastIdNo;        // 1-99, preselected by the Connect dialog
extern std::string g_lastFile;          // last program data file, at most 255 characters
extern std::uint32_t g_levelMeterMode;  // 0 Fine, 1 Coarse
extern std::uint32_t g_delayUnit;       // 0 meters, 1 feet/inches
extern std::uint32_t g_comPort;         // port of the current connection
extern std::uint32_t g_connectedId;     // 0 = not connected

// The values of a first run with no settings file at all.
void ResetSettingsDefaults();

// The old fixed-format settings file: a 6-character version, the COM port and
// the unit ID as up to two digits each (leading white space skipped), then the
// last file path up to the end of its line. Fields the scan does not reach
// keep their defaults (port 1, ID 1, empty path); ok is true only when the
// version, port and ID were all read.
struct LegacySettings {
    bool ok;
    int comPort;
    int idNo;
    std::string lastFile;
};
LegacySettings ParseLegacySettings(const std::string& fileContent);

// The first 255 characters: the file dialogs' name buffer holds no more.
std::string CutLastFile(const std::string& path);

// Meter mode and delay unit are two-valued; anything else means 0.
unsigned NormaliseMode(long v);
