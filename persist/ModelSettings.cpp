/*
 * Copies settings between an image and the models in both directions, converting captions and scan
 * cells between the 8-bit code page and Unicode, while step records pass through as they are.
 * Neither function keeps state of its own.
 */
#include "ModelSettings.h"

#include "GoNGListModel.h"
#include "HotkeyPresets.h"
#include "ProgramListModel.h"
#include "ScanTableModel.h"

#include <QTextCodec>

void applySettingsImage(const SettingsImage& image, const SettingsModels& models,
                        const QTextCodec& codePage)
{
    // Only as many presets as the image has captions are set; presets beyond them keep the
    // captions they had.
    for (int i = 0; i < image.hotkeyCaptions.size(); ++i)
        models.presets.setCaption(i, codePage.toUnicode(image.hotkeyCaptions.at(i)));
    QStringList scanCells;
    for (const QByteArray& cell : image.scanCells)
        scanCells << codePage.toUnicode(cell);
    models.scanTable.setStoredCells(scanCells);
    if (!image.programSteps.isEmpty())
        models.programList.load(image.programSteps);
    if (!image.goNGSteps.isEmpty())
        models.goNGList.load(image.goNGSteps);
}

SettingsImage settingsImageOf(const SettingsModels& models, const QTextCodec& codePage)
{
    SettingsImage image;
    // This always writes all kCount captions, so a saved image holds one per preset whatever the
    // image it was loaded from held.
    for (int i = 0; i < HotkeyPresets::kCount; ++i)
        image.hotkeyCaptions << codePage.fromUnicode(models.presets.caption(i));
    for (const QString& cell : models.scanTable.storedCells())
        image.scanCells << codePage.fromUnicode(cell);
    image.programSteps = models.programList.records();
    image.goNGSteps = models.goNGList.records();
    return image;
}
