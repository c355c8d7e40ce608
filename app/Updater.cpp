/*
 * Finds the updater program in one of two configured folders, replaces it when the release date
 * says it is outdated, and launches it when the version gate refuses this program or the user asks
 * for an update. installed() searches firstFolder, then secondFolder. fetchIfOutdated passes what
 * it found to download, so the new file overwrites that same file. launch goes over both folders
 * again; when Config.ini sets a SHA-256, each existing file is hashed before it reaches the
 * launcher. The settings are copied in, while messages, downloader and launcher are held by
 * reference and must outlive the Updater.
 */
#include "app/Updater.h"

#include "app/UpdateRules.h"
#include "platform/Downloader.h"
#include "platform/FileLauncher.h"
#include "platform/Messages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProgressDialog>

namespace
{
const QString kDownloadNotice = QStringLiteral("Download updater");
const QString kNoFolder = QStringLiteral("Terjadi kesalahan !! Direktori tidak ketemu");
const QString kVersionRefused =
    QStringLiteral("Versi program tidak terbaru, silahkan update software anda");
const QString kUpdateQuestion = QStringLiteral("Anda yakin ingin menjalankan update aplikasi ?");
const QString kDownloading = QStringLiteral("Mengunduh updater ...");
const QString kCancel = QStringLiteral("Batal");
const QString kUntrustedUpdater =
    QStringLiteral("Program update %1 tidak dijalankan: isinya tidak sesuai Sha256 di Config.ini");
// For example, a 3 GiB total (3221225472 bytes) becomes 3145728 units, well inside int.
constexpr qint64 kProgressUnit = 1024; // the dialog counts in KiB: sizes beyond int

// Streams the whole file through SHA-256 and compares lowercase hex, so an uppercase digest in
// Config.ini still matches; a file that cannot be opened or read counts as a mismatch.
bool hasDigest(const QString& path, const QByteArray& sha256)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) &&
           hash.result().toHex() == sha256.toLower();
}
} // namespace

Updater::Updater(const UpdateSettings& settings, Messages& messages, Downloader& downloader,
                 FileLauncher& launcher, QWidget* window)
    : m_settings(settings), m_messages(messages), m_downloader(downloader), m_launcher(launcher),
      m_window(window)
{
}

std::optional<Updater::Installed> Updater::installed() const
{
    // The order decides which one wins when both folders hold an updater; a file that exists but
    // cannot be opened is passed over.
    for (const QString& folder : {m_settings.firstFolder, m_settings.secondFolder}) {
        QFile file(UpdateRules::updaterPath(folder));
        if (file.open(QIODevice::ReadOnly))
            return Installed{folder, file.fileTime(QFileDevice::FileModificationTime)};
    }
    return std::nullopt;
}

void Updater::fetchIfOutdated(const QDateTime& releaseDate)
{
    // An installation without an update host (a package) is updated some other way.
    if (m_settings.host.isEmpty())
        return;
    const std::optional<Installed> current = installed();
    // A missing updater passes no time, so UpdateRules alone decides whether its absence counts as
    // outdated.
    const std::optional<QDateTime> time =
        current ? std::optional<QDateTime>(current->time) : std::nullopt;
    if (!UpdateRules::isUpdaterOutdated(time, releaseDate))
        return;
    m_messages.plain(kDownloadNotice);
    download(current);
}

void Updater::download(const std::optional<Installed>& current)
{
    // The new updater replaces the one the check read, so the next start sees it; without
    // one, the second folder comes first.
    QString folder;
    // If the check found the updater in the first folder, the download overwrites it there; with
    // nothing found, it goes to the second folder if that exists, otherwise to the first.
    if (current)
        folder = current->folder;
    else if (QDir(m_settings.secondFolder).exists())
        folder = m_settings.secondFolder;
    else if (QDir(m_settings.firstFolder).exists())
        folder = m_settings.firstFolder;
    if (folder.isEmpty()) {
        m_messages.plain(kNoFolder);
        return;
    }

    // Minimum and maximum both 0 make the dialog a busy indicator until a total is known.
    QProgressDialog progress(kDownloading, kCancel, 0, 0, m_window);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    // Without these two, the dialog could hide or reset itself while the download is still
    // running.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);
    // A failed download leaves the old updater whole and start-up goes on, unannounced.
    Downloader::Terms terms;
    // For example, the default 30 seconds becomes 30000 ms.
    terms.timeoutMs = m_settings.timeoutSeconds * 1000;
    terms.maxBytes = m_settings.maxBytes;
    terms.sha256 = m_settings.sha256;
    m_downloader.download(UpdateRules::updaterUrl(m_settings.host),
                          UpdateRules::updaterPath(folder), terms,
                          [&progress](qint64 received, qint64 total) {
                              // A total of 0 or less means the size is unknown, so the busy
                              // indicator stays. The +1 keeps the value below the maximum: for
                              // 2048 bytes the maximum is 3 and the final value is 2.
                              if (total > 0)
                                  progress.setMaximum(int(total / kProgressUnit) + 1);
                              progress.setValue(int(received / kProgressUnit));
                              // Returns false once the user has pressed Cancel.
                              return !progress.wasCanceled();
                          });
}

bool Updater::admitVersion(const QString& released)
{
    if (UpdateRules::isAcceptedVersion(released))
        return true;
    m_messages.warning(kVersionRefused);
    // The updater is started whatever launch() returns; either way the caller gets false and must
    // end.
    launch();
    return false;
}

bool Updater::confirmAndLaunch()
{
    if (!m_messages.confirm(kUpdateQuestion))
        return false;
    return launch();
}

// With a digest set, a file in the first folder that fails and no file in the second leave
// launched false and refused true, so the result is false.
bool Updater::launch()
{
    bool launched = false;
    bool refused = false;
    for (const QString& folder : {m_settings.firstFolder, m_settings.secondFolder}) {
        const QString path = UpdateRules::updaterPath(folder);
        // Without a digest one of the two folders normally holds nothing, and that launch
        // fails quietly; with one, only a file that proves to be the updater runs.
        if (!m_settings.sha256.isEmpty()) {
            // With a digest set, a folder without the file is skipped without any message.
            if (!QFile::exists(path))
                continue;
            if (!hasDigest(path, m_settings.sha256)) {
                m_messages.warning(kUntrustedUpdater.arg(QDir::toNativeSeparators(path)));
                refused = true;
                continue;
            }
        }
        // Without a digest, both paths reach the launcher whether or not the file exists.
        m_launcher.launch(path);
        launched = true;
    }
    return launched || !refused;
}
