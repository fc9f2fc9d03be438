// psu-config: sets the serial port name in a settings file "Config.dat", keeping every other
// setting the file holds. A missing file is created with the program's defaults.
//
//   psu-config --port <name> <path to Config.dat>

#include "CommConfig.h"
#include "FileWriter.h"
#include "RecordImages.h"
#include "SettingsFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

// Prints the message on standard error behind the tool's prefix and returns exit status 1, so that
// every error path can end with return Fail(...).
int Fail(const QString& message)
{
    std::fprintf(stderr, "psu-config: %s\n", qPrintable(message));
    return 1;
}

// Rewrites the port name inside the communication block of an existing file, byte for byte
// otherwise.
QString PatchPortName(const QString& path, QByteArray bytes, const QString& portName)
{
    // Only the first kCommConfigImageSize bytes are parsed and replaced, and the caller passes at
    // least that many bytes; every byte behind that block is written back unchanged.
    TCommConfig config = commConfigFromImage(bytes);
    config.setPortName(portName);
    bytes.replace(0, kCommConfigImageSize, commConfigImage(config));
    return writeWholeFile(path, bytes);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sets the serial port in a Config.dat file."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Serial port name, at most 11 characters."),
                                        QStringLiteral("name"));
    parser.addOption(portOption);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The settings file."));
    parser.process(application);

    const QStringList files = parser.positionalArguments();
    const QString portName = parser.value(portOption);
    // A single file and a non-empty --port value are both required; parser.process has already
    // dealt with --help and unknown options.
    if (files.size() != 1 || portName.isEmpty())
        return Fail(QStringLiteral("usage: psu-config --port <name> <Config.dat>"));
    // The length is counted in QChar units, so a name of exactly kPortNameSize characters is
    // accepted.
    if (portName.size() > TCommConfig::kPortNameSize)
        return Fail(QStringLiteral("port name \"%1\" is longer than %2 characters")
                        .arg(portName)
                        .arg(TCommConfig::kPortNameSize));

    const QString path = files.first();
    // This check runs before the file is opened, so a path without a communication block is never
    // read, created or rewritten.
    if (!pathHasCommBlock(path))
        return Fail(QStringLiteral("\"%1\" contains \".PAR\", so the program keeps no port "
                                   "setting in it")
                        .arg(path));
    QFile existing(path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return Fail(QStringLiteral("cannot read \"%1\": %2").arg(path, existing.errorString()));
        const QByteArray bytes = existing.readAll();
        // A file too short to hold the communication block falls through and is replaced whole by
        // the defaults, as a missing file is.
        if (bytes.size() >= kCommConfigImageSize) {
            const QString error = PatchPortName(path, bytes, portName);
            return error.isEmpty() ? 0 : Fail(error);
        }
    }
    SettingsImage image = defaultSettingsImage();
    image.comm->setPortName(portName);
    const QString error = writeSettingsImage(path, image);
    return error.isEmpty() ? 0 : Fail(error);
}
