// Files written whole or not at all, and small files read without ever blocking. Every file the
// program writes (pictures, plot files, tables) goes through WriteWhole.
#pragma once

#include <QByteArray>
#include <QString>

// What to do when the path names a pipe or a device rather than a regular file.
enum class SpecialFile {
    // The window: a pipe nobody reads is refused at once instead of freezing the window.
    RefuseWithoutReader,
    // The command line: the user named the pipe, so wait for its reader as the shell would.
    WaitForReader,
};

// Writes `bytes` to `path`; the empty string when all of them were written, else the system's
// reason (in its English words, for ReasonIn). A regular file, or a new one, is replaced only by
// a complete copy that has reached the disk: on any failure the old file stays byte for byte
// and nothing partial is left beside it. A link is followed to what it names. A pipe or a
// device is written into, never replaced.
QString WriteWhole(const QString& path, const QByteArray& bytes,
                   SpecialFile special = SpecialFile::RefuseWithoutReader);

struct SmallFile {
    QByteArray bytes; // at most `limit` + 1 bytes, so that a longer file shows as one
    QString reason;   // empty when the file was read
};
// Reads a regular file's first `limit` + 1 bytes. Anything else (a pipe, a device, a directory)
// is refused with a reason before a single read, so a pipe with no writer never blocks.
SmallFile ReadSmallFile(const QString& path, qint64 limit);

// The reason ReadSmallFile gives for what is not a regular file.
inline constexpr const char* kNotRegularFile = "Not a regular file";
