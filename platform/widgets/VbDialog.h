#pragma once

#include "platform/widgets/FormEvents.h"

#include <QDialog>

// The base of every modal window: a fixed border without minimise and
// maximise buttons, centred on its owner (or the screen) when it opens,
// Enter and Esc through its FormEvents (Esc does not close a dialog without
// a cancel button).
class VbDialog : public QDialog {
    Q_OBJECT
public:
    explicit VbDialog(QWidget* parent = nullptr);

    FormEvents& Events() { return m_events; }
    void SetDefaultButton(QAbstractButton* button) { m_events.SetDefaultButton(button); }
    void SetCancelButton(QAbstractButton* button) { m_events.SetCancelButton(button); }
    // Opens centred on the screen rather than on its owner.
    void CentreOnScreen() { m_onScreen = true; }

    // Shown modally through ShowModal (Modal.h). Hide and Unload end the
    // modal showing, as the old Hide and Unload did; the result code
    // stays what the dialog set (Rejected unless set). Neither asks
    // QueryUnload: they are the window's own decisions.
    void Hide();
    void Unload();

protected:
    // Asked when the user closes the window with its close box (or the
    // system closes it). Return false to keep it open; the default lets it
    // close with the result Rejected. A subclass runs what its window does on
    // closing here (for example what its Cancel button does).
    virtual bool QueryUnload();

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void finish();

    FormEvents m_events;
    bool m_placed = false;
    bool m_onScreen = false;
};
