#pragma once

#include <cstdint>

// Every byte field holds what a device or file put there, unchecked: most are
// indices into the value tables, and files and devices must round-trip them
// byte for byte. Range checks belong to whoever uses a value as an index.

enum EqType : std::uint8_t {
    EqTypeOff = 0,
    EqTypePeaking = 1,
    EqTypeBandpass = 2,
    EqTypeHiShelf = 3,
    EqTypeLoShelf = 4,
    EqTypeNotch = 5,
};

struct EqBand {
    std::uint8_t type;       // EqType, kept as a byte so unknown values survive
    std::uint8_t frequency;  // FrequencyTexts index
    std::uint8_t gain;       // GainTexts index
    std::uint8_t q;          // QTexts index

    bool operator==(const EqBand&) const = default;
};

struct OutputRecord {
    std::uint8_t linkMask;      // bit (0x20 >> k) = output k+1
    std::uint8_t source;        // 0 MIX, 1 IN-1, 2 IN-2
    std::uint8_t hpfType;
    std::uint8_t hpfFrequency;  // 0 = Off
    std::uint8_t lpfType;
    std::uint8_t lpfFrequency;  // 122 = Off
    EqBand eq[3];
    std::uint8_t level;
    std::uint8_t limiter;
    std::uint32_t delay;        // samples at 96 kHz
    std::uint8_t phase;
    std::uint8_t outputOn;
    std::uint8_t displayMask;   // graph only: never coded into text nor sent

    bool operator==(const OutputRecord&) const = default;
};

struct ProgramRecord {
    std::uint8_t programNo;
    std::uint8_t notUsed;          // 255 = slot holds no program
    std::uint8_t recallLock;
    std::uint8_t overwriteEnable;  // 0 = protected
    std::uint8_t ledState[6];
    char name[21];                 // no terminator; all 21 positions count
    char info[256];                // no terminator
    std::uint8_t sourceMode;
    std::uint8_t generatorType;
    std::uint8_t pinkNoiseLevel;
    std::uint8_t sineFrequency;
    std::uint8_t sineLevel;
    std::uint8_t generatorOn;
    std::uint8_t inputSelect[9];   // only element 0 is edited; 1-8 are carried
    std::uint8_t eqMode;
    std::uint8_t geqLink;
    std::uint8_t geqOn[2];
    std::uint8_t geqGain[31][2];   // [band][input]
    std::uint8_t geqLevel[2];
    std::uint8_t peqLink;
    std::uint8_t peqOn[2];
    EqBand peqBand[11][2];         // [band][input]
    std::uint8_t peqLevel[2];
    std::uint8_t compLinkMode;
    std::uint8_t compOn[2];
    EqBand sideEq[2];
    std::uint8_t attack[2];
    std::uint8_t release[2];
    std::uint8_t threshold[2];
    std::uint8_t ratio[2];
    std::uint8_t gainMake[2];
    std::uint32_t masterDelay[2];  // samples at 96 kHz
    OutputRecord output[6];

    bool operator==(const ProgramRecord&) const = default;
};

// The leading part of a ProgramRecord (programNo through info): what the
// program information reply carries.
struct ProgramInfo {
    std::uint8_t programNo;
    std::uint8_t notUsed;
    std::uint8_t recallLock;
    std::uint8_t overwriteEnable;
    std::uint8_t ledState[6];
    char name[21];
    char info[256];

    bool operator==(const ProgramInfo&) const = default;
};

// The EQ the program runs: eqMode 0 is GEQ, any other byte (1, or whatever
// a file or a unit holds) PEQ+Compressor. Pages, tab images and the block
// diagram all follow this; the stored byte is kept as it is.
inline bool IsPeqCompMode(const ProgramRecord& record) { return record.eqMode != 0; }

ProgramInfo ExtractProgramInfo(const ProgramRecord& record);
// Overwrites programNo through info of record; the rest keeps what it held.
void ApplyProgramInfo(const ProgramInfo& info, ProgramRecord& record);

// What the Off buttons keep while a section is switched off. Only the band
// types and the output HPF/LPF frequencies are used; nothing kept is type 0,
// hpfFrequency 0 and lpfFrequency 122.
struct OffButtonMemory {
    EqBand peqBand[11][2];
    OutputRecord output[6];

    bool operator==(const OffButtonMemory&) const = default;
};

extern ProgramRecord g_programs[51];     // slot 0 current program, 1-50 device programs
extern ProgramRecord g_stagingProgram;   // filled by the program data file reader
extern OffButtonMemory g_offButtonMemory;
extern std::uint32_t g_currentSlot;
extern std::uint32_t g_inputSelectIndex;

// The band written by the defaults and by every flattening.
inline constexpr EqBand NeutralBand{EqTypeOff, 69, 24, 46};

// Graph frequency of each drawing column in Hz: 120 points a decade,
// point 93 = 100 Hz.
extern double GraphFrequencyAxis[382];
void FillGraphFrequencyAxis();

// Sets g_offButtonMemory to nothing kept.
void ResetOffButtonMemory();

// Makes slot 0 the default program and resets the state that goes with it.
void SetDefaultProgram();
