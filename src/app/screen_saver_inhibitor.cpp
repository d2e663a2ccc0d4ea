// The screen saver held off over D-Bus.
#include "app/screen_saver_inhibitor.h"

#ifdef VAMPLET_HAVE_QTDBUS
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#endif

namespace vamplet {

#ifdef VAMPLET_HAVE_QTDBUS
namespace {
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

// Builds a new proxy on each call rather than keeping one, with the service name also used as the
// interface name.
QDBusInterface ScreenSaver() {
  return QDBusInterface(kService, kPath, kService, QDBusConnection::sessionBus());
}
}  // namespace

bool ScreenSaverInhibitor::Hold(const QString& reason) {
  // A second Hold while holding asks nothing more, so only one cookie is ever kept and one Release
  // undoes it.
  if (holding_) return true;
  if (!QDBusConnection::sessionBus().isConnected()) {
    problem_ =
        QStringLiteral("The screen saver is not held off: there is no desktop session bus to ask.");
    return false;
  }
  QDBusInterface service = ScreenSaver();
  // An invalid interface gives a default reply, which is itself invalid, so a missing service and
  // a failed call both end at the message below.
  const QDBusReply<uint> reply =
      service.isValid() ? service.call(QStringLiteral("Inhibit"), QStringLiteral("Vamplet"), reason)
                        : QDBusReply<uint>();
  if (!reply.isValid()) {
    problem_ = QStringLiteral(
        "The screen saver is not held off: this desktop offers no screen saver service; "
        "turn the screen saver off in its settings for the gig.");
    return false;
  }
  // The cookie is what Release hands back to UnInhibit; clearing problem_ keeps Problem() about
  // the latest attempt only.
  cookie_ = reply.value();
  holding_ = true;
  problem_.clear();
  return true;
}

void ScreenSaverInhibitor::Release() {
  if (!holding_) return;
  // Cleared before the call, so a repeated Release, including the destructor's, does nothing.
  holding_ = false;
  QDBusInterface service = ScreenSaver();
  if (service.isValid()) service.call(QStringLiteral("UnInhibit"), cookie_);
}
#else
// Here Hold always fails and holding_ stays false, so Release has nothing to undo.
bool ScreenSaverInhibitor::Hold(const QString&) {
  problem_ = QStringLiteral(
      "The screen saver is not held off: this build has no D-Bus support; turn the screen "
      "saver off in the desktop's settings for the gig.");
  return false;
}

void ScreenSaverInhibitor::Release() {}
#endif

}  // namespace vamplet
