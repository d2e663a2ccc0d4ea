// The song window: the chart box, its position conversions, its typing lock, its resize rule.
#include "app/song_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "app/chart_positions.h"

namespace vamplet {

namespace {

// The character a key press types, or nothing. Paste and cut type the control characters
// they do in a classic text box, so the typing lock stops them as well.
std::optional<char32_t> TypedCharacter(const QKeyEvent* key) {
  if (key->matches(QKeySequence::Paste)) return U'\x16';
  if (key->matches(QKeySequence::Cut)) return U'\x18';
  // Delete types nothing in a classic text box; it edits like the arrow keys move.
  if (key->key() == Qt::Key_Delete) return std::nullopt;
  const QString text = key->text();
  if (text.isEmpty()) return std::nullopt;
  return static_cast<char32_t>(text.toUcs4().value(0));
}

// Tab types a tab, which charts may hold; Ctrl+Tab and Ctrl+Shift+Tab leave the box, as in
// Qt's own text editors. The MDI area takes Ctrl+Tab for itself at the program's level, so
// the key is caught there, ahead of it.
class LeaveOnCtrlTab : public QObject {
 public:
  LeaveOnCtrlTab(QWidget* box, QObject* parent) : QObject(parent), box_(box) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != box_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
        !key->modifiers().testFlag(Qt::ControlModifier))
      return false;
    LeaveBox(key->key() == Qt::Key_Tab && !key->modifiers().testFlag(Qt::ShiftModifier));
    return true;
  }

 private:
  void LeaveBox(bool forward) {
    // The focus chain's next or previous widget that takes the focus by Tab, other than the
    // windows around the box, which would hand the focus straight back to it.
    const auto takesTab = [this](const QWidget* w) {
      return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
             w->window() == box_->window() && !w->isAncestorOf(box_);
    };
    QWidget* w = box_;
    do {
      w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    } while (w != box_ && !takesTab(w));
    if (w != box_) w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  }

  QWidget* box_;
};

// Qt looks for a word boundary across the whole of an unbroken run before it breaks a line
// inside it, for every line it lays out: a run of thousands of characters takes minutes. A
// chart holding a run longer than any box is wide wraps anywhere instead, which lays out in
// one pass and shows the same lines wherever the words are shorter than the box.
constexpr qsizetype kLongestWrappedWord = 1000;

QTextOption::WrapMode WrapFor(const QString& box) {
  qsizetype run = 0;
  for (const QChar c : box) {
    if (c == u' ' || c == u'\t' || c == u'\n') {
      run = 0;
    } else if (++run > kLongestWrappedWord) {
      return QTextOption::WrapAnywhere;
    }
  }
  return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

// Qt lays out a line as a whole each time the box changes width, about a second for a line of
// 1 MB, and a window opening resizes the box several times. A chart this long waits outside a
// hidden box until the box is shown at its size; shorter ones go in at once.
constexpr qsizetype kHeldUntilShown = 64 * 1024;

}  // namespace

SongWindow::SongWindow(TwipScale scale, QWidget* parent) : QMdiSubWindow(parent), scale_(scale) {
  setObjectName(QStringLiteral("songWindow"));
  setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint);
  setSystemMenu(nullptr);

  auto* inside = new QWidget;
  QPalette background = inside->palette();
  background.setColor(QPalette::Window, QColor(192, 192, 192));
  inside->setPalette(background);
  inside->setAutoFillBackground(true);
  setWidget(inside);

  Song = new QPlainTextEdit(inside);
  Song->setObjectName(QStringLiteral("Song"));
  Song->setAccessibleName(QStringLiteral("Song"));
  Song->setGeometry(QRect(QPoint(), Layout::ChartBox(scale_)));
  Song->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Lines wrap at the box's width; a chart longer than the box shows it has more below.
  Song->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Song->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Song->setFrameStyle(QFrame::NoFrame);
  QPalette colours = Song->palette();
  colours.setColor(QPalette::Text, QColor(0, 0, 128));
  colours.setColor(QPalette::Base, QColor(255, 255, 255));
  Song->setPalette(colours);
  QFont font;
  // "Courier New" resolves to its metric-compatible substitute where it is not installed.
  font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
  font.setStyleHint(QFont::Monospace);
  font.setPointSizeF(14.25);
  font.setBold(true);
  Song->setFont(font);
  Song->installEventFilter(this);
  qApp->installEventFilter(new LeaveOnCtrlTab(Song, this));
  connect(Song, &QPlainTextEdit::textChanged, this, &SongWindow::BoxChanged);
}

void SongWindow::SetSongText(const Text& chart) {
  const QString box = ToBoxText(chart);
  if (box == (held_ ? shown_ : Song->toPlainText())) {
    // Same lines, perhaps other line breaks: keep the core's exact text.
    chart_ = chart;
    shown_ = box;
    return;
  }
  chart_ = chart;
  shown_ = box;
  FitWrapTo(box);
  if (!Song->isVisible() && box.size() > kHeldUntilShown) {
    held_ = true;
    heldSelection_ = {0, 0};
    heldMarks_.clear();
    // The core hears of the change now, as it would from the box.
    if (onChange) onChange(chart_);
    return;
  }
  held_ = false;
  Song->setPlainText(box);
}

void SongWindow::PutHeldText() {
  if (!held_) return;
  held_ = false;
  // The core has had this text already; the box only catches up.
  catchingUp_ = true;
  QTextDocument* document = Song->document();
  document->setUndoRedoEnabled(false);
  QTextCursor all(document);
  all.select(QTextCursor::Document);
  all.insertText(shown_);
  document->setUndoRedoEnabled(true);
  catchingUp_ = false;
  Underline(heldMarks_);
  SelectChart(heldSelection_.first, heldSelection_.second);
}

