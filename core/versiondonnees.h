#pragma once
#include <QtGlobal>

class BaseSqlite;

// The catalogue's data version as this connection sees it (PRAGMA data_version): it changes
// whenever another connection commits a change, never for this connection's own. The read
// ends before it returns. Throws ErreurSqlite.
qint64 VersionDonnees(BaseSqlite& base);
