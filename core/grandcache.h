#pragma once
#include <QtGlobal>

class BaseSqlite;

// A write of many rows and their five indexes at once (a cataloguing, a deletion): in SQLite's
// default page cache the half-changed index pages would be spilled to the files and read back
// again and again. The larger cache (it grows only as pages are used) holds while this object
// lives; the sizes before come back after.
class GrandCache {
 public:
  explicit GrandCache(BaseSqlite& base);
  ~GrandCache();
  GrandCache(const GrandCache&) = delete;
  GrandCache& operator=(const GrandCache&) = delete;

 private:
  qint64 Taille(const char* schema);
  void Choisir(const char* schema, qint64 taille);

  BaseSqlite& base;
  const qint64 principal, temporaire;
};
