#pragma once

#include "SettingsFile.h"

class GoNGListModel;
class HotkeyPresets;
class ProgramListModel;
class QTextCodec;
class ScanTableModel;

// The models whose contents the settings container keeps beside the communication block.
struct SettingsModels
{
    HotkeyPresets& presets;
    ScanTableModel& scanTable;
    ProgramListModel& programList;
    GoNGListModel& goNGList;
};

// Puts what an image holds into the models: the captions (their presets keep their hints) and
// the scan cells it has, converted from the 8-bit code page, and the steps of each list of which
// it holds at least one. A list the image holds no step of keeps its own, so that a file written
// with an empty list, or cut short, does not leave the program without steps.
void applySettingsImage(const SettingsImage& image, const SettingsModels& models,
                        const QTextCodec& codePage);

// The image of the models, captions and scan cells in the 8-bit code page; without the
// communication block.
SettingsImage settingsImageOf(const SettingsModels& models, const QTextCodec& codePage);
