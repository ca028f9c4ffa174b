// kvd-sim: a simulated KVD-A480 on a pseudo-terminal, for trying the
// programs without a unit. Run it, then start a program with the printed
// A480_COM1 setting and connect on COM 1.
#include <iostream>
#include <string>
#include <vector>

#include "sim/Device.h"
#include "sim/PtyServer.h"
#include "sim/SimOptions.h"

int main(int argc, char** argv)
{
    sim::SimOptions options;
    std::string error;
    if (!sim::ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "kvd-sim: " << error << "\n\n" << sim::SimUsage();
        return 2;
    }
    if (options.help) {
        std::cout << sim::SimUsage();
        return 0;
    }
    sim::Device device(options.unitId);
    sim::ApplySimOptions(options, device);
    return sim::RunPtyServer(device, std::cout, std::cerr, options.movingLevels);
}
