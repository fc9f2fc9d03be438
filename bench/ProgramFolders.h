#pragma once

#include <QCoreApplication>
#include <QLockFile>
#include <QString>

// Where the program reads its own files and where it keeps what it writes. Both are the program
// folder when the operator may write there (the build's bin/, a portable copy); an installed
// program folder is not writable, and then the settings and results live in a per-user folder.
struct ProgramFolders
{
    // both in the program folder
    ProgramFolders(const QString& programDir) : program(programDir), data(programDir) {}
    ProgramFolders(const QString& programDir, const QString& dataDir)
        : program(programDir), data(dataDir)
    {
    }

    QString program; // the program, the language files, the help file
    QString data;    // "Config.dat", the result folder "db" with the report template
};

// Whether a file can be created in `folder` now, found out by creating and removing one. The
// permission bits say too little: root passes every check on them, and a read-only mount or an
// access list is not in them.
bool CanCreateFilesIn(const QString& folder);

// Whether `folder` lies below /usr, where a system installation puts its programs: nothing is
// written there at run time, not even by root, whom the file system would let write.
bool IsSystemFolder(const QString& folder);

// The program folder for both when files can be created in it and it is not a system folder;
// otherwise `perUserFolder` (the
// per-user data folder) for the data, created when missing, with the program folder's report
// template copied into its result folder unless one is there already. When the per-user folder
// cannot be made either, the program folder stays, and writing there reports why it fails.
ProgramFolders ChooseProgramFolders(const QString& programDir, const QString& perUserFolder);

// Keeps the data folder to this program for as long as it lives: a second psu-control on the same
// folder would write the same settings file, recordings and result tables. The lock is the file
// "psu-control.lock" in the data folder. A lock left by a program that ended without releasing it
// (a crash, a kill, a power cut) is taken over. Where no lock can be made at all (a folder no one
// may write to), the program runs without one and says so on standard error: it can write nothing
// there either.
class DataFolderLock
{
    Q_DECLARE_TR_FUNCTIONS(DataFolderLock)
public:
    explicit DataFolderLock(const QString& dataFolder);

    // Empty while this program holds the folder (or runs without a lock); otherwise the message
    // for the operator: which program holds it.
    const QString& refusal() const { return m_refusal; }

private:
    QLockFile m_lock;
    QString m_refusal;
};
