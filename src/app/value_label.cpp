// The draggable value labels and what they tell assistive technology.
#include "app/value_label.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace vamplet {

namespace {

class AccessibleValueLabel : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit AccessibleValueLabel(ValueLabel* label)
      : QAccessibleWidget(label, QAccessible::StaticText) {}

  // Only the value interface is answered here; every other interface type comes from the plain
  // widget.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Label()->text();
    return QAccessibleWidget::text(t);
  }
  // A caption that is not a whole number reads as 0.
  QVariant currentValue() const override { return Label()->text().toInt(); }
  // The value changes by dragging only.
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return Label()->Maximum(); }
  QVariant minimumValue() const override { return Label()->Minimum(); }
  QVariant minimumStepSize() const override { return 1; }

 private:
  // The factory builds this class only for objects named vamplet::ValueLabel, so the widget is
  // one.
  ValueLabel* Label() const { return static_cast<ValueLabel*>(widget()); }
};

// Returning null for any other class leaves it to Qt's other factories and its default interfaces.
QAccessibleInterface* ValueLabelFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("vamplet::ValueLabel") && object && object->isWidgetType())
    return new AccessibleValueLabel(static_cast<ValueLabel*>(object));
  return nullptr;
}

}  // namespace

ValueLabel::ValueLabel(const QString& fieldName, int minimum, int maximum, TwipScale scale,
                       QWidget* parent)
    : QLabel(parent), minimum_(minimum), maximum_(maximum), scale_(scale) {
  setAccessibleName(fieldName);
  // Without a mouse the value is changed with the keys, so the label takes the focus.
  setFocusPolicy(Qt::StrongFocus);
}

void ValueLabel::InstallAccessibility() { QAccessible::installFactory(ValueLabelFactory); }

void ValueLabel::SetCaption(const QString& caption) {
  if (caption == text()) return;
  setText(caption);
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent event(this, caption.toInt());
    // The event is built only while assistive technology is listening, and only when the caption
    // really changed, so repeated calls with the same text announce nothing.
    QAccessible::updateAccessibility(&event);
  }
}

float ValueLabel::TwipsY(const QMouseEvent* event) const {
  // The position arrives in logical pixels and is converted with this label's scale; at 96 dpi a
  // press 12 pixels down gives 12 × 1440 / 96 = 180 twips.
  return static_cast<float>(scale_.Twips(event->position().y()));
}

void ValueLabel::mousePressEvent(QMouseEvent* event) {
  if (onPress) onPress(TwipsY(event));
  // Accepting keeps the press from reaching the parent widget, so a drag on the label stays the
  // label's.
  event->accept();
}

void ValueLabel::mouseMoveEvent(QMouseEvent* event) {
  if (onMove) onMove(TwipsY(event));
  event->accept();
}

void ValueLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (onRelease) onRelease(TwipsY(event));
  event->accept();
}

// The second press of a double-click is no new drag: the first one's release has ended that.
void ValueLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double-click with another button, or with no onEdit set, is passed on as an ordinary press,
  // so the drag callbacks still see it.
  if (onEdit && event->button() == Qt::LeftButton) {
    onEdit();
    event->accept();
    return;
  }
  mousePressEvent(event);
}

void ValueLabel::keyPressEvent(QKeyEvent* event) {
  // Enter and Return are taken only when onEdit is set; otherwise they fall to the switch below
  // and go on to QLabel.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEdit) {
    onEdit();
    event->accept();
    return;
  }
  int steps = 0;
  switch (event->key()) {
    case Qt::Key_Up: steps = 1; break;
    case Qt::Key_Down: steps = -1; break;
    case Qt::Key_PageUp: steps = 10; break;
    case Qt::Key_PageDown: steps = -10; break;
    default: QLabel::keyPressEvent(event); return;
  }
  // The key is accepted even when onStep is unset, so arrows and page keys never move on to the
  // parent.
  if (onStep) onStep(steps);
  event->accept();
}

// The focused label has a thicker border, as a focused box shows its caret.
void ValueLabel::focusInEvent(QFocusEvent* event) {
  setLineWidth(2);
  QLabel::focusInEvent(event);
}

void ValueLabel::focusOutEvent(QFocusEvent* event) {
  setLineWidth(1);
  QLabel::focusOutEvent(event);
}

}  // namespace vamplet
