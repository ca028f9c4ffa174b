// The command line of kvd-sim and how it sets up the simulated unit.
#pragma once

#include <string>
#include <vector>

#include "sim/Device.h"

namespace sim {

struct FaultOption {
    std::string code;
    Fault fault = Fault::None;
    int parameter = 0;
    int program = Device::AnyProgram; // "@N": only frames for program N
    std::string text;                 // the reply of Fault::Reply
};

struct SimOptions {
    int unitId = 1;
    bool pacing = true;
    bool movingLevels = true; // meters that move like programme material
    int programs = 0; // programs 1..N filled with copies of the defaults
    std::vector<FaultOption> faults;
    bool help = false;
};

// args without the program name. False, with the reason in error, for an
// unknown option, a missing or bad value, or an unknown fault code or kind.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error);

std::string SimUsage();

// Pacing, faults and the filled programs.
void ApplySimOptions(const SimOptions& options, Device& device);

} // namespace sim
