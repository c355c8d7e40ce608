#pragma once

#include <QString>
#include <QVariant>

// A forward-only cursor over the rows a report prints. Field names are matched without
// regard to case; an unknown field, or any field while at end of data, reads as an invalid
// QVariant.
class ReportDataSource
{
public:
    virtual ~ReportDataSource() = default;
    virtual void first() = 0;
    virtual bool eof() const = 0;
    virtual void next() = 0;
    virtual QVariant value(const QString& field) const = 0;
    virtual bool hasField(const QString& field) const = 0;

    // Where a field stands in every row, so that a report of many rows finds it once; -1 when
    // the source has no fixed positions (or no such field) and is read by name. A position
    // holds until first() is called again.
    virtual int fieldPosition(const QString& field) const
    {
        Q_UNUSED(field);
        return -1;
    }
    // The current row's value at a position fieldPosition() gave.
    virtual QVariant valueAt(int position) const
    {
        Q_UNUSED(position);
        return {};
    }
};
