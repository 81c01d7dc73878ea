#include "shell/gui/FrmMain.h"
#include "search/gui/SearchRun.h"
#include "search/gui/PageLoader.h"
#include "results/gui/FileActions.h"
#include <QMainWindow>
