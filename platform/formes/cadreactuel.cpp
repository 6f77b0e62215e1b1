/*
 * Finds a window's frame margins from two sources. With TUNEVAULT_XCB, the extents announced on
 * the X11 window are read first; without it, or when they cannot be had, the gap between Qt's
 * inner and outer geometry is used, and null margins if a side of that gap is negative.
 */
#include "platform/formes/cadreactuel.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <optional>

#ifdef TUNEVAULT_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

namespace {

#ifdef TUNEVAULT_XCB
struct Liberer {
  void operator()(void* reponse) const { std::free(reponse); }
};

// The 0 makes the server create an atom it lacks, so XCB_ATOM_NONE means that the request failed.
xcb_atom_t Atome(xcb_connection_t* connexion, const char* nom) {
  const std::unique_ptr<xcb_intern_atom_reply_t, Liberer> reponse(
      xcb_intern_atom_reply(connexion, xcb_intern_atom(connexion, 0, uint16_t(qstrlen(nom)), nom), nullptr));
  return reponse ? reponse->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Nothing when the program does not run on X11 or the window manager announces no frame.
std::optional<QMargins> CadreAnnonce(const QWidget& fenetre) {
  // Some other platforms answer as X11 without a connection.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  const QWindow* natif = fenetre.windowHandle();
  // winId() would make the native window if it had none, so its handle is checked first.
  if (!x11 || !x11->connection() || !natif || !natif->handle()) return std::nullopt;
  xcb_connection_t* connexion = x11->connection();
  static const xcb_atom_t etendue = Atome(connexion, "_NET_FRAME_EXTENTS");
  if (etendue == XCB_ATOM_NONE) return std::nullopt;
  const std::unique_ptr<xcb_get_property_reply_t, Liberer> reponse(xcb_get_property_reply(
      connexion, xcb_get_property(connexion, 0, xcb_window_t(natif->winId()), etendue, XCB_ATOM_CARDINAL, 0, 4),
      nullptr));
  if (!reponse || reponse->type != XCB_ATOM_CARDINAL || reponse->format != 32 || reponse->value_len != 4)
    return std::nullopt;
  // Left, right, top, bottom.
  const auto* bords = static_cast<const uint32_t*>(xcb_get_property_value(reponse.get()));
  // QMargins takes left, top, right, bottom: extents of 4, 4, 30, 5 become QMargins(4, 30, 4, 5).
  return QMargins(int(bords[0]), int(bords[2]), int(bords[1]), int(bords[3]));
}
#else
std::optional<QMargins> CadreAnnonce(const QWidget&) { return std::nullopt; }
#endif

}  // namespace

QMargins CadreActuel(const QWidget& fenetre) {
  if (const auto annonce = CadreAnnonce(fenetre)) return *annonce;
  const QRect interieur = fenetre.geometry(), exterieur = fenetre.frameGeometry();
  // An inner rectangle starting at 104, 130 in an outer one at 100, 100 gives left 4 and top 30.
  const QMargins vu(interieur.left() - exterieur.left(), interieur.top() - exterieur.top(),
                    exterieur.right() - interieur.right(), exterieur.bottom() - interieur.bottom());
  // Measured while the frame was being made, it cannot be.
  if (vu.left() < 0 || vu.top() < 0 || vu.right() < 0 || vu.bottom() < 0) return {};
  return vu;
}
