#pragma once

#include <QAbstractButton>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

// The focus and key rules of one top-level window (the main window or a
// dialog), as the screens expect them:
//
// - LostFocus / GotFocus handlers run only when the focus moves from one
//   control of this window to another: never when a message box, a dialog, a
//   menu or another window takes the focus, nor when the focus comes back
//   from there to the same control. The old control's LostFocus runs before
//   the new control's GotFocus, and before the Click of a button that took
//   the focus by a mouse press. The first control focused after the window
//   opens gets GotFocus. Composite controls (a date picker with its check
//   box, a combo box with its text part) count as one control.
// - Enter (Return or keypad Enter) clicks the default button, unless the
//   focus is on a push button (Enter clicks that one) or on a control that
//   takes Enter itself, such as a multi-line text box. Without a default
//   button Enter does nothing. A hidden or disabled default button is not
//   clicked.
// - Esc clicks the cancel button; without one it does nothing (a dialog is
//   not closed).
class FormEvents : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    explicit FormEvents(QWidget* window);
    ~FormEvents() override;

    void OnLostFocus(QWidget* control, Handler handler);
    void OnGotFocus(QWidget* control, Handler handler);

    void SetDefaultButton(QAbstractButton* button); // nullptr: none
    QAbstractButton* DefaultButton() const { return m_default; }
    void SetCancelButton(QAbstractButton* button); // nullptr: none
    QAbstractButton* CancelButton() const { return m_cancel; }

    // The control of this window that has (or last had) the focus.
    QWidget* ActiveControl() const { return m_active; }

    // Runs `fill`: code filling the window's controls and placing the focus.
    // The focus moves it makes run no LostFocus or GotFocus, and the control
    // the focus was in before is owed no LostFocus any more: code, not the
    // user, left it. Afterwards the control holding the window's focus is the
    // active one. A call inside another runs as part of it.
    void FillControls(const std::function<void()>& fill);

    QWidget* window() const { return m_window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onFocusChanged(QWidget* old, QWidget* now);
    bool isOurs(const QWidget* w) const;
    QWidget* controlOf(QWidget* w) const;
    void run(const QHash<QWidget*, std::vector<Handler>>& handlers, QWidget* control);
    void forget(QObject* control);
    void watch(QWidget* control);

    QPointer<QWidget> m_window;
    QPointer<QAbstractButton> m_default;
    QPointer<QAbstractButton> m_cancel;
    QPointer<QWidget> m_active;
    QHash<QWidget*, std::vector<Handler>> m_lost;
    QHash<QWidget*, std::vector<Handler>> m_got;
    bool m_filling = false;
};
