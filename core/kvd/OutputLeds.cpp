#include "core/kvd/OutputLeds.h"

std::uint8_t OutputLedState(const ProgramRecord& rec, int output)
{
    if (output < 0 || output > 5)
        return 0;
    const OutputRecord& out = rec.output[output];
    // The bands the filters let through: HF unless the LPF is at or below
    // 1 kHz, SLF only with the HPF below 100 Hz, and so on.
    std::uint8_t s = 0x08;
    if (out.hpfFrequency < 69)
        s |= 0x04;
    if (out.hpfFrequency < 57)
        s |= 0x02;
    if (out.hpfFrequency < 29)
        s |= 0x01;
    if (out.lpfFrequency <= 69)
        s &= 0x07;
    if (out.lpfFrequency <= 57)
        s &= 0x03;
    if (out.lpfFrequency <= 29)
        s &= 0x01;
    if (out.outputOn == 0)
        s = 0;
    if (rec.sourceMode == 0) {
        if (out.source == 0)
            s |= LedIn1 | LedIn2;
        else if (out.source == 1)
            s |= LedIn1;
        else if (out.source == 2)
            s |= LedIn2;
    }
    return s;
}
