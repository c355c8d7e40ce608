/*
 * Decides where Config.ini lives: configFilePath takes the facts as arguments, and
 * locateConfigFile gathers them from the file system.
 */
#include "platform/ConfigLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString configFilePath(const QString& programDir, bool fileExists, bool dirWritable,
                       const QString& userConfigDir)
{
    const QString name = QLatin1String(kConfigFileName);
    if (fileExists || dirWritable || userConfigDir.isEmpty())
        return QDir(programDir).filePath(name);
    return QDir(userConfigDir).filePath(name);
}

QString locateConfigFile(const QString& programDir, const QString& userConfigDir)
{
    const QFileInfo file(QDir(programDir).filePath(QLatin1String(kConfigFileName)));
    const QFileInfo dir(programDir);
    // The folder counts as writable only if it is a directory.
    return configFilePath(programDir, file.exists(), dir.isDir() && dir.isWritable(),
                          userConfigDir);
}

QString userConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

void nameApplication()
{
    // Set this before userConfigFolder is called, since the writable configuration location is
    // built from the application name.
    QCoreApplication::setApplicationName(QStringLiteral("vidarera"));
}
