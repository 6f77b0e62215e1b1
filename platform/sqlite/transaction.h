#pragma once

class BaseSqlite;

// Rolls the change back when it goes out of scope before Valider() succeeded, so a failure,
// an exception or a cancel leaves the catalogue as it was.
class Transaction {
 public:
  explicit Transaction(BaseSqlite& base);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Commits; throws ErreurSqlite when the commit fails (the change is then rolled back).
  void Valider();

 private:
  BaseSqlite& base;
  bool validee = false;
};
