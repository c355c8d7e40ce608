#include "platform/ReplacementFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#ifdef Q_OS_LINUX
namespace
{
// Gives the unnamed file behind `source` the name `target` by way of `aside`; returns 0 or
// the errno of the step that failed. System calls only: it runs in a forked child.
int linkInPlace(const QByteArray& source, const QByteArray& aside, const QByteArray& target)
{
    if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, aside.constData(), AT_SYMLINK_FOLLOW) != 0)
        return errno;
    if (::rename(aside.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(aside.constData());
        return error;
    }
    return 0;
}
} // namespace
#endif

ReplacementFile::ReplacementFile(const QString& target) : m_target(target) {}

ReplacementFile::~ReplacementFile()
{
#ifdef Q_OS_LINUX
    if (m_fd >= 0)
        ::close(m_fd); // an unnamed file vanishes with its last descriptor
#endif
    if (m_fallback)
        m_fallback->cancelWriting();
}

bool ReplacementFile::open()
{
#ifdef Q_OS_LINUX
    const QByteArray folder = QFile::encodeName(QFileInfo(m_target).absolutePath());
    m_fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0755);
    if (m_fd >= 0) {
        // A replaced updater keeps the permissions it was given.
        struct stat old;
        if (::stat(QFile::encodeName(m_target).constData(), &old) == 0)
            ::fchmod(m_fd, old.st_mode & 07777);
        return true;
    }
#endif
    m_fallback = std::make_unique<QSaveFile>(m_target);
    if (m_fallback->open(QIODevice::WriteOnly))
        return true;
    m_error = m_fallback->errorString();
    return false;
}

bool ReplacementFile::write(const QByteArray& data)
{
    if (m_fallback) {
        if (m_fallback->write(data) == data.size())
            return true;
        m_error = m_fallback->errorString();
        return false;
    }
#ifdef Q_OS_LINUX
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t n = ::write(m_fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        done += n;
    }
    return true;
#else
    return false;
#endif
}

bool ReplacementFile::commit()
{
    if (m_fallback) {
        if (m_fallback->commit())
            return true;
        m_error = m_fallback->errorString();
        return false;
    }
    return commitUnnamed();
}

bool ReplacementFile::commitUnnamed()
{
#ifdef Q_OS_LINUX
    if (::fsync(m_fd) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // A file gets a name only by a link, and a link cannot replace a name; so the file is
    // linked under a name of its own and renamed over the target. Between those two steps
    // that name would survive a kill, so a child process takes both: a kill of this process
    // does not reach it. Everything the child needs is made here, before the fork.
    const QByteArray source = "/proc/self/fd/" + QByteArray::number(m_fd);
    const QByteArray target = QFile::encodeName(m_target);
    const QByteArray aside =
        target + ".new" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    sigset_t all, previous;
    sigfillset(&all);
    // The child starts with every signal blocked, so a terminal's hang-up or an interrupt
    // sent to the whole group does not stop it halfway either.
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(linkInPlace(source, aside, target));
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    int status = 0;
    if (child > 0) {
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    } else {
        // Without a child (no memory for one) the steps are taken here, the gap reopened.
        const int error = linkInPlace(source, aside, target);
        status = error ? error << 8 : 0; // as a child's exit status reads
    }
    // The target now names this file, or the commit failed; that is judged by the file
    // itself, not by a status some other reaper of children might have taken.
    struct stat written, placed;
    if (::fstat(m_fd, &written) != 0 || ::stat(target.constData(), &placed) != 0 ||
        written.st_ino != placed.st_ino || written.st_dev != placed.st_dev) {
        const int error = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
        m_error = error ? QString::fromLocal8Bit(std::strerror(error))
                        : QStringLiteral("The new file did not take the place of %1").arg(m_target);
        return false;
    }
    ::close(m_fd);
    m_fd = -1;
    return true;
#else
    return false;
#endif
}
