#pragma once

#include <QDialog>

class QTimer;

// The splash window shown while the program starts; its timer fires once after two
// seconds, and the program then closes it and shows the main window.
class FrmSplash : public QDialog
{
    Q_OBJECT

public:
    explicit FrmSplash(QWidget *parent = nullptr);

    QTimer *Timer1 = nullptr;

Q_SIGNALS:
    void timer1Tick();
};