void SongWindow::FitWrapTo(const QString& box) {
  const QTextOption::WrapMode wrap = WrapFor(box);
  if (Song->wordWrapMode() != wrap) Song->setWordWrapMode(wrap);
}

void SongWindow::BoxChanged() {
  if (catchingUp_) return;
  const QString box = Song->toPlainText();
  if (box != shown_) {
    chart_ = ToCoreText(box);
    shown_ = box;
    FitWrapTo(box);
  }
  if (onChange) onChange(chart_);
}

void SongWindow::ApplyChordEdits(const std::vector<ChordEdit>& edits) {
  if (edits.empty()) return;
  PutHeldText();
  struct BoxEdit {
    int from, to;
    QString text;
  };
  // Every position is taken from the text before the first edit, which then go in from the
  // last to the first so that none moves another.
  std::vector<BoxEdit> boxEdits;
  for (const ChordEdit& edit : edits) {
    boxEdits.push_back({BoxPosition(chart_, edit.start),
                        BoxPosition(chart_, edit.start + edit.length),
                        QString::fromStdU32String(edit.text)});
  }
  QTextCursor cursor(Song->document());
  cursor.beginEditBlock();
  for (auto it = boxEdits.rbegin(); it != boxEdits.rend(); ++it) {
    cursor.setPosition(it->from);
    cursor.setPosition(it->to, QTextCursor::KeepAnchor);
    cursor.insertText(it->text);
  }
  cursor.endEditBlock();
}

void SongWindow::Underline(const std::vector<std::pair<int32_t, int32_t>>& ranges) {
  if (held_) {
    heldMarks_ = ranges;
    return;
  }
  QList<QTextEdit::ExtraSelection> marks;
  const int32_t size = static_cast<int32_t>(chart_.size());
  for (const auto& [start, length] : ranges) {
    if (start < 0 || start + length > size) continue;
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(Song->document());
    mark.cursor.setPosition(BoxPosition(chart_, start));
    mark.cursor.setPosition(BoxPosition(chart_, start + length), QTextCursor::KeepAnchor);
    mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    mark.format.setUnderlineColor(Qt::red);
    marks.push_back(mark);
  }
  Song->setExtraSelections(marks);
}

void SongWindow::SetFontSize(double points) {
  QFont font = Song->font();
  font.setPointSizeF(points);
  Song->setFont(font);
}

int32_t SongWindow::SelStart() const {
  if (held_) return heldSelection_.first;
  return CorePosition(chart_, Song->textCursor().selectionStart());
}

int32_t SongWindow::SelLength() const {
  if (held_) return heldSelection_.second;
  const QTextCursor cursor = Song->textCursor();
  return CorePosition(chart_, cursor.selectionEnd()) -
         CorePosition(chart_, cursor.selectionStart());
}

void SongWindow::SelectChart(int32_t start, int32_t length) {
  const int32_t size = static_cast<int32_t>(chart_.size());
  const int32_t from = std::clamp(start, 0, size);
  const int32_t count = std::clamp(length, 0, size - from);
  if (held_) {
    heldSelection_ = {from, count};
    return;
  }
  QTextCursor cursor = Song->textCursor();
  cursor.setPosition(BoxPosition(chart_, from));
  cursor.setPosition(BoxPosition(chart_, from + count), QTextCursor::KeepAnchor);
  Song->setTextCursor(cursor);
}

void SongWindow::FocusChart() {
  if (mdiArea()) mdiArea()->setActiveSubWindow(this);
  Song->setFocus();
}

void SongWindow::FitChartBox() {
  if (isMinimized()) return;
  Song->resize(Layout::FittedChartBox(scale_, size(), Song->size()));
}

void SongWindow::resizeEvent(QResizeEvent* event) {
  QMdiSubWindow::resizeEvent(event);
  FitChartBox();
}

bool SongWindow::eventFilter(QObject* watched, QEvent* event) {
  // Shown, the box gets its held text once the window has taken its size (maximised, fitted).
  if (watched == Song && event->type() == QEvent::Show && held_)
    QTimer::singleShot(0, this, &SongWindow::PutHeldText);
  if (watched == Song && event->type() == QEvent::KeyPress) {
    // Alt with a letter opens a menu and never types: a stray "F" in braces would turn on
    // fill clicks. A locked menu lets the key through to here, which drops it. (AltGr comes
    // as Ctrl+Alt or as a modifier of its own and still types.)
    const Qt::KeyboardModifiers held = static_cast<QKeyEvent*>(event)->modifiers();
    if (held.testFlag(Qt::AltModifier) && !held.testFlag(Qt::ControlModifier) &&
        !static_cast<QKeyEvent*>(event)->text().isEmpty())
      return true;
  }
  if (watched == Song && event->type() == QEvent::KeyPress && onKeyPress) {
    const std::optional<char32_t> typed = TypedCharacter(static_cast<QKeyEvent*>(event));
    if (typed && !onKeyPress(*typed)) return true;
  }
  // Characters composed through an input method (dead keys, other scripts) are typed too.
  if (watched == Song && event->type() == QEvent::InputMethod && onKeyPress) {
    for (const uint c : static_cast<QInputMethodEvent*>(event)->commitString().toUcs4())
      if (!onKeyPress(static_cast<char32_t>(c))) return true;
  }
  return QMdiSubWindow::eventFilter(watched, event);
}

void SongWindow::closeEvent(QCloseEvent* event) {
  // The song window lives as long as the program; the main window's shut-down closes it.
  event->ignore();
}

}  // namespace vamplet
