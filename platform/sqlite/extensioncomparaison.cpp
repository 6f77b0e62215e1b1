// The program's own comparison code, built a second time for the loadable extension: every
// SQLite call goes through the table the loading program hands over, not through a second
// copy of the library.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3

#include "platform/sqlite/comparaison.cpp"
