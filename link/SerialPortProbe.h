#pragma once

#include <QStringList>

// Serial ports that can be opened now, in ascending order ("ttyS2" before "ttyS10"), named as
// the connection opens them. A port in use, also by this program, is left out.
QStringList ProbeSerialPorts();
