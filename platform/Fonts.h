#pragma once
// The fonts the windows were laid out with. "Arial" and "MS Sans Serif"
// map to Liberation Sans, which has Arial's metrics; sizes are fixed at
// 96 dots per inch (8 points = 11 pixels), set a quarter pixel tighter, so
// text fits the layouts on any screen.
#include <QFont>

namespace platform {

QFont DialogFont(const char* face, int points);

} // namespace platform
