#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QSaveFile;

// New contents for a file, written aside and put in the file's place whole. On Linux the
// contents live in an unnamed file in the target's folder until the commit, and the commit
// gives them the target's name in steps no kill of this process can interrupt: a process
// killed at any moment leaves the old file or the new one, and nothing beside it. Where
// unnamed files are not available, a QSaveFile does the same except under a kill.
class ReplacementFile
{
public:
    explicit ReplacementFile(const QString& target);
    ~ReplacementFile(); // without a commit the target stays as it was
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool open();
    bool write(const QByteArray& data);
    // Puts the contents in the target's place; false leaves the target as it was.
    bool commit();
    QString errorString() const { return m_error; }

private:
    bool commitUnnamed();

    QString m_target;
    int m_fd = -1;
    std::unique_ptr<QSaveFile> m_fallback;
    QString m_error;
};
