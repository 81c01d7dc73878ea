#include "shell/gui/FrmMain.h"
#include <QApplication>
