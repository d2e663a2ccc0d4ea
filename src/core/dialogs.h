// The seam through which the core asks the user: message boxes, the hourglass and file dialogs.
#pragma once

#include <optional>

#include "core/text.h"

namespace vamplet {

// YesNoDefaultNo asks before something that cannot be undone: Enter and Escape answer No.
enum class MsgButtons { Ok, YesNo, YesNoCancel, YesNoDefaultNo };
enum class MsgIcon { None, Question, Warning, Critical, Information };
enum class MsgAnswer { Ok, Yes, No, Cancel };
enum class FileDialogMode { Open, Save };

// Caption of message boxes that name no caption of their own.
inline const Text kAppCaption = U"Vamplet";

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Modal message box; returns the button the user pressed.
  virtual MsgAnswer MessageBox(const Text& text, const Text& caption, MsgButtons buttons,
                               MsgIcon icon) = 0;
  // A message with a part the user may open to read more ("Details"); without a window
  // system the details follow the message.
  virtual void ReportBox(const Text& text, const Text& details, const Text& caption) {
    MessageBox(details.empty() ? text : text + U"\n\n" + details, caption, MsgButtons::Ok,
               MsgIcon::Information);
  }
  // The hourglass (busy) mouse pointer on or off.
  virtual void SetHourglass(bool on) = 0;
  // Modal file dialog. `filter` is "Description|pattern|Description|pattern"; `filterIndex`
  // is the 1-based entry shown first. Returns the chosen path, or nothing when cancelled.
  // `title` is the dialog's caption; `chosenFilter`, when given, receives the 1-based entry
  // chosen when the user confirmed.
  virtual std::optional<Text> FileDialog(FileDialogMode mode, const Text& initialDir,
                                         const Text& filter, int filterIndex, const Text& title,
                                         int* chosenFilter = nullptr) = 0;
};

}  // namespace vamplet
