#pragma once

#include <QString>

#include <memory>

// A file that a recording appends to through the system's own calls, with no buffer in the
// program: once append() has returned, the bytes are the system's and survive the program's
// end, however it ends; once sync() has returned, they are on the disk and survive a power cut.
//
// One thread appends; another may sync at the same time.
class DurableFile
{
public:
    // Creates `path` for appending. An existing file is never replaced: then, as on any other
    // failure, nothing is returned, `error` says why and `errorNumber` is the system's number
    // for it.
    static std::unique_ptr<DurableFile> create(const QString& path, QString* error,
                                               int* errorNumber);
    // Opens the existing file `path` for appending.
    static std::unique_ptr<DurableFile> openToAppend(const QString& path, QString* error);
    ~DurableFile();
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;

    const QString& path() const { return m_path; }
    // the bytes in the file (for the appending thread)
    qint64 size() const { return m_size; }

    // Appends all of `bytes` or none: a write cut short (a full disk, a file-size limit) is
    // taken back, so that the file keeps ending where the last whole append ended. Returns an
    // empty text or the error.
    QString append(const QByteArray& bytes);
    // Gives the file the name `path`, never taking the name of an existing file: then, as on
    // any other failure, the file keeps its name, the error is returned and `exists` is set.
    QString rename(const QString& path, bool* exists);
    // Cuts the file to its first `size` bytes.
    QString truncate(qint64 size);
    // Forces the file's bytes and size to the disk. Returns an empty text or the error.
    QString sync() const;
    // The system's error number for the last append, rename or truncate that failed (EEXIST for a
    // name that is taken); 0 while none has, or when the system gave none.
    int errorNumber() const { return m_errorNumber; }

private:
    DurableFile(int descriptor, const QString& path, qint64 size);
    QString error(const char* what, int errorNumber);

    int m_descriptor;
    QString m_path;
    qint64 m_size;
    int m_errorNumber = 0;
};

// Forces the entries of `folder` (the name of a file just created in it) to the disk, so that
// after a power cut the file is found under its name. Returns an empty text or the error.
QString syncFolder(const QString& folder);
