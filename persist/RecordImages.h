#pragma once

#include "CommConfig.h"
#include "StepRecords.h"

#include <QByteArray>

// The fixed little-endian images of the records the settings files hold, written and read
// field by field. Each reader needs at least the image's size in bytes and reads only that many.

// 64 bytes: 0 BaudRateIndex (int32), 4 PortName (11 bytes, zero-padded), 15 filler,
// 16..56 the six step sizes (doubles): voltage arrow, page, wheel, then current arrow, page, wheel.
constexpr int kCommConfigImageSize = 64;
QByteArray commConfigImage(const TCommConfig& config);
TCommConfig commConfigFromImage(const QByteArray& image);

// 72 bytes: per channel the voltage and current as 10-byte zero-terminated texts, four filler
// bytes, then Time as a double at offset 64.
constexpr int kProgramStepImageSize = 72;
QByteArray programStepImage(const TProgramStep& step);
TProgramStep programStepFromImage(const QByteArray& image);

// 104 bytes: per channel Setting, Max and Min as 10-byte zero-terminated texts, six filler
// bytes, then Time as a double at offset 96.
constexpr int kGoNGStepImageSize = 104;
QByteArray goNGStepImage(const TGoNGStep& step);
TGoNGStep goNGStepFromImage(const QByteArray& image);
