#pragma once

#include "firebird/FbConnection.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

// The control records as another workstation sees them: each call runs on an attachment of
// its own, apart from the program's connections, to set rows up and read back what was written.
class ControlDb
{
public:
    // The LAN test server's control database.
    ControlDb();
    explicit ControlDb(ConnectionParams params);

    void execute(const QString& sql, const QVariantMap& values = {}) const;
    // Each row's columns as the database gives them.
    QList<QVariantList> rows(const QString& sql, const QVariantMap& values = {}) const;
    // Each row's columns as text joined by '|', NULL as empty.
    QStringList lines(const QString& sql, const QVariantMap& values = {}) const;
    // The columns of one record as text, by key, NULL told apart from empty as "<null>";
    // empty when there is none.
    QStringList record(qint64 id) const;
    // Every control record in key order, as record() gives it, its columns joined by '|'.
    QStringList records() const;

    const ConnectionParams& params() const { return m_params; }

    static const QString kNull;

private:
    ConnectionParams m_params;
};
