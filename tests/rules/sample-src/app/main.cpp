#include "app/gui/FrmMain.h"
#include <QApplication>
