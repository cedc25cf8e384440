#pragma once

#include "app/WebAddresses.h"
#include "platform/widgets/VbDialog.h"

#include <QString>

class QFrame;
class QLabel;
class QTimer;

// The splash window shown while the main window loads in the background.
// Timer2 loads the main window (hidden); Timer1, a key or a click on Frame1
// closes the splash.
class frmSplash : public VbDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QLabel* Picture5 = nullptr; // the picture in the XP look
    QLabel* Picture2 = nullptr; // the same picture on the classic background
    QFrame* Frame1 = nullptr;
    QLabel* lblCompanyProduct = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblPlatform = nullptr;
    QLabel* Label2 = nullptr;
    QTimer* Timer1 = nullptr; // 1500 ms: closes the window
    QTimer* Timer2 = nullptr; // 200 ms, repeating: loads the main window

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Form_Load();
    void Form_KeyPress();
    void Frame1_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    // Closes the window, or once the load running in a Timer2 tick has
    // finished: nothing else is handled while the main window loads.
    void RequestUnload();

    bool m_loading = false;
    bool m_unloadPending = false;
    bool m_started = false;
};
