/*
 * Wraps one client-API transaction handle on a connection: start picks a parameter block by mode
 * and opens the handle, commit and rollback close it, and end closes it without errors for the
 * destructor. A zero handle means no transaction, so each method first checks it and each one that
 * closes the handle leaves it zero, which lets the same object start again.
 */
#include "firebird/FbTransaction.h"

#include "firebird/FbStatement.h"
#include "firebird/FbStatistics.h"

#include <ibase.h>

FbTransaction::FbTransaction(FbConnection& connection, Mode mode)
    : m_connection(connection), m_mode(mode)
{
}

FbTransaction::~FbTransaction()
{
    end();
}

void FbTransaction::end()
{
    if (!m_handle)
        return;
    ISC_STATUS_ARRAY ignored;
    // A read-only transaction has nothing to lose; commit ends it cheaply.
    if (m_mode != Mode::ReadWrite)
        isc_commit_transaction(ignored, &m_handle);
    // Reached with the handle still set for a read-write transaction, or when the commit above
    // failed and left it set; the handle is zeroed whatever happens, so end never throws.
    if (m_handle)
        isc_rollback_transaction(ignored, &m_handle);
    m_handle = 0;
}

void FbTransaction::start()
{
    if (m_handle)
        return;
    static const char readOnly[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                    isc_tpb_rec_version, isc_tpb_nowait};
    static const char snapshot[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency,
                                    isc_tpb_nowait};
    static const char readWrite[] = {isc_tpb_version3,
                                     isc_tpb_write,
                                     isc_tpb_read_committed,
                                     isc_tpb_rec_version,
                                     isc_tpb_wait,
                                     isc_tpb_lock_timeout,
                                     1,
                                     10};
    const char* tpb = readOnly;
    short length = sizeof readOnly;
    if (m_mode == Mode::Snapshot) {
        tpb = snapshot;
        length = sizeof snapshot;
    } else if (m_mode == Mode::ReadWrite) {
        tpb = readWrite;
        length = sizeof readWrite;
    }
    ISC_STATUS_ARRAY status;
    isc_start_transaction(status, &m_handle, 1, m_connection.handlePtr(), length, tpb);
    // A status vector reports an error as 1 followed by a non-zero code. The handle is zeroed so
    // the object stays inactive, and a lost connection is marked on the connection before the
    // error is thrown; only a started transaction is counted.
    if (status[0] == 1 && status[1]) {
        m_handle = 0;
        const DbError error = statusError(status);
        if (error.connectionLost())
            m_connection.markLost();
        throw error;
    }
    if (FbStatistics* statistics = m_connection.params().statistics.get())
        ++statistics->transactions;
}

void FbTransaction::commit()
{
    if (!m_handle)
        return;
    ISC_STATUS_ARRAY status;
    isc_commit_transaction(status, &m_handle);
    if (status[0] == 1 && status[1]) {
        // The rollback writes to its own status array, so the commit's error is thrown intact and
        // the transaction is left inactive.
        rollback();
        throwStatus(status);
    }
    m_handle = 0;
}

void FbTransaction::rollback()
{
    if (!m_handle)
        return;
    ISC_STATUS_ARRAY ignored;
    isc_rollback_transaction(ignored, &m_handle);
    m_handle = 0;
}
