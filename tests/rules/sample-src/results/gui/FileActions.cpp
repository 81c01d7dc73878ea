#include "FileActions.h"
#include "app/gui/FrmMain.h"
