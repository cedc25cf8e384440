#pragma once

#include "platform/widgets/VbDialog.h"

#include <QString>

class QLabel;
class QPushButton;
class VbLine;

// What the System Info button says when no system information program can
// be started.
inline constexpr char kSysInfoUnavailable[] = "System Information Is Unavailable At This Time";

// The About box: the product's name, version and description, a link to the
// maker's web site and the system information program.
class frmAbout : public VbDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // Starts the system information program on its own, or says that there
    // is none. Only programs known by name and found on the system's search
    // path are started: no setting can name the program.
    void StartSysInfo();

    QLabel* lblCompanyProduct = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Picture5 = nullptr;
    QLabel* Picture2 = nullptr;
    QLabel* lblDescription = nullptr;
    VbLine* Line1 = nullptr;
    QLabel* Picture4 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdSysInfo = nullptr;

private:
    void Form_Load();
    void cmdOk_Click();
    void OpenMakerSite();
};
