/*
 * Pure release rules with no state: an exact-text version check, parsing of the updater date, a
 * two-second rounding of file times with a comparison that uses it, the updater's path and
 * download URL, and the about text. The start-up version gate uses parseReleaseDate when it reads
 * the application record.
 */
#include "app/UpdateRules.h"

#include "records/DateRules.h"

#include <QDir>
#include <QStringList>

namespace UpdateRules
{

bool isAcceptedVersion(const QString& released)
{
    static const QStringList accepted{QStringLiteral("3.4"), QStringLiteral("3.3"),
                                      QStringLiteral("3.0")};
    return accepted.contains(released);
}

QDateTime parseReleaseDate(const QString& text)
{
    const QString t = text.trimmed();
    const QString datePart = t.section(QLatin1Char(' '), 0, 0);
    const QString timePart = t.section(QLatin1Char(' '), 1).trimmed();
    const QDate date = QDate::fromString(datePart, QLatin1String(kShortDateFormat));
    // Example: "05/03/2024" alone gives midnight, while "05/03/2024 abc" is invalid because no
    // time format matches.
    if (!date.isValid())
        return {};
    if (timePart.isEmpty())
        return QDateTime(date, QTime(0, 0));
    for (const char* format : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        const QTime time = QTime::fromString(timePart, QLatin1String(format));
        if (time.isValid())
            return QDateTime(date, time);
    }
    return {};
}

QDateTime inTwoSecondSteps(const QDateTime& time)
{
    const QTime t = time.time();
    QDateTime stepped = time;
    // Odd seconds drop to the even second below and milliseconds are lost: 10:15:37.400 becomes
    // 10:15:36.
    stepped.setTime(QTime(t.hour(), t.minute(), t.second() - t.second() % 2));
    return stepped;
}

bool isUpdaterOutdated(const std::optional<QDateTime>& installed, const QDateTime& release)
{
    // Example: an installed time of 10:15:36.8 steps down to 10:15:36, so a release at 10:15:36 is
    // not outdated but one at 10:15:37 is.
    return !installed || release > inTwoSecondSteps(*installed);
}

QString updaterPath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("AutoUpdate.exe"));
}

QUrl updaterUrl(const QString& host)
{
    const bool schemeGiven = host.contains(QLatin1String("://"));
    QUrl url(schemeGiven ? host : QStringLiteral("http://") + host, QUrl::StrictMode);
    const QString scheme = url.scheme();
    // The empty QUrl is returned for user info, any scheme other than http or https, any path
    // beyond "/", a query or a fragment.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        (!url.path().isEmpty() && url.path() != QLatin1String("/")) || url.hasQuery() ||
        url.hasFragment())
        return {};
    url.setPath(QStringLiteral("/vidarera/AutoUpdate.exe"));
    return url;
}

QString aboutText()
{
    // The lines are separated by a blank line made of two CRLF pairs.
    return QStringList{QStringLiteral("Aplikasi Vid Arera V 3.4"),
                       QStringLiteral("Akses Dediz Update"),
                       QStringLiteral("ON SO dan IR"),
                       QStringLiteral("Stock potong DO"),
                       QStringLiteral("Last Update 09/09/25"),
                       QStringLiteral("Dirilis oleh Tim TI Vid Arera")}
        .join(QStringLiteral("\r\n\r\n"));
}

} // namespace UpdateRules
