// libFuzzer target: a language file through the text table onto the captions of the program's
// widgets, drawn in the Fusion style. The input is the fallback language file of a program
// folder and is loaded as at start-up; the high byte of its count field, which the format
// ignores, picks the language and so the code page the texts are converted from. No text may be
// longer than the table's bound; each widget is laid out at the size its captions ask for and
// drawn onto a screen-sized image.
#include "ChannelPage.h"
#include "StatusPanels.h"
#include "TForm_Config.h"
#include "TLoadSource.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {

// Western, the double-byte code pages, Cyrillic, and the right-to-left Hebrew and Arabic.
constexpr quint16 Languages[] = {0x0409, 0x0804, 0x0404, 0x0411, 0x0412, 0x0419, 0x040D, 0x0401};

QTemporaryDir* programDir;

void writeLanguageFile(const QByteArray& bytes)
{
    QFile file(programDir->filePath(QString::fromLatin1(TLoadSource::kFallbackFileName)));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

void draw(QWidget& widget)
{
    widget.resize(widget.sizeHint());
    QImage screen(1280, 1024, QImage::Format_ARGB32_Premultiplied);
    widget.render(&screen);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv); // lives as long as the process
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    programDir = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    writeLanguageFile(bytes);
    const quint8 language = size >= 2 ? data[1] : 0;
    TLoadSource texts(programDir->path(), Languages[language % std::size(Languages)]);
    texts.LoadTexts();
    for (int index = 0; index < texts.count(); ++index) {
        if (texts.text(index)->size() > TLoadSource::kMaxShownTextLength)
            std::abort();
    }

    ChannelPage channel(1);
    channel.LoadCaptions(texts);
    draw(channel);
    StatusPanels status;
    status.LoadCaptions(texts);
    status.showLinkStatus(Instrument::LinkStatus::Lost);
    status.showLowLatency(true);
    draw(status);
    TForm_Config config;
    config.LoadCaptions(texts);
    draw(config);
    return 0;
}
