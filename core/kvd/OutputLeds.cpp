#include "core/kvd/OutputLeds.h"

#include "core/kvd/EqBandRules.h"
#include "core/kvd/ShownValues.h"

std::uint8_t OutputLedState(const ProgramRecord& rec, int output)
{
    if (output < 0 || output > 5)
        return 0;
    const OutputRecord& out = rec.output[output];
    // A filter byte the pages show as Off counts as Off here too.
    const int hpf = FilterFrequencyShown(out.hpfFrequency, HpfFrequencyOff);
    const int lpf = FilterFrequencyShown(out.lpfFrequency, LpfFrequencyOff);
    // The bands the filters let through: HF unless the LPF is at or below
    // 1 kHz, SLF only with the HPF below 100 Hz, and so on.
    std::uint8_t s = 0x08;
    if (hpf < 69)
        s |= 0x04;
    if (hpf < 57)
        s |= 0x02;
    if (hpf < 29)
        s |= 0x01;
    if (lpf <= 69)
        s &= 0x07;
    if (lpf <= 57)
        s &= 0x03;
    if (lpf <= 29)
        s &= 0x01;
    if (out.outputOn == 0)
        s = 0;
    if (rec.sourceMode == 0) {
        const int source = OutputSourceShown(out.source);
        if (source == SourceMix)
            s |= LedIn1 | LedIn2;
        else if (source == SourceIn1)
            s |= LedIn1;
        else
            s |= LedIn2;
    }
    return s;
}
