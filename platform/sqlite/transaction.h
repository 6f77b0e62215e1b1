#pragma once
#include <functional>

class BaseSqlite;

// Rolls the change back when it goes out of scope before Valider() succeeded, so a failure,
// an exception or a cancel leaves the catalogue as it was.
class Transaction {
 public:
  // Called between short waits while another program holds the catalogue; false gives up
  // (the constructor then throws the engine's SQLITE_BUSY).
  using Patienter = std::function<bool()>;

  // Without `patienter`, waits as long as the connection's lock timeout allows.
  explicit Transaction(BaseSqlite& base, const Patienter& patienter = {});
  // A deferred transaction takes no lock before it writes: rows gathered in a temporary
  // table this way never keep another program from writing the catalogue.
  struct Differee {};
  Transaction(BaseSqlite& base, Differee);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Commits; throws ErreurSqlite when the commit fails (the change is then rolled back).
  void Valider();

 private:
  BaseSqlite& base;
  bool validee = false;
};
