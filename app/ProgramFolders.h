#pragma once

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
