// A serial device whose far end is a simulated unit in the same process:
// writes go to the device at once, reads take what the device has put on
// the line by the time in force (platform::Timers().nowMs()).
#pragma once

#include <memory>

#include "platform/SerialDevice.h"
#include "sim/Device.h"

namespace sim {

std::unique_ptr<platform::SerialDevice> CreateSimSerialDevice(std::shared_ptr<Device> device);

} // namespace sim
