/*
 * Defines the program slots and their companion globals, copies the ProgramInfo header fields
 * between a record and its info, and builds the default program. SetDefaultProgram resets slot
 * selection and levels, rewrites slot 0, then resets the Off-button memory and refills the graph
 * axis.
 */
#include "core/kvd/ProgramRecord.h"

#include "core/kvd/LevelData.h"

#include <cmath>
#include <cstring>
#include <iterator>

ProgramRecord g_programs[51]{};
ProgramRecord g_stagingProgram{};
OffButtonMemory g_offButtonMemory{};
std::uint32_t g_currentSlot = 0;
std::uint32_t g_inputSelectIndex = 0;
double GraphFrequencyAxis[382]{};

// Only programNo through info are copied; the rest of info stays value-initialised.
ProgramInfo ExtractProgramInfo(const ProgramRecord& record)
{
    ProgramInfo info{};
    info.programNo = record.programNo;
    info.notUsed = record.notUsed;
    info.recallLock = record.recallLock;
    info.overwriteEnable = record.overwriteEnable;
    std::memcpy(info.ledState, record.ledState, sizeof info.ledState);
    std::memcpy(info.name, record.name, sizeof info.name);
    std::memcpy(info.info, record.info, sizeof info.info);
    return info;
}

void ApplyProgramInfo(const ProgramInfo& info, ProgramRecord& record)
{
    record.programNo = info.programNo;
    record.notUsed = info.notUsed;
    record.recallLock = info.recallLock;
    record.overwriteEnable = info.overwriteEnable;
    std::memcpy(record.ledState, info.ledState, sizeof record.ledState);
    std::memcpy(record.name, info.name, sizeof record.name);
    std::memcpy(record.info, info.info, sizeof record.info);
}

void FillGraphFrequencyAxis()
{
    // Point p lies (p - 93) / 120 decades from 100 Hz: p 93 gives 100 Hz, p 213 gives 1000 Hz, p
    // 381 about 25119 Hz.
    for (std::size_t p = 0; p < std::size(GraphFrequencyAxis); ++p)
        GraphFrequencyAxis[p] = 100.0 * std::pow(10.0, (static_cast<double>(p) - 93.0) / 120.0);
}

void ResetOffButtonMemory()
{
    // Value-initialising leaves every type and hpfFrequency 0, so only the LPF needs setting to
    // reach the header's "nothing kept" state.
    g_offButtonMemory = OffButtonMemory{};
    for (OutputRecord& out : g_offButtonMemory.output)
        out.lpfFrequency = 122;  // 122 is the LPF's Off index
}

void SetDefaultProgram()
{
    // Slot 0 is the current program, so selection returns to the record rewritten below.
    g_currentSlot = 0;
    g_inputSelectIndex = 0;
    ResetLevels(g_levels);

    ProgramRecord& p = g_programs[0];
    p.programNo = 0;
    p.notUsed = 0;
    p.recallLock = 0;
    // Any non-zero byte leaves the program unprotected; 0 would protect it.
    p.overwriteEnable = 255;
    std::memset(p.ledState, 0, sizeof p.ledState);
    // Dots fill all 21 name positions, as the name carries no terminator.
    std::memset(p.name, '.', sizeof p.name);
    std::memset(p.info, '.', sizeof p.info);

    p.sourceMode = 0;
    p.generatorType = 1;
    p.pinkNoiseLevel = 181;
    p.sineFrequency = 69;
    p.sineLevel = 141;
    p.generatorOn = 0;
    // Elements 1-8 belong to the device; a reset must not lose them.
    p.inputSelect[0] = 4;

    p.eqMode = 0;
    p.geqLink = 1;
    for (auto& band : p.geqGain)
        band[0] = band[1] = 24;
    p.peqLink = 1;
    for (auto& band : p.peqBand)
        band[0] = band[1] = NeutralBand;
    p.compLinkMode = 1;

    for (int i = 0; i < 2; ++i) {
        p.geqOn[i] = 1;
        p.geqLevel[i] = 181;
        p.peqOn[i] = 1;
        p.peqLevel[i] = 181;
        p.compOn[i] = 0;
        p.sideEq[i] = NeutralBand;
        p.attack[i] = 24;
        p.release[i] = 28;
        p.threshold[i] = 0;
        p.ratio[i] = 0;
        p.gainMake[i] = 181;
        p.masterDelay[i] = 0;
    }

    // A three-way crossover per input: outputs 1-3 on IN-1, 4-6 on IN-2.
    static constexpr std::uint8_t hpf[6] = {0, 29, 69, 0, 29, 69};
    // Each crossover index is shared by neighbours, so output 1's LPF meets output 2's HPF at 29;
    // 0 and 122 are the Off ends.
    static constexpr std::uint8_t lpf[6] = {29, 69, 122, 29, 69, 122};
    for (int k = 0; k < 6; ++k) {
        OutputRecord& out = p.output[k];
        // Output k gets bit 0x20 >> k: k 0 gives 0x20, k 5 gives 0x01. Each output is linked and
        // drawn with itself alone.
        const auto ownBit = static_cast<std::uint8_t>(0x20 >> k);
        out.linkMask = ownBit;
        out.source = k < 3 ? 1 : 2;
        out.hpfType = 1;
        out.hpfFrequency = hpf[k];
        out.lpfType = 1;
        out.lpfFrequency = lpf[k];
        for (EqBand& eq : out.eq)
            eq = NeutralBand;
        out.level = 181;
        out.limiter = 0;
        out.delay = 0;
        out.phase = 0;
        out.outputOn = 1;
        out.displayMask = ownBit;
    }

    ResetOffButtonMemory();
    FillGraphFrequencyAxis();
}
