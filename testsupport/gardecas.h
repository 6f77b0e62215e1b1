#pragma once
// For the runs under AddressSanitizer and UBSan: the case being run is named on standard error
// when a sanitizer, a failed assertion or the watchdog ends the process. Header only, so it is
// built with the sanitizer flags of the test that includes it.
#include <sanitizer/common_interface_defs.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace GardeCas {

// The test's name and what the watchdog says it was running; set by Installer.
inline const char* Test = "";
inline const char* Lecture = "";
// The case being run, written by the test before each one.
inline char Courant[512] = "aucun";

inline void Ecrire(const char* texte) { (void)!write(2, texte, strlen(texte)); }

inline void Annoncer() {
  Ecrire("\n*** ");
  Ecrire(Test);
  Ecrire(": the failing case is: ");
  Ecrire(Courant);
  Ecrire("\n");
}

// A failed Qt assertion aborts (its message is already printed).
inline void Abandon(int) {
  Annoncer();
  signal(SIGABRT, SIG_DFL);
  raise(SIGABRT);
}

inline void ChienDeGarde(int) {
  Ecrire("\n*** ");
  Ecrire(Test);
  Ecrire(": ");
  Ecrire(Lecture);
  Ecrire(" ran for more than 10 s");
  Annoncer();
  _exit(3);
}

// Installs the handlers; each case is then run between alarm(10) and alarm(0).
inline void Installer(const char* test, const char* lecture) {
  Test = test;
  Lecture = lecture;
  __sanitizer_set_death_callback(Annoncer);
  signal(SIGALRM, ChienDeGarde);
  signal(SIGABRT, Abandon);
}

}  // namespace GardeCas
